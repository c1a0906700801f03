/*
 * Moves each flake down by speed times frame time and wraps it to the start height.
 */
#include "game/world/SnowfallSystem.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace salto {

SALTO_REGISTER_COMPONENT(SnowfallSystem);

void SnowfallSystem::Reflect(Reflector& r) {
    r.Required("_snowflakes", _snowflakes);
    r.Field("_snowfallSpeed", _snowfallSpeed);
    r.Required("_startFlakeLocalPositionY", _startFlakeLocalPositionY);
    r.Required("_minFlakeLocalPositionY", _minFlakeLocalPositionY);
    // With the heights reversed, a flake would be put back every frame and hang at the top.
    r.Check(_minFlakeLocalPositionY < _startFlakeLocalPositionY, "_minFlakeLocalPositionY",
            "flakes must start above the height where they start again");
}

void SnowfallSystem::Update() {
    if (!runtime().picturesWatched()) return;
    const float fall = _snowfallSpeed * Time::deltaTime();
    for (Transform* flake : _snowflakes) {
        Vector3 p = flake->localPosition();
        p.y -= fall;
        // With limits 5 and -5, a flake at -5.01 goes to exactly 5; the overshoot is dropped.
        if (p.y < _minFlakeLocalPositionY) p.y = _startFlakeLocalPositionY;
        flake->SetLocalPosition(p);
    }
}

}  // namespace salto
