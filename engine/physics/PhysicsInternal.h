#pragma once
// Bullet-side records of the physics layer. Only engine/physics sources include this: nothing above
// the engine sees a Bullet type.
#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"

namespace salto {
class Rigidbody;
class Joint;
}

namespace salto::detail {

inline btVector3 ToBt(const Vector3& v) { return btVector3(v.x, v.y, v.z); }
inline Vector3 ToGlm(const btVector3& v) { return Vector3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBt(const Quaternion& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quaternion ToGlm(const btQuaternion& q) { return Quaternion(q.w(), q.x(), q.y(), q.z()); }

// The dispatcher's near callback: pairs of two convex shapes with a trigger among them get an
// overlap-only algorithm (TriggerOverlap.cpp); every other pair goes to Bullet's default.
void TriggerAwareNearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);

// Capsule-box pairs get exact contacts for a capsule lying beyond a box face, and Bullet's convex
// algorithm with each contact normal made to face the box otherwise (CapsuleBoxContacts.cpp). The
// dispatcher keeps a pointer to what this returns: keep it while the dispatcher is used. Null, and nothing changed, if the configuration has no convex algorithm there.
std::unique_ptr<btCollisionAlgorithmCreateFunc> UseCapsuleBoxContacts(btCollisionDispatcher& dispatcher,
                                                                      btDefaultCollisionConfiguration& config);

// What a collision object's user pointer points at.
enum class ObjectKind : int { None = 0, Body = 1, Collider = 2 };

struct BodyRecord;

// A body's compound shape. Its child tree holds each child's box exactly as the brute-force
// recalculation over all children would find it, so the union at the tree's root is the same
// box, read without asking every child again after a few children moved.
class CompoundShape : public btCompoundShape {
public:
    using btCompoundShape::btCompoundShape;
    void RecalculateLocalAabbFromTree() {
        const btDbvt* tree = getDynamicAabbTree();
        if (!tree || !tree->m_root) {
            recalculateLocalAabb();
            return;
        }
        const btDbvtVolume& v = tree->m_root->volume;
        m_localAabbMin = btVector3(v.Mins().x(), v.Mins().y(), v.Mins().z());
        m_localAabbMax = btVector3(v.Maxs().x(), v.Maxs().y(), v.Maxs().z());
    }
};

struct ColliderRecord {
    Collider* collider = nullptr;
    std::uint32_t id = 0;          // never reused: keys contact pairs across steps
    BodyRecord* owner = nullptr;   // null: static
    bool resolved = false;         // owner is known to be current
    bool dirty = true;             // trigger flag or geometry changed since built

    std::unique_ptr<btCollisionShape> shape;
    ColliderGeometry builtGeometry;
    Vector3 builtScale{0};
    double volume = 0;

    // While a compound child: its index and pose in the owner's centre-of-mass frame.
    bool inCompound = false;
    // The owner's whole shape (a lone collider on the body's own object).
    bool isBodyShape = false;
    int childIndex = -1;
    btTransform childPose = btTransform::getIdentity();
    btQuaternion childRotation = btQuaternion::getIdentity();  // childPose's, for the per-step comparison
    // The local stamps of the transforms from the collider up to its body, summed when the pose was
    // last looked at: while the sum stands, the pose in the body is what it was.
    std::uint64_t chainStamp = 0;
    bool chainKnown = false;

    // A static collider, or a trigger of a body: an object of its own.
    std::unique_ptr<btCollisionObject> object;
    bool objectInWorld = false;
    bool builtTrigger = false;
    std::uint32_t stamp = 0;  // transform stamp when the standalone pose was last set
    // A static collider on scenery (Object::SetStatic) as of the last full look: skipped while no
    // static object has moved.
    bool scenery = false;
};

struct BodyRecord {
    Rigidbody* body = nullptr;
    std::unique_ptr<CompoundShape> compound;
    // A body whose only solid collider sits on its own object uses that shape directly: compound
    // collision algorithms allocate whenever a pair appears, convex ones come from Bullet's pools.
    ColliderRecord* direct = nullptr;
    std::unique_ptr<btRigidBody> rb;
    bool inWorld = false;
    bool kinematic = false;
    std::vector<ColliderRecord*> members;  // owned colliders, in registration order
    bool membershipDirty = true;           // compound or trigger objects need rebuilding

    btTransform com = btTransform::getIdentity();  // centre-of-mass frame in the object's rigid frame
    btVector3 moments{1, 1, 1};

    std::uint32_t stamp = 0;  // transform stamp after physics last placed the object
    Vector3 prevPos{0}, curPos{0};
    Quaternion prevRot{1, 0, 0, 0}, curRot{1, 0, 0, 0};
    Vector3 velocityBefore{0};
    int depth = 0;  // in the hierarchy, for the write-back order
    int order = 0;  // registration order among the bodies
};

struct JointRecord {
    Joint* joint = nullptr;
    BodyRecord* a = nullptr;
    BodyRecord* b = nullptr;
    std::unique_ptr<btTypedConstraint> constraint;
    bool dirty = true;
    bool warned = false;
    // Rest frames in the two objects' rigid frames (b's is a world frame without a connected body),
    // fixed when first built so the rest pose survives the ragdoll being hidden and shown.
    bool framesKnown = false;
    btTransform frameA = btTransform::getIdentity();
    btTransform frameB = btTransform::getIdentity();
};

// The object's world pose without scale.
btTransform RigidPose(const Transform& t);

// Bullet's solver sizes its scratch pools exactly to the largest step seen so far, so a step with
// one contact more than ever before allocates. Sized up front for the game's scenes instead.
class Solver : public btSequentialImpulseConstraintSolver {
public:
    Solver() {
        m_tmpSolverBodyPool.reserve(256);
        m_tmpSolverContactConstraintPool.reserve(1024);
        m_tmpSolverContactFrictionConstraintPool.reserve(2048);
        m_tmpSolverContactRollingFrictionConstraintPool.reserve(256);
        m_tmpSolverNonContactConstraintPool.reserve(512);
        m_orderTmpConstraintPool.reserve(1024);
        m_orderNonContactConstraintPool.reserve(512);
        m_orderFrictionConstraintPool.reserve(2048);
        m_tmpConstraintSizesPool.reserve(256);
    }
};

// The dynamics world, with Bullet's per-step walks over every collision object (bounding boxes,
// kinematic velocities, simulation islands) cut down to the objects that can move: a level holds a
// couple of hundred static colliders, all asleep, and a handful of moving ones. Each walk still does
// Bullet's own work to the objects it visits, in the world's array order, so the simulation is the
// same to the bit.
//
// An object is left out when it is static and asleep as it enters the world (how the static
// colliders are added); nothing wakes such an object in place, so it stays out until it leaves.
// What the island walks would write to it every step is written once when it is left out.
class World : public btDiscreteDynamicsWorld {
public:
    World(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
          btCollisionConfiguration* config);

    // The objects the walks visit, in the world's array order.
    const std::vector<btCollisionObject*>& moving();

    void addCollisionObject(btCollisionObject* o, int group, int mask) override;
    void removeCollisionObject(btCollisionObject* o) override;
    void addRigidBody(btRigidBody* body) override;
    void addRigidBody(btRigidBody* body, int group, int mask) override;
    void removeRigidBody(btRigidBody* body) override;

    void updateAabbs() override;

    // Runs after the solver has set the step's velocities, before they move the bodies (the
    // continuous sweep, which must see what the joints and contacts made of them).
    std::function<void(btScalar)> beforeIntegrate;

protected:
    void saveKinematicState(btScalar timeStep) override;
    void integrateTransforms(btScalar timeStep) override;

private:
    std::vector<btCollisionObject*> _moving;
    bool _movingDirty = true;
};

// Bullet's island bookkeeping over the world's moving objects only (see World).
class IslandManager : public btSimulationIslandManager {
public:
    explicit IslandManager(World& world) : _world(world) {}
    void updateActivationState(btCollisionWorld* colWorld, btDispatcher* dispatcher) override;
    void storeIslandActivationState(btCollisionWorld* colWorld) override;

private:
    World& _world;
};

// Decides which broadphase pairs exist: not two static objects, not a body with its own triggers,
// not layers the matrix keeps apart, not two bodies joined with collisions off.
struct PairFilter : btOverlapFilterCallback {
    PhysicsWorld::Impl* impl = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

// A contact point found after a step, with the pair it belongs to, in canonical order (a.id < b.id).
struct PairKey {
    std::uint32_t a = 0, b = 0;
    bool trigger = false;
    auto operator<=>(const PairKey&) const = default;
};

struct PointEntry {
    PairKey key;
    std::uint32_t order = 0;  // walk order, for dispatch in manifold order
    float distance = 0;
    Vector3 onA{0}, onB{0}, normalOnB{0};  // normal points from b towards a
    Collider* colA = nullptr;
    Collider* colB = nullptr;
    Rigidbody* bodyA = nullptr;
    Rigidbody* bodyB = nullptr;
    Object* receiverA = nullptr;
    Object* receiverB = nullptr;
    Vector3 velA{0}, velB{0};
};

// A manifold point as first walked: enough to group pairs and find the ones that begin. Only the
// points of beginning pairs are turned into full entries.
struct PointRef {
    PairKey key;
    std::uint32_t order = 0;
    float distance = 0;
    const btManifoldPoint* point = nullptr;
    ColliderRecord* a = nullptr;  // in key order
    ColliderRecord* b = nullptr;
    bool swapped = false;  // a is the manifold's second body
};

struct BeginEvent {
    std::uint32_t order = 0;
    std::uint32_t first = 0, count = 0;  // range in `entries`
};

}  // namespace salto::detail

namespace salto {

struct PhysicsWorld::Impl {
    Impl();
    ~Impl();

    // Applies pending structural changes: collider ownership, compounds, trigger objects, joints.
    void Sync();
    void ResolveOwners();
    detail::BodyRecord* FindOwner(Collider& c) const;
    void Detach(detail::ColliderRecord& c);
    void RebuildBody(detail::BodyRecord& b);
    void BuildStatic(detail::ColliderRecord& c);
    void EnsureShape(detail::ColliderRecord& c, const Vector3& scale);
    void ComputeMass(detail::BodyRecord& b, btTransform& com, btVector3& moments) const;
    detail::ColliderRecord* DirectShapeCandidate(detail::BodyRecord& b) const;
    void SetComFrame(detail::BodyRecord& b, const btTransform& com);
    void ApplySettings(detail::BodyRecord& b);
    void ApplyMass(detail::BodyRecord& b);
    void SwitchKinematic(detail::BodyRecord& b, bool kinematic);
    void RemoveFromWorld(detail::BodyRecord& b);
    void AddToWorld(detail::BodyRecord& b);
    void BuildJoint(detail::JointRecord& j);
    void DestroyConstraint(detail::JointRecord& j);
    void UpdateWritebackOrder();

    // Per step.
    // Before the step: spins above a body's maxAngularVelocity are cut back to it.
    void LimitSpins();
    // Continuous detection, inside the step once the solver is done: each fast continuous body
    // whose shapes would meet a static collider on their way through the step is slowed to arrive
    // at it. Returns how many.
    int SlowBeforeFirstHit(float dt);
    static constexpr int CONTINUOUS_PASSES = 3;
    void RefreshPoses();
    void Teleport(detail::BodyRecord& b);
    // Brings a dynamic body up to its transform if code moved it since the last step.
    void SyncBodyPose(detail::BodyRecord& b);
    static void SetChildPose(detail::ColliderRecord& c, const btTransform& pose) {
        SetChildPose(c, pose, pose.getRotation());
    }
    // With the pose's rotation already taken from its matrix.
    static void SetChildPose(detail::ColliderRecord& c, const btTransform& pose, const btQuaternion& rotation) {
        c.childPose = pose;
        c.childRotation = rotation;
        c.chainKnown = false;
    }
    // Moves a static collider's object after its transform if code moved it.
    void RefreshStatic(detail::ColliderRecord& c, bool sceneryMayHaveMoved);
    void WriteBack();
    void CollectContacts();
    // The whole entry of a point whose pair begins: points, colliders, bodies, receivers, velocities.
    static detail::PointEntry FullEntry(const detail::PointRef& r);
    void Dispatch();
    detail::ColliderRecord* ColliderOf(const btCollisionObject* o, int childIndex) const;
    void CleanPairs(btCollisionObject* o);

    detail::ColliderRecord* RecordOf(Collider& c) const { return c._record; }

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    std::unique_ptr<btCollisionAlgorithmCreateFunc> capsuleBoxContacts = detail::UseCapsuleBoxContacts(dispatcher, config);
    btDbvtBroadphase broadphase;
    detail::Solver solver;
    detail::World world{&dispatcher, &broadphase, &solver, &config};
    detail::PairFilter filter;

    std::vector<std::unique_ptr<detail::BodyRecord>> bodies;  // registration order
    // The objects of the bodies, sorted: finding owners for a few hundred scenery colliders asks each
    // of their ancestors "are you a body?" by a search here instead of a component lookup.
    std::vector<const Object*> bodyObjects;
    std::vector<detail::BodyRecord*> writebackOrder;           // parents before children
    std::vector<std::unique_ptr<detail::ColliderRecord>> colliders;
    std::vector<std::unique_ptr<detail::JointRecord>> joints;
    std::uint32_t nextColliderId = 1;
    bool structureDirty = false;
    bool orderDirty = false;
    std::uint32_t hierarchyVersionSeen = 0;
    // Transform counters at the last pose refresh: scales and scenery that cannot have changed
    // since are not looked at again.
    std::uint32_t scaleChangesSeen = 0;
    std::uint32_t staticChangesSeen = 0;
    bool refreshedOnce = false;
    // The static colliders that are not scenery, in registration order: the only ones a step
    // looks at while the collider set and the static objects stand still. Rebuilt by the next
    // full look once dirty.
    std::vector<detail::ColliderRecord*> staticWatch;
    bool staticWatchDirty = true;
    std::uint32_t layerMasks[LAYER_COUNT];
    std::uint64_t steps = 0;
    int lastSlowed = 0;

    // Contact bookkeeping, reused every step.
    std::vector<detail::PointRef> pointRefs;  // every point of the step, sorted by pair
    std::vector<detail::PointEntry> entries;  // the points of the pairs that begin
    std::vector<detail::PairKey> prevKeys, curKeys;
    std::vector<detail::BeginEvent> begins;
    std::vector<ContactPoint> points;
    std::vector<Component*> receivers;
    bool dispatching = false;
};

}  // namespace salto
