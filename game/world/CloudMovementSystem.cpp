/*
 * Moves each cloud by the same step per frame, so their spacing holds until one wraps. Positions
 * and colour go through two separate lists, transforms and sprite renderers.
 */
#include "game/world/CloudMovementSystem.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"

namespace salto {

SALTO_REGISTER_COMPONENT(CloudMovementSystem);

void CloudMovementSystem::Reflect(Reflector& r) {
    r.Required("_cloudTransforms", _cloudTransforms);
    r.Required("_cloudRenderers", _cloudRenderers);
    r.Field("speed", speed);
    r.Field("minX", minX);
    r.Field("maxX", maxX);
    r.Check(minX < maxX, "maxX", "the clouds' wrap-around range must end above where it starts (minX < maxX)");
}

void CloudMovementSystem::SetCloudsColor(const Color& newColor) {
    for (SpriteRenderer* cloud : _cloudRenderers) cloud->SetColor(newColor);
}

void CloudMovementSystem::Update() {
    if (!runtime().picturesWatched()) return;
    const float step = speed * Time::deltaTime();
    for (Transform* cloud : _cloudTransforms) {
        _vec3 = cloud->localPosition();
        _vec3.x -= step;
        // The overshoot is dropped: with a range of -100 to 100, a cloud at -99.9 and a step of
        // 0.3 reaches -100.2 and is put at exactly 100.
        if (_vec3.x < minX) _vec3.x = maxX;
        cloud->SetLocalPosition(_vec3);
    }
}

}  // namespace salto
