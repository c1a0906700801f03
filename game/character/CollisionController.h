#pragma once
// Sits on the character's main body and classifies every contact with the level: a foot on the top
// of a landable surface is a landing candidate, anything else touching the level is a fall, a foot
// on a bounce wall asks for a bounce, and a coin trigger is a collected coin.
#include <string_view>

#include "engine/core/Component.h"
#include "engine/math/Math.h"
#include "game/core/JumpEvents.h"

namespace salto {

class CollisionController : public Component {
public:
    // Only collisions with objects on this layer count.
    static constexpr int LEVEL_LAYER = 9;
    static constexpr std::string_view FOOT_TAG = "Foot";
    static constexpr std::string_view LANDABLE_TAG = "ObstacleType0";
    static constexpr std::string_view BOUNCE_WALL_TAG = "ObstacleType2";
    static constexpr std::string_view COIN_TAG = "Coin";
    // Names of the right-side foot colliders; any other foot collider is the left foot.
    static constexpr std::string_view RIGHT_FOOT_COLLIDER_NAME = "RightFootColllider";
    static constexpr std::string_view RIGHT_KNEE_COLLIDER_NAME = "rightKnee";
    // How far the lower foot bone may be from the top of the surface for a landing.
    static constexpr float LANDING_HEIGHT_TOLERANCE = 0.1f;

    OnLandingDelegate OnSuccesfulLanding;
    NoArgumentEvent OnFall;
    NoArgumentEvent OnCoinCollected;
    CollisionWithBounceWallHandler OnCollisionWithBounceWall;

    // First contact point of the most recent collision with the level.
    const Vector3& lastCollisionPoint() const { return _lastCollisionPoint; }

    void Reflect(Reflector& r) override;
    void OnCollisionEnter(const Collision& collision) override;
    void OnTriggerEnter(Collider& other) override;

private:
    Transform* _leftFoot = nullptr;
    Transform* _leftFingers = nullptr;
    Transform* _rightFoot = nullptr;
    Transform* _rightFingers = nullptr;
    Vector3 _lastCollisionPoint{0.0f};
};

}  // namespace salto
