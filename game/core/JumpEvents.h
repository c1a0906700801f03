#pragma once
// Event types of the character and its collision listener. Each is a multicast list called in
// subscription order.
#include "engine/core/Event.h"
#include "engine/math/Math.h"
#include "game/core/JumpEnums.h"
#include "game/core/JumpResult.h"

namespace salto {

class Collider;

using JumpSuccessfulDelegate = Event<JumpResult>;
// The collision point that ended the jump.
using LandingFailedDelegate = Event<Vector3>;
// The collider touched, the contact point and the foot that touched.
using OnLandingDelegate = Event<Collider*, Vector3, FootSide>;
using CollisionWithBounceWallHandler = Event<>;
// OnCoinCollected, OnJumped and OnFall carry nothing.
using NoArgumentEvent = Event<>;

}  // namespace salto
