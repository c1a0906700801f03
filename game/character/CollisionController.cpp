/*
 * Turns physics contacts into game events by asking in turn whether the other collider belongs to
 * the level, whether a foot made the contact, and which tag the surface carries. At most one event
 * is raised per collision, and triggers take a separate path for coins. Reflect supplies the foot
 * and toe bones whose heights decide between a landing and a fall.
 */
#include "game/character/CollisionController.h"

#include <cmath>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"

namespace salto {

SALTO_REGISTER_COMPONENT(CollisionController);

void CollisionController::Reflect(Reflector& r) {
    r.Required("_leftFoot", _leftFoot);
    r.Required("_leftFingers", _leftFingers);
    r.Required("_rightFoot", _rightFoot);
    r.Required("_rightFingers", _rightFingers);
}

void CollisionController::OnCollisionEnter(const Collision& collision) {
    Collider* other = collision.other;
    if (other == nullptr || other->layer() != LEVEL_LAYER || collision.contacts.empty()) return;
    const Vector3 point = collision.contacts[0].point;
    // Stored before any event is raised, because Character::LandingFailed reads it while handling
    // a fall.
    _lastCollisionPoint = point;

    const Collider* part = collision.part;
    if (part == nullptr || !part->CompareTag(FOOT_TAG)) {
        OnFall.Raise();
        return;
    }
    if (other->CompareTag(LANDABLE_TAG)) {
        const bool right = part->name() == RIGHT_FOOT_COLLIDER_NAME || part->name() == RIGHT_KNEE_COLLIDER_NAME;
        const FootSide side = right ? FootSide::Right : FootSide::Left;
        const Transform* foot = right ? _rightFoot : _leftFoot;
        const Transform* toes = right ? _rightFingers : _leftFingers;
        const float footY = foot->position().y;
        const float toesY = toes->position().y;
        const float a = footY > toesY ? toesY : footY;
        // With a top at 2.0, a lower bone at 2.06 is 0.06 away and lands; at 1.85 it is 0.15 away
        // and falls.
        const float b = other->bounds().max().y;
        // Compared as heights, not as absolute values: with absolute values a foot 0.6 below a
        // surface whose top is at 0.3 would pass as standing on it.
        if (std::fabs(a - b) < LANDING_HEIGHT_TOLERANCE)
            OnSuccesfulLanding.Raise(other, point, side);
        else
            OnFall.Raise();
        return;
    }
    // A foot on a level object with neither tag raises no event.
    if (other->CompareTag(BOUNCE_WALL_TAG)) OnCollisionWithBounceWall.Raise();
}

void CollisionController::OnTriggerEnter(Collider& other) {
    if (other.CompareTag(COIN_TAG)) OnCoinCollected.Raise();
}

}  // namespace salto
