/*
 * Reads layer pairs and gravity from the scene and applies them to PhysicsWorld on Awake.
 */
#include "engine/physics/PhysicsSettings.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Reflect.h"
#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsWorld.h"

namespace salto {

SALTO_REGISTER_COMPONENT(PhysicsSettings);

void PhysicsSettings::Reflect(Reflector& r) {
    r.Field("ignoreLayerCollisions", _ignoreLayerCollisions);
    // One flag gathers all pairs, so a bad list fails a single check.
    bool inRange = true;
    for (const auto& pair : _ignoreLayerCollisions)
        for (int layer : pair) inRange = inRange && layer >= 0 && layer < PhysicsWorld::LAYER_COUNT;
    r.Check(inRange, "ignoreLayerCollisions", "layers must lie in [0, 31]");
    r.Field("gravity", _gravity);
}

void PhysicsSettings::Awake() {
    PhysicsWorld* world = runtime().GetSystem<PhysicsWorld>();
    if (!world) return;
    // Clears both directions: [8, 10] also covers 10 against 8. Pairs not listed keep the world's
    // setting.
    for (const auto& pair : _ignoreLayerCollisions) world->SetLayerCollision(pair[0], pair[1], false);
    world->SetGravity(_gravity);
}

}  // namespace salto
