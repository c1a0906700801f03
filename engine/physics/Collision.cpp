/*
 * Looks up the touched collider's object and transform, giving null when no collider is set.
 */
#include "engine/physics/Collision.h"

#include "engine/physics/Collider.h"

namespace salto {

Object* Collision::gameObject() const { return other ? other->gameObject() : nullptr; }
Transform* Collision::transform() const { return other ? other->transform() : nullptr; }

}  // namespace salto
