#pragma once
// The one Bullet dynamics world of a runtime. Added by whoever sets the runtime up
// (runtime.AddSystem<PhysicsWorld>()); bodies, colliders and joints find it through their runtime.
//
// Each fixed step: structural changes are applied (colliders added, removed, switched between trigger
// and solid; bodies switched kinematic), poses are refreshed (kinematic bodies and compound children
// from their transforms, dynamic bodies whose transform code moved are teleported), the world steps
// by 0.02 s, dynamic poses are written back, and then collision-begin and trigger-begin are
// dispatched to the components of the objects involved. Inside the step, once the solver has set the
// velocities, a fast body that asks for continuous collision detection
// (Rigidbody::collisionDetectionMode) is swept along its way through the step; if one of its shapes
// would meet a static collider, it is slowed to arrive there, and the next step's contact holds it.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/math/Math.h"
#include "engine/physics/Collision.h"

namespace salto {

class Collider;
class Rigidbody;
class Joint;

class PhysicsWorld : public EngineSystem {
public:
    static constexpr int LAYER_COUNT = 32;
    // A continuous body is swept when a point of it would travel further than this in the step, in
    // metres; less than that it may sink in before the contact pushes it out.
    static constexpr float CONTINUOUS_TRAVEL = 0.04f;
    // How far a swept shape goes into what it meets before it counts as a hit: a shape that rests on
    // a surface while it moves along it is not stopped by it.
    static constexpr float CONTINUOUS_ALLOWED_DEPTH = 0.02f;

    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void FixedStep(float dt) override;

    // Layer matrix: whether colliders on layers a and b may touch (symmetric; all pairs by default).
    // Events use each collider's own layer; the physical response of a body uses its object's layer
    // for all its colliders. Set it before objects meet: a pair already overlapping when it is enabled
    // again is found when one of them next moves.
    void SetLayerCollision(int a, int b, bool collide);
    bool GetLayerCollision(int a, int b) const;

    Vector3 gravity() const;
    void SetGravity(const Vector3& g);

    // Where the solid colliders of `body`, placed at its object's present pose (also one code has
    // just moved), reach into static solid colliders its layer may touch: the deepest point of each
    // overlapping pair, on the scenery's surface, its normal pointing out of the scenery. Replaces
    // `out`'s contents. For code that places a body by hand and must not leave it inside a wall.
    void StaticOverlaps(const Rigidbody& body, std::vector<ContactPoint>& out);

    std::uint64_t stepCount() const;
    // How many continuous bodies the last step slowed before a hit.
    int lastSlowed() const;

    // Component side (called by Rigidbody, Collider, Joint; not for game code).
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    void BodyChanged(Rigidbody& body);  // a setting that needs the Bullet body rebuilt or updated
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void ColliderChanged(Collider& collider);  // trigger flag or geometry
    void AddJoint(Joint& joint);
    void RemoveJoint(Joint& joint);
    void JointChanged(Joint& joint);

    struct Impl;
    Impl& impl() { return *_impl; }

private:
    std::unique_ptr<Impl> _impl;
};

}  // namespace salto
