#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/ConeTwistJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/Joint.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/Rigidbody.h"

namespace salto {

using namespace detail;

namespace {

// Bullet multiplies the two frictions of a pair; this makes two default surfaces meet at 0.6.
constexpr float DEFAULT_FRICTION = 0.7745967f;
// Child poses that moved less than this are left alone: the write-back round trip through the
// transform hierarchy adds float noise of this order every step.
constexpr float POSE_TOLERANCE = 1e-6f;
constexpr float MIN_DIMENSION = 1e-4f;

// Drag as a per-step velocity factor (1 - drag * step), turned into Bullet's damping, which Bullet
// applies as (1 - damping) ^ step.
float DragToDamping(float drag) {
    float perStep = std::max(0.0f, 1.0f - drag * Time::FIXED_STEP);
    return 1.0f - std::pow(perStep, 1.0f / Time::FIXED_STEP);
}

// qa, qb: a's and b's rotations, taken from their matrices once.
bool Near(const btTransform& a, const btQuaternion& qa, const btTransform& b, const btQuaternion& qb) {
    const btVector3 d = a.getOrigin() - b.getOrigin();
    if (std::fabs(d.x()) > POSE_TOLERANCE || std::fabs(d.y()) > POSE_TOLERANCE || std::fabs(d.z()) > POSE_TOLERANCE)
        return false;
    // q and -q are the same rotation.
    float same = std::fabs(qa.x() - qb.x()) + std::fabs(qa.y() - qb.y()) + std::fabs(qa.z() - qb.z()) +
                 std::fabs(qa.w() - qb.w());
    float flipped = std::fabs(qa.x() + qb.x()) + std::fabs(qa.y() + qb.y()) + std::fabs(qa.z() + qb.z()) +
                    std::fabs(qa.w() + qb.w());
    return std::min(same, flipped) <= 4 * POSE_TOLERANCE;
}

std::unique_ptr<btCollisionShape> MakeShape(const ColliderGeometry& g, const Vector3& scale, double& volume) {
    const Vector3 s = glm::abs(scale);
    switch (g.kind) {
        case ColliderGeometry::Kind::Box: {
            Vector3 half = glm::max(0.5f * g.size * s, Vector3(MIN_DIMENSION));
            auto box = std::make_unique<btBoxShape>(ToBt(half));
            // The margin sits inside the box; keep it small against thin boxes.
            float smallest = std::min(half.x, std::min(half.y, half.z));
            box->setMargin(std::min(0.04f, 0.2f * smallest));
            volume = 8.0 * half.x * half.y * half.z;
            return box;
        }
        case ColliderGeometry::Kind::Sphere: {
            float r = std::max(g.radius * std::max(s.x, std::max(s.y, s.z)), MIN_DIMENSION);
            volume = 4.0 / 3.0 * math::PI * r * r * r;
            return std::make_unique<btSphereShape>(r);
        }
        case ColliderGeometry::Kind::Capsule: {
            int d = std::clamp(g.direction, 0, 2);
            float across = d == 0 ? std::max(s.y, s.z) : d == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
            float r = std::max(g.radius * across, MIN_DIMENSION);
            float h = g.height * s[d];
            float cylinder = std::max(0.0f, h - 2 * r);
            volume = math::PI * r * r * cylinder + 4.0 / 3.0 * math::PI * r * r * r;
            if (d == 0) return std::make_unique<btCapsuleShapeX>(r, cylinder);
            if (d == 2) return std::make_unique<btCapsuleShapeZ>(r, cylinder);
            return std::make_unique<btCapsuleShape>(r, cylinder);
        }
    }
    volume = 0;
    return nullptr;
}

// The collider's own pose in the world: its object's rotation at its centre.
btTransform ColliderWorldPose(const Collider& c) {
    const Transform& t = *c.transform();
    return btTransform(ToBt(t.rotation()), ToBt(t.TransformPoint(c.geometry().center)));
}

// A body object's rigid frame, read once for all the colliders of the body.
struct BodyFrame {
    explicit BodyFrame(const Rigidbody& body)
        : transform(body.transform()),
          inverseRotation(glm::inverse(transform->rotation())),
          position(transform->position()) {}
    const Transform* transform;
    Quaternion inverseRotation;
    Vector3 position;
};

// Pose of a collider in its body object's rigid frame (before the centre-of-mass shift).
btTransform PoseInBody(const BodyFrame& body, const Collider& c) {
    const Transform& bt = *body.transform;
    const Transform& ct = *c.transform();
    const Vector3 center = c.geometry().center;
    if (&bt == &ct) return btTransform(btQuaternion::getIdentity(), ToBt(center * bt.lossyScale()));
    const Quaternion& inv = body.inverseRotation;
    Vector3 p = inv * (ct.TransformPoint(center) - body.position);
    Quaternion q = glm::normalize(inv * ct.rotation());
    return btTransform(ToBt(q), ToBt(p));
}
btTransform PoseInBody(const Rigidbody& body, const Collider& c) { return PoseInBody(BodyFrame(body), c); }

Vector3 ColliderScale(const Collider& c) { return c.transform()->lossyScale(); }

// The local stamps of a collider's transform and its ancestors up to (not including) its body's.
std::uint64_t ChainStamp(const Transform& collider, const Transform& body) {
    std::uint64_t sum = 0;
    for (const Transform* t = &collider; t && t != &body; t = t->parent()) sum += t->localStamp();
    return sum;
}

// Turns a local axis into a frame whose `primary` column (0 x, 2 z) is the axis.
btMatrix3x3 FrameBasis(const Vector3& axis, const Vector3& secondary, int primary) {
    btVector3 a = ToBt(axis);
    if (a.length2() < 1e-12f) a = btVector3(1, 0, 0);
    a.normalize();
    btVector3 s = ToBt(secondary);
    s -= a * a.dot(s);
    btVector3 u, v;
    if (s.length2() < 1e-12f) {
        btPlaneSpace1(a, u, v);
        s = u;
    }
    s.normalize();
    btVector3 t = a.cross(s);
    btVector3 c0, c1, c2;
    if (primary == 0) {
        c0 = a;  // twist
        c1 = s;  // swing axis
        c2 = t;
    } else {
        c2 = a;  // hinge axis
        c0 = s;
        c1 = c2.cross(c0);
    }
    return btMatrix3x3(c0.x(), c1.x(), c2.x(), c0.y(), c1.y(), c2.y(), c0.z(), c1.z(), c2.z());
}

}  // namespace

btTransform detail::RigidPose(const Transform& t) { return btTransform(ToBt(t.rotation()), ToBt(t.position())); }

// ---- world ----

World::World(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
             btCollisionConfiguration* config)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config) {
    // The world made its own manager; ours walks the moving objects only. The world still owns and
    // frees it (through the virtual destructor).
    m_islandManager->~btSimulationIslandManager();
    btAlignedFree(m_islandManager);
    m_islandManager = new (btAlignedAlloc(sizeof(IslandManager), 16)) IslandManager(*this);
}

void World::addCollisionObject(btCollisionObject* o, int group, int mask) {
    btDiscreteDynamicsWorld::addCollisionObject(o, group, mask);
    _movingDirty = true;
}
void World::removeCollisionObject(btCollisionObject* o) {
    btDiscreteDynamicsWorld::removeCollisionObject(o);
    _movingDirty = true;
}
void World::addRigidBody(btRigidBody* body) {
    btDiscreteDynamicsWorld::addRigidBody(body);
    _movingDirty = true;
}
void World::addRigidBody(btRigidBody* body, int group, int mask) {
    btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
    _movingDirty = true;
}
void World::removeRigidBody(btRigidBody* body) {
    btDiscreteDynamicsWorld::removeRigidBody(body);
    _movingDirty = true;
}

const std::vector<btCollisionObject*>& World::moving() {
    if (!_movingDirty) return _moving;
    _movingDirty = false;
    _moving.clear();
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
        btCollisionObject* o = m_collisionObjects[i];
        if (!(o->isStaticObject() && o->getActivationState() == ISLAND_SLEEPING)) {
            _moving.push_back(o);
            continue;
        }
        // Where the island walks leave a static object every step.
        o->setHitFraction(btScalar(1.));
        o->setIslandTag(-1);
        o->setCompanionId(-2);
    }
    return _moving;
}

void World::updateAabbs() {
    if (m_forceUpdateAllAabbs) {
        btDiscreteDynamicsWorld::updateAabbs();
        return;
    }
    for (btCollisionObject* o : moving())
        if (o->isActive()) updateSingleAabb(o);
}

void World::integrateTransforms(btScalar timeStep) {
    if (beforeIntegrate) beforeIntegrate(timeStep);
    btDiscreteDynamicsWorld::integrateTransforms(timeStep);
}

void World::saveKinematicState(btScalar timeStep) {
    // A kinematic body has mass 0, so Bullet files it as static and keeps it off its list of
    // moving bodies: the walk goes over the moving objects instead.
    for (btCollisionObject* o : moving()) {
        btRigidBody* body = btRigidBody::upcast(o);
        if (body && body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject())
            body->saveKinematicState(timeStep);
    }
}

// Union-find indices count the objects that are neither static nor kinematic, in array order; an
// element's size field ends up holding its object's array index, which island building reads.
void IslandManager::updateActivationState(btCollisionWorld* colWorld, btDispatcher* dispatcher) {
    int index = 0;
    for (btCollisionObject* o : _world.moving()) {
        if (!o->isStaticOrKinematicObject()) o->setIslandTag(index++);
        o->setCompanionId(-1);
        o->setHitFraction(btScalar(1.));
    }
    initUnionFind(index);
    findUnions(dispatcher, colWorld);
}

void IslandManager::storeIslandActivationState(btCollisionWorld*) {
    int index = 0;
    for (btCollisionObject* o : _world.moving()) {
        if (!o->isStaticOrKinematicObject()) {
            o->setIslandTag(getUnionFind().find(index));
            getUnionFind().getElement(index).m_sz = o->getWorldArrayIndex();
            o->setCompanionId(-1);
            ++index;
        } else {
            o->setIslandTag(-1);
            o->setCompanionId(-2);
        }
    }
}

// ---- pair filter ----

namespace {
struct ProxyInfo {
    BodyRecord* owner = nullptr;
    int layer = 0;
};

bool Describe(const btBroadphaseProxy* p, ProxyInfo& out) {
    auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
    if (!o) return false;
    switch (static_cast<ObjectKind>(o->getUserIndex())) {
        case ObjectKind::Body: {
            auto* b = static_cast<BodyRecord*>(o->getUserPointer());
            out.owner = b;
            out.layer = b->body->gameObject()->layer();
            return true;
        }
        case ObjectKind::Collider: {
            auto* c = static_cast<ColliderRecord*>(o->getUserPointer());
            out.owner = c->owner;
            out.layer = c->collider->layer();
            return true;
        }
        default:
            return false;
    }
}
}  // namespace

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    ProxyInfo a, b;
    if (!Describe(p0, a) || !Describe(p1, b)) return false;
    if (!a.owner && !b.owner) return false;   // two static colliders never meet
    if (a.owner && a.owner == b.owner) return false;  // a body and its own triggers
    if (a.layer >= 0 && a.layer < PhysicsWorld::LAYER_COUNT && b.layer >= 0 && b.layer < PhysicsWorld::LAYER_COUNT &&
        !(impl->layerMasks[a.layer] & (1u << b.layer)))
        return false;
    if (a.owner && b.owner && !a.owner->rb->checkCollideWith(b.owner->rb.get())) return false;  // joined
    return true;
}

// ---- Impl ----

PhysicsWorld::Impl::Impl() {
    world.setGravity(btVector3(0, -9.81f, 0));
    // Only moving objects get their bounding boxes refreshed; static colliders are refreshed when moved.
    world.setForceUpdateAllAabbs(false);
    filter.impl = this;
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    dispatcher.setNearCallback(&TriggerAwareNearCallback);
    world.beforeIntegrate = [this](btScalar dt) { lastSlowed = SlowBeforeFirstHit(dt); };
    for (auto& m : layerMasks) m = 0xffffffffu;
    pointRefs.reserve(512);
    entries.reserve(64);
    bodyObjects.reserve(64);
    prevKeys.reserve(256);
    curKeys.reserve(256);
    begins.reserve(128);
    points.reserve(64);
    receivers.reserve(32);
}

PhysicsWorld::Impl::~Impl() {
    for (auto& j : joints) DestroyConstraint(*j);
    for (auto& c : colliders)
        if (c->objectInWorld) world.removeCollisionObject(c->object.get());
    for (auto& b : bodies)
        if (b->inWorld) world.removeRigidBody(b->rb.get());
    // Components outlive nothing here: clear their handles so a late OnDisable finds no record.
    for (auto& c : colliders) c->collider->_record = nullptr, c->collider->_world = nullptr;
    for (auto& b : bodies) b->body->_record = nullptr, b->body->_world = nullptr;
    for (auto& j : joints) j->joint->_record = nullptr, j->joint->_world = nullptr;
    joints.clear();
    for (auto& b : bodies)
        while (b->compound->getNumChildShapes()) b->compound->removeChildShapeByIndex(b->compound->getNumChildShapes() - 1);
    bodies.clear();
    colliders.clear();
}

void PhysicsWorld::Impl::CleanPairs(btCollisionObject* o) {
    if (o && o->getBroadphaseHandle())
        broadphase.getOverlappingPairCache()->cleanProxyFromPairs(o->getBroadphaseHandle(), &dispatcher);
}

BodyRecord* PhysicsWorld::Impl::FindOwner(Collider& c) const {
    for (Object* o = c.gameObject(); o; o = o->parent()) {
        // An object that holds no registered body cannot own the collider: go on up.
        if (!std::binary_search(bodyObjects.begin(), bodyObjects.end(), o)) continue;
        Rigidbody* r = o->GetComponent<Rigidbody>();
        if (r && r->_record) return r->_record;
    }
    return nullptr;
}

void PhysicsWorld::Impl::Detach(ColliderRecord& c) {
    if (c.objectInWorld) {
        world.removeCollisionObject(c.object.get());
        c.objectInWorld = false;
    }
    c.object.reset();
    c.inCompound = false;
    c.isBodyShape = false;
    if (c.owner) {
        auto& m = c.owner->members;
        m.erase(std::remove(m.begin(), m.end(), &c), m.end());
        c.owner->membershipDirty = true;
    }
    c.owner = nullptr;
}

void PhysicsWorld::Impl::ResolveOwners() {
    bodyObjects.clear();
    for (auto& b : bodies) bodyObjects.push_back(b->body->gameObject());
    std::sort(bodyObjects.begin(), bodyObjects.end());
    for (auto& up : colliders) {
        ColliderRecord& c = *up;
        if (c.resolved) continue;
        c.resolved = true;
        BodyRecord* owner = FindOwner(*c.collider);
        if (owner == c.owner) continue;
        if (c.owner && (c.inCompound || c.isBodyShape)) {
            // The old compound still holds this shape until it is rebuilt; keep the shape alive by
            // rebuilding right away.
            BodyRecord* old = c.owner;
            Detach(c);
            RebuildBody(*old);
        } else {
            Detach(c);
        }
        c.owner = owner;
        c.dirty = true;
        if (owner) {
            auto& m = owner->members;
            auto at = std::lower_bound(m.begin(), m.end(), &c,
                                       [](const ColliderRecord* x, const ColliderRecord* y) { return x->id < y->id; });
            m.insert(at, &c);
            owner->membershipDirty = true;
        }
    }
}

void PhysicsWorld::Impl::Sync() {
    if (Transform::hierarchyVersion() != hierarchyVersionSeen) {
        hierarchyVersionSeen = Transform::hierarchyVersion();
        // A collider may now hang under other transforms whose stamps happen to add up to the old sum.
        for (auto& c : colliders) c->resolved = c->chainKnown = false;
        structureDirty = true;
        orderDirty = true;
    }
    if (!structureDirty) return;
    structureDirty = false;
    staticWatchDirty = true;  // owners and static objects may change below
    ResolveOwners();
    for (auto& c : colliders)
        if (c->dirty && c->owner) c->owner->membershipDirty = true;
    for (auto& b : bodies)
        if (b->membershipDirty) RebuildBody(*b);
    for (auto& c : colliders)
        if (!c->owner && (c->dirty || !c->objectInWorld)) BuildStatic(*c);
    for (auto& j : joints)
        if (j->dirty || !j->constraint) BuildJoint(*j);
    if (orderDirty) UpdateWritebackOrder();
}

void PhysicsWorld::Impl::EnsureShape(ColliderRecord& c, const Vector3& scale) {
    ColliderGeometry g = c.collider->geometry();
    if (c.shape && g == c.builtGeometry && scale == c.builtScale) return;
    c.shape = MakeShape(g, scale, c.volume);
    c.builtGeometry = g;
    c.builtScale = scale;
    c.shape->setUserPointer(&c);
    c.shape->setUserIndex(static_cast<int>(c.id));
}

void PhysicsWorld::Impl::BuildStatic(ColliderRecord& c) {
    if (c.objectInWorld) {
        world.removeCollisionObject(c.object.get());
        c.objectInWorld = false;
    }
    EnsureShape(c, ColliderScale(*c.collider));
    c.builtTrigger = c.collider->isTrigger();
    if (!c.object) c.object = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *c.object;
    o.setCollisionShape(c.shape.get());
    o.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT |
                        (c.builtTrigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0));
    o.setUserPointer(&c);
    o.setUserIndex(static_cast<int>(ObjectKind::Collider));
    o.setFriction(DEFAULT_FRICTION);
    o.setRestitution(0);
    o.setWorldTransform(ColliderWorldPose(*c.collider));
    o.setInterpolationWorldTransform(o.getWorldTransform());
    // Asleep: the world skips its bounding box every step; a move by code refreshes it.
    o.forceActivationState(ISLAND_SLEEPING);
    world.addCollisionObject(&o, btBroadphaseProxy::StaticFilter, btBroadphaseProxy::AllFilter);
    c.objectInWorld = true;
    c.inCompound = false;
    c.stamp = c.collider->transform()->changeStamp();
    c.dirty = false;
}

void PhysicsWorld::Impl::ComputeMass(BodyRecord& b, btTransform& com, btVector3& moments) const {
    const Rigidbody& r = *b.body;
    if (b.direct) {
        // The shape's own frame is the principal frame of a box, sphere or capsule.
        com = PoseInBody(r, *b.direct->collider);
        b.direct->shape->calculateLocalInertia(r._mass, moments);
        return;
    }
    double volume = 0;
    for (ColliderRecord* c : b.members)
        if (!c->builtTrigger && c->shape) volume += c->volume;
    btVector3 comPos(0, 0, 0);
    if (volume > 0) {
        for (ColliderRecord* c : b.members) {
            if (c->builtTrigger || !c->shape) continue;
            float m = static_cast<float>(r._mass * c->volume / volume);
            comPos += PoseInBody(r, *c->collider).getOrigin() * m;
        }
        comPos /= r._mass;
    }
    if (!r._automaticCenterOfMass) comPos = ToBt(r._centerOfMass);

    if (!r._automaticInertiaTensor) {
        moments = ToBt(r._inertiaTensor);
        com = btTransform(ToBt(glm::normalize(r._inertiaTensorRotation)), comPos);
        return;
    }
    if (volume <= 0) {
        moments = btVector3(1, 1, 1);
        com = btTransform(btQuaternion::getIdentity(), comPos);
        return;
    }
    // Each child's own tensor turned into the body frame, plus the parallel-axis term about the
    // chosen centre, then diagonalised for Bullet's principal frame.
    btMatrix3x3 tensor(0, 0, 0, 0, 0, 0, 0, 0, 0);
    for (ColliderRecord* c : b.members) {
        if (c->builtTrigger || !c->shape) continue;
        float m = static_cast<float>(r._mass * c->volume / volume);
        btTransform pose = PoseInBody(r, *c->collider);
        btVector3 local;
        c->shape->calculateLocalInertia(m, local);
        const btMatrix3x3& R = pose.getBasis();
        btMatrix3x3 diag(local.x(), 0, 0, 0, local.y(), 0, 0, 0, local.z());
        tensor = tensor + R * diag * R.transpose();
        btVector3 d = pose.getOrigin() - comPos;
        float d2 = d.length2();
        btMatrix3x3 shift(m * (d2 - d.x() * d.x()), -m * d.x() * d.y(), -m * d.x() * d.z(),  //
                          -m * d.y() * d.x(), m * (d2 - d.y() * d.y()), -m * d.y() * d.z(),  //
                          -m * d.z() * d.x(), -m * d.z() * d.y(), m * (d2 - d.z() * d.z()));
        tensor = tensor + shift;
    }
    btMatrix3x3 rot;
    tensor.diagonalize(rot, btScalar(1e-5), 20);
    moments = btVector3(tensor[0][0], tensor[1][1], tensor[2][2]);
    com = btTransform(rot, comPos);
}

ColliderRecord* PhysicsWorld::Impl::DirectShapeCandidate(BodyRecord& b) const {
    const Rigidbody& r = *b.body;
    if (!r._automaticCenterOfMass || !r._automaticInertiaTensor) return nullptr;
    ColliderRecord* only = nullptr;
    for (ColliderRecord* c : b.members) {
        if (c->collider->isTrigger()) continue;
        if (only) return nullptr;
        only = c;
    }
    if (!only || only->collider->gameObject() != r.gameObject()) return nullptr;
    return only;
}

void PhysicsWorld::Impl::SetComFrame(BodyRecord& b, const btTransform& com) {
    btRigidBody& rb = *b.rb;
    const btTransform obj = RigidPose(*b.body->transform());
    const btVector3 oldCenter = (obj * b.com).getOrigin();
    const btTransform body = obj * com;
    // Keep every point of the body moving as before when the centre shifts.
    if (!b.kinematic) {
        btVector3 v = rb.getLinearVelocity() + rb.getAngularVelocity().cross(body.getOrigin() - oldCenter);
        rb.setLinearVelocity(v);
    }
    bool changed = !(com == b.com);
    b.com = com;
    rb.setWorldTransform(body);
    rb.setInterpolationWorldTransform(body);
    rb.updateInertiaTensor();
    if (!changed) return;
    btTransform inv = com.inverse();
    bool moved = false;
    for (ColliderRecord* c : b.members) {
        if (!c->inCompound) continue;
        SetChildPose(*c, inv * PoseInBody(*b.body, *c->collider));
        b.compound->updateChildTransform(c->childIndex, c->childPose, false);
        moved = true;
    }
    if (moved) b.compound->RecalculateLocalAabbFromTree();
    for (auto& j : joints)
        if (j->a == &b || j->b == &b) {
            j->dirty = true;
            structureDirty = true;
        }
}

void PhysicsWorld::Impl::RebuildBody(BodyRecord& b) {
    btCompoundShape& cs = *b.compound;
    // Drop cached contact algorithms before any shape they were made for goes away.
    CleanPairs(b.rb.get());
    for (ColliderRecord* c : b.members)
        if (c->objectInWorld) {
            world.removeCollisionObject(c->object.get());
            c->objectInWorld = false;
        }
    while (cs.getNumChildShapes() > 0) cs.removeChildShapeByIndex(cs.getNumChildShapes() - 1);
    b.rb->setCollisionShape(&cs);  // until the shapes below are current
    b.direct = nullptr;
    for (ColliderRecord* c : b.members) {
        c->inCompound = false;
        c->isBodyShape = false;
        c->childIndex = -1;
        EnsureShape(*c, ColliderScale(*c->collider));
        c->builtTrigger = c->collider->isTrigger();
        c->dirty = false;
        if (!c->builtTrigger) continue;  // its trigger object, if any, is kept for the next switch
        // Bullet has no per-child trigger flag: a trigger of a body is an object of its own that
        // follows its bone and lets everything through.
        if (!c->object) c->object = std::make_unique<btCollisionObject>();
        btCollisionObject& o = *c->object;
        o.setCollisionShape(c->shape.get());
        o.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        o.setUserPointer(c);
        o.setUserIndex(static_cast<int>(ObjectKind::Collider));
        o.setWorldTransform(ColliderWorldPose(*c->collider));
        o.setInterpolationWorldTransform(o.getWorldTransform());
        o.forceActivationState(DISABLE_DEACTIVATION);
        world.addCollisionObject(&o, btBroadphaseProxy::SensorTrigger, btBroadphaseProxy::AllFilter);
        c->objectInWorld = true;
    }
    b.direct = DirectShapeCandidate(b);
    btTransform com;
    btVector3 moments;
    ComputeMass(b, com, moments);
    b.moments = moments;
    SetComFrame(b, com);
    if (b.direct) {
        b.direct->isBodyShape = true;
        b.rb->setCollisionShape(b.direct->shape.get());
    } else {
        btTransform inv = com.inverse();
        int index = 0;
        for (ColliderRecord* c : b.members) {
            if (c->builtTrigger) continue;
            SetChildPose(*c, inv * PoseInBody(*b.body, *c->collider));
            cs.addChildShape(c->childPose, c->shape.get());
            c->inCompound = true;
            c->childIndex = index++;
        }
        cs.recalculateLocalAabb();
        b.rb->setCollisionShape(&cs);
    }
    ApplyMass(b);
    if (b.inWorld) world.updateSingleAabb(b.rb.get());
    b.membershipDirty = false;
}

void PhysicsWorld::Impl::ApplyMass(BodyRecord& b) {
    btRigidBody& rb = *b.rb;
    if (b.kinematic) {
        // Mass 0, or contacts would move it.
        rb.setMassProps(0, btVector3(0, 0, 0));
    } else {
        rb.setMassProps(b.body->_mass, b.moments);
    }
    rb.updateInertiaTensor();
}

void PhysicsWorld::Impl::RemoveFromWorld(BodyRecord& b) {
    if (!b.inWorld) return;
    world.removeRigidBody(b.rb.get());
    b.inWorld = false;
}

void PhysicsWorld::Impl::AddToWorld(BodyRecord& b) {
    if (b.inWorld) return;
    b.rb->forceActivationState(DISABLE_DEACTIVATION);  // never sleeps
    int group = b.kinematic ? btBroadphaseProxy::KinematicFilter : btBroadphaseProxy::DefaultFilter;
    world.addRigidBody(b.rb.get(), group, btBroadphaseProxy::AllFilter);
    b.inWorld = true;
}

void PhysicsWorld::Impl::SwitchKinematic(BodyRecord& b, bool kinematic) {
    btRigidBody& rb = *b.rb;
    RemoveFromWorld(b);
    b.kinematic = kinematic;
    const Transform& t = *b.body->transform();
    btTransform pose = RigidPose(t) * b.com;
    rb.setWorldTransform(pose);
    rb.setInterpolationWorldTransform(pose);
    const btVector3 zero(0, 0, 0);
    rb.setLinearVelocity(zero);
    rb.setAngularVelocity(zero);
    rb.setInterpolationLinearVelocity(zero);
    rb.setInterpolationAngularVelocity(zero);
    rb.clearForces();
    int flags = rb.getCollisionFlags();
    if (kinematic)
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    else
        flags &= ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    rb.setCollisionFlags(flags);
    ApplyMass(b);
    AddToWorld(b);
    b.stamp = t.changeStamp();
    b.prevPos = b.curPos = t.position();
    b.prevRot = b.curRot = t.rotation();
}

void PhysicsWorld::Impl::ApplySettings(BodyRecord& b) {
    Rigidbody& r = *b.body;
    btRigidBody& rb = *b.rb;
    if (r._isKinematic != b.kinematic) SwitchKinematic(b, r._isKinematic);
    rb.setDamping(DragToDamping(r._drag), DragToDamping(r._angularDrag));
    auto c = r._constraints;
    using RC = RigidbodyConstraints;
    rb.setLinearFactor(btVector3(HasConstraint(c, RC::FreezePositionX) ? 0.f : 1.f,
                                 HasConstraint(c, RC::FreezePositionY) ? 0.f : 1.f,
                                 HasConstraint(c, RC::FreezePositionZ) ? 0.f : 1.f));
    rb.setAngularFactor(btVector3(HasConstraint(c, RC::FreezeRotationX) ? 0.f : 1.f,
                                  HasConstraint(c, RC::FreezeRotationY) ? 0.f : 1.f,
                                  HasConstraint(c, RC::FreezeRotationZ) ? 0.f : 1.f));
    if (!b.kinematic) {
        rb.setLinearVelocity(rb.getLinearVelocity() * rb.getLinearFactor());
        rb.setAngularVelocity(rb.getAngularVelocity() * rb.getAngularFactor());
    }
    // No gyroscopic torque: a spin set about an axis stays about that axis until something acts on
    // the body, which is what the tricks' spin settings are tuned against.
    int flags = rb.getFlags() & ~(BT_ENABLE_GYROSCOPIC_FORCE_EXPLICIT | BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_WORLD | BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
    rb.setFlags(r._useGravity ? (flags & ~BT_DISABLE_WORLD_GRAVITY) : (flags | BT_DISABLE_WORLD_GRAVITY));
    rb.setGravity(r._useGravity ? world.getGravity() : btVector3(0, 0, 0));
    if ((DirectShapeCandidate(b) != nullptr) != (b.direct != nullptr)) {
        RebuildBody(b);  // a centre of mass set by hand needs the compound
    } else {
        btTransform com;
        btVector3 moments;
        ComputeMass(b, com, moments);
        b.moments = moments;
        SetComFrame(b, com);
        ApplyMass(b);
    }
    if (r._interpolation == RigidbodyInterpolation::None) {
        b.prevPos = b.curPos = r.transform()->position();
        b.prevRot = b.curRot = r.transform()->rotation();
    }
}

void PhysicsWorld::Impl::DestroyConstraint(JointRecord& j) {
    if (!j.constraint) return;
    world.removeConstraint(j.constraint.get());
    j.constraint.reset();
}

void PhysicsWorld::Impl::BuildJoint(JointRecord& j) {
    DestroyConstraint(j);
    j.a = j.b = nullptr;
    j.dirty = false;
    Joint& joint = *j.joint;
    Rigidbody* ra = joint.GetComponent<Rigidbody>();
    BodyRecord* a = ra ? ra->_record : nullptr;
    if (!a) {
        if (!j.warned) std::fprintf(stderr, "salto: joint on %s has no enabled Rigidbody on its object\n", joint.gameObject()->path().c_str());
        j.warned = true;
        return;
    }
    Rigidbody* rbB = joint._connectedBody;
    BodyRecord* b = rbB ? rbB->_record : nullptr;
    if (rbB && !b) return;  // waits until the connected body is active
    if (b == a) {
        if (!j.warned) std::fprintf(stderr, "salto: joint on %s is connected to its own body\n", joint.gameObject()->path().c_str());
        j.warned = true;
        return;
    }
    const bool cone = dynamic_cast<ConeTwistJoint*>(&joint) != nullptr;
    if (!j.framesKnown) {
        const Transform& ta = *a->body->transform();
        const btTransform TA = RigidPose(ta);
        btMatrix3x3 basis = cone ? FrameBasis(joint._axis, static_cast<ConeTwistJoint&>(joint).swingAxis(), 0)
                                 : FrameBasis(joint._axis, Vector3(0, 1, 0), 2);
        btVector3 anchorWorld = ToBt(ta.TransformPoint(joint._anchor));
        j.frameA = btTransform(basis, TA.inverse() * anchorWorld);
        const btTransform W = TA * j.frameA;
        if (b) {
            const Transform& tb = *b->body->transform();
            const btTransform TBinv = RigidPose(tb).inverse();
            j.frameB = TBinv * W;
            if (joint._autoConfigureConnectedAnchor)
                joint._connectedAnchor = tb.InverseTransformPoint(ToGlm(W.getOrigin()));
            else
                j.frameB.setOrigin(TBinv * ToBt(tb.TransformPoint(joint._connectedAnchor)));
        } else {
            j.frameB = W;
            if (joint._autoConfigureConnectedAnchor)
                joint._connectedAnchor = ToGlm(W.getOrigin());
            else
                j.frameB.setOrigin(ToBt(joint._connectedAnchor));
        }
        j.framesKnown = true;
    }
    const btTransform fa = a->com.inverse() * j.frameA;
    const btTransform fb = b ? b->com.inverse() * j.frameB : j.frameB;
    if (cone) {
        auto& cj = static_cast<ConeTwistJoint&>(joint);
        std::unique_ptr<btConeTwistConstraint> c =
            b ? std::make_unique<btConeTwistConstraint>(*a->rb, *b->rb, fa, fb)
              : std::make_unique<btConeTwistConstraint>(*a->rb, a->com.inverse() * j.frameA);
        // Bullet's first swing span turns about the frame's z, the second about its y (the swing axis).
        c->setLimit(cj.swingSpan2() * math::DEG2RAD, cj.swingSpan1() * math::DEG2RAD, cj.twistSpan() * math::DEG2RAD);
        j.constraint = std::move(c);
    } else {
        auto& hj = static_cast<HingeJoint&>(joint);
        std::unique_ptr<btHingeConstraint> c =
            b ? std::make_unique<btHingeConstraint>(*a->rb, *b->rb, fa, fb, false)
              : std::make_unique<btHingeConstraint>(*a->rb, fa, false);
        if (hj.useLimits()) c->setLimit(hj.limits().min * math::DEG2RAD, hj.limits().max * math::DEG2RAD);
        j.constraint = std::move(c);
    }
    j.a = a;
    j.b = b;
    world.addConstraint(j.constraint.get(), !joint._enableCollision);
    if (!joint._enableCollision && b) {
        // Pairs found before the joint existed keep their cached contacts otherwise.
        CleanPairs(a->rb.get());
    }
}

void PhysicsWorld::Impl::UpdateWritebackOrder() {
    orderDirty = false;
    writebackOrder.clear();
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        BodyRecord& b = *bodies[i];
        int depth = 0;
        for (Object* o = b.body->gameObject()->parent(); o; o = o->parent()) ++depth;
        b.depth = depth;
        b.order = static_cast<int>(i);
        writebackOrder.push_back(&b);
    }
    // Parents first, so a child body's pose written after its parent's is the one that stays.
    std::sort(writebackOrder.begin(), writebackOrder.end(), [](const BodyRecord* x, const BodyRecord* y) {
        return x->depth != y->depth ? x->depth < y->depth : x->order < y->order;
    });
}

// ---- per step ----

void PhysicsWorld::Impl::Teleport(BodyRecord& b) {
    const Transform& t = *b.body->transform();
    btTransform pose = RigidPose(t) * b.com;
    b.rb->setWorldTransform(pose);
    b.rb->setInterpolationWorldTransform(pose);
    b.rb->updateInertiaTensor();
    CleanPairs(b.rb.get());  // stale points would push the wrong way
    b.stamp = t.changeStamp();
    b.prevPos = b.curPos = t.position();
    b.prevRot = b.curRot = t.rotation();
}

void PhysicsWorld::Impl::SyncBodyPose(BodyRecord& b) {
    if (!b.kinematic && b.stamp != b.body->transform()->changeStamp()) Teleport(b);
}


void PhysicsWorld::Impl::RefreshPoses() {
    const bool scalesMayHaveChanged = !refreshedOnce || Transform::scaleChangeCount() != scaleChangesSeen;
    const bool sceneryMayHaveMoved = !refreshedOnce || Transform::staticChangeCount() != staticChangesSeen;
    refreshedOnce = true;
    scaleChangesSeen = Transform::scaleChangeCount();
    staticChangesSeen = Transform::staticChangeCount();
    for (auto& up : bodies) {
        BodyRecord& b = *up;
        const Transform& t = *b.body->transform();
        if (b.kinematic) {
            // Kinematic bodies follow their object; Bullet derives their velocity from the move.
            b.rb->setWorldTransform(RigidPose(t) * b.com);
            b.prevPos = b.curPos = t.position();
            b.prevRot = b.curRot = t.rotation();
        } else if (b.stamp != t.changeStamp()) {
            Teleport(b);
        }
        bool moved = false;
        bool rescaled = false;
        const BodyFrame frame(*b.body);
        const btTransform comInverse = b.com.inverse();
        for (ColliderRecord* c : b.members) {
            if (scalesMayHaveChanged && ColliderScale(*c->collider) != c->builtScale) rescaled = true;
            if (c->inCompound) {
                // Nothing between the collider and its body was set since the last look: the body's own
                // moves leave its pose in the body as it is.
                const std::uint64_t chain = ChainStamp(*c->collider->transform(), t);
                if (c->chainKnown && chain == c->chainStamp) continue;
                btTransform pose = comInverse * PoseInBody(frame, *c->collider);
                const btQuaternion rotation = pose.getRotation();
                if (!Near(pose, rotation, c->childPose, c->childRotation)) {
                    SetChildPose(*c, pose, rotation);
                    b.compound->updateChildTransform(c->childIndex, pose, false);
                    moved = true;
                }
                c->chainStamp = chain;
                c->chainKnown = true;
            } else if (c->objectInWorld) {
                c->object->setWorldTransform(ColliderWorldPose(*c->collider));
            }
        }
        if (moved) b.compound->RecalculateLocalAabbFromTree();
        if (rescaled) RebuildBody(b);
    }
    // Static colliders: a full look after any change to the collider set or to static objects,
    // otherwise only the ones that are not scenery. The order is the registration order either way.
    const bool fullLook = sceneryMayHaveMoved || staticWatchDirty;
    if (fullLook) {
        staticWatch.clear();
        for (auto& up : colliders) RefreshStatic(*up, sceneryMayHaveMoved);
        staticWatchDirty = false;
    } else {
        for (ColliderRecord* c : staticWatch) RefreshStatic(*c, false);
    }
}

void PhysicsWorld::Impl::RefreshStatic(ColliderRecord& c, bool sceneryMayHaveMoved) {
    if (c.owner || !c.objectInWorld || (c.scenery && !sceneryMayHaveMoved)) return;
    const Transform& t = *c.collider->transform();
    c.scenery = t.gameObject()->isStatic();
    if (!c.scenery && staticWatchDirty) staticWatch.push_back(&c);
    if (t.changeStamp() == c.stamp) return;
    if (ColliderScale(*c.collider) != c.builtScale) {
        BuildStatic(c);
        return;
    }
    c.object->setWorldTransform(ColliderWorldPose(*c.collider));
    c.object->setInterpolationWorldTransform(c.object->getWorldTransform());
    world.updateSingleAabb(c.object.get());
    CleanPairs(c.object.get());
    c.stamp = t.changeStamp();
}

void PhysicsWorld::Impl::WriteBack() {
    for (BodyRecord* b : writebackOrder) {
        if (b->kinematic || !b->inWorld) continue;
        const btTransform obj = b->rb->getWorldTransform() * b->com.inverse();
        Vector3 p = ToGlm(obj.getOrigin());
        Quaternion q = glm::normalize(ToGlm(obj.getRotation()));
        b->body->transform()->SetPositionAndRotation(p, q);
        b->prevPos = b->curPos;
        b->prevRot = b->curRot;
        b->curPos = p;
        b->curRot = q;
    }
    for (auto& b : bodies) b->stamp = b->body->transform()->changeStamp();
}

ColliderRecord* PhysicsWorld::Impl::ColliderOf(const btCollisionObject* o, int childIndex) const {
    switch (static_cast<ObjectKind>(o->getUserIndex())) {
        case ObjectKind::Body: {
            auto* b = static_cast<BodyRecord*>(o->getUserPointer());
            if (b->direct) return b->direct;
            int n = b->compound->getNumChildShapes();
            if (childIndex < 0 || childIndex >= n) {
                if (n != 1) return nullptr;
                childIndex = 0;
            }
            return static_cast<ColliderRecord*>(b->compound->getChildShape(childIndex)->getUserPointer());
        }
        case ObjectKind::Collider:
            return static_cast<ColliderRecord*>(o->getUserPointer());
        default:
            return nullptr;
    }
}

void PhysicsWorld::Impl::CollectContacts() {
    pointRefs.clear();
    entries.clear();
    std::uint32_t order = 0;
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int n = m->getNumContacts();
        if (n == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        for (int k = 0; k < n; ++k) {
            const btManifoldPoint& pt = m->getContactPoint(k);
            ColliderRecord* ca = ColliderOf(o0, pt.m_index0);
            ColliderRecord* cb = ColliderOf(o1, pt.m_index1);
            if (!ca || !cb || ca == cb) continue;
            int la = ca->collider->layer(), lb = cb->collider->layer();
            if (la >= 0 && la < LAYER_COUNT && lb >= 0 && lb < LAYER_COUNT && !(layerMasks[la] & (1u << lb))) continue;
            PointRef r;
            r.order = order++;
            r.distance = pt.getDistance();
            r.point = &pt;
            r.swapped = ca->id > cb->id;
            if (r.swapped) std::swap(ca, cb);
            r.a = ca;
            r.b = cb;
            r.key = PairKey{ca->id, cb->id, ca->builtTrigger || cb->builtTrigger};
            pointRefs.push_back(r);
        }
    }
    std::sort(pointRefs.begin(), pointRefs.end(), [](const PointRef& x, const PointRef& y) {
        if (x.key != y.key) return x.key < y.key;
        return x.order < y.order;
    });
    curKeys.clear();
    begins.clear();
    for (std::size_t i = 0; i < pointRefs.size();) {
        std::size_t j = i;
        bool penetrating = false;
        while (j < pointRefs.size() && pointRefs[j].key == pointRefs[i].key) {
            if (pointRefs[j].distance < 0) penetrating = true;
            ++j;
        }
        const PairKey& key = pointRefs[i].key;
        // A pair begins when it first overlaps and stays touching while its manifold keeps points,
        // so resting contacts hovering around zero distance never flicker.
        bool was = std::binary_search(prevKeys.begin(), prevKeys.end(), key);
        if (was || penetrating) curKeys.push_back(key);
        if (!was && penetrating) {
            begins.push_back({pointRefs[i].order, static_cast<std::uint32_t>(entries.size()), static_cast<std::uint32_t>(j - i)});
            for (std::size_t k = i; k < j; ++k) entries.push_back(FullEntry(pointRefs[k]));
        }
        i = j;
    }
    prevKeys.swap(curKeys);
    std::sort(begins.begin(), begins.end(), [](const BeginEvent& x, const BeginEvent& y) { return x.order < y.order; });
}

PointEntry PhysicsWorld::Impl::FullEntry(const PointRef& r) {
    PointEntry e;
    e.key = r.key;
    e.order = r.order;
    e.distance = r.distance;
    const btManifoldPoint& pt = *r.point;
    e.onA = ToGlm(pt.getPositionWorldOnA());
    e.onB = ToGlm(pt.getPositionWorldOnB());
    e.normalOnB = ToGlm(pt.m_normalWorldOnB);
    if (r.swapped) {
        std::swap(e.onA, e.onB);
        e.normalOnB = -e.normalOnB;
    }
    const ColliderRecord* ca = r.a;
    const ColliderRecord* cb = r.b;
    e.colA = ca->collider;
    e.colB = cb->collider;
    e.bodyA = ca->owner ? ca->owner->body : nullptr;
    e.bodyB = cb->owner ? cb->owner->body : nullptr;
    e.receiverA = ca->owner ? ca->owner->body->gameObject() : ca->collider->gameObject();
    e.receiverB = cb->owner ? cb->owner->body->gameObject() : cb->collider->gameObject();
    e.velA = ca->owner ? ca->owner->velocityBefore : Vector3(0);
    e.velB = cb->owner ? cb->owner->velocityBefore : Vector3(0);
    return e;
}

void PhysicsWorld::Impl::Dispatch() {
    dispatching = true;
    for (const BeginEvent& ev : begins) {
        const PointEntry& e0 = entries[ev.first];
        for (int side = 0; side < 2; ++side) {
            Collider* part = side == 0 ? e0.colA : e0.colB;
            Collider* other = side == 0 ? e0.colB : e0.colA;
            Object* receiver = side == 0 ? e0.receiverA : e0.receiverB;
            // An earlier callback of this step may have switched one side off (a collected coin).
            if (!part->isActiveAndEnabled() || !other->isActiveAndEnabled() || !receiver->activeInHierarchy()) continue;
            receivers.clear();
            receiver->GetComponents<Component>(receivers);
            if (e0.key.trigger) {
                for (Component* c : receivers) c->OnTriggerEnter(*other);
                continue;
            }
            points.clear();
            for (std::uint32_t k = 0; k < ev.count; ++k) {
                const PointEntry& e = entries[ev.first + k];
                ContactPoint cp;
                cp.point = side == 0 ? e.onB : e.onA;
                cp.normal = side == 0 ? e.normalOnB : -e.normalOnB;
                cp.separation = e.distance;
                cp.thisCollider = part;
                cp.otherCollider = other;
                // Deepest first; insertion keeps equal depths in manifold order.
                auto at = std::upper_bound(points.begin(), points.end(), cp, [](const ContactPoint& x, const ContactPoint& y) {
                    return x.separation < y.separation;
                });
                points.insert(at, cp);
            }
            Collision col;
            col.part = part;
            col.other = other;
            col.rigidbody = side == 0 ? e0.bodyB : e0.bodyA;
            col.relativeVelocity = side == 0 ? e0.velB - e0.velA : e0.velA - e0.velB;
            col.contacts = std::span<const ContactPoint>(points.data(), points.size());
            for (Component* c : receivers) c->OnCollisionEnter(col);
        }
    }
    dispatching = false;
}

// ---- stepping ----

void PhysicsWorld::Impl::LimitSpins() {
    for (auto& b : bodies) {
        if (b->kinematic) continue;
        btRigidBody& rb = *b->rb;
        const float maxW = b->body->maxAngularVelocity();
        const btVector3 av = rb.getAngularVelocity();
        if (maxW >= 0 && av.length2() > maxW * maxW) rb.setAngularVelocity(av * (maxW / av.length()));
    }
}

namespace {

// The shapes a body sweeps: its compound's children, or its one direct shape.
int SweptShapeCount(const btCollisionShape& shape) {
    return shape.isCompound() ? static_cast<const btCompoundShape&>(shape).getNumChildShapes() : 1;
}
const btConvexShape* SweptShape(const btCollisionShape& shape, int i, btTransform& local) {
    local.setIdentity();
    const btCollisionShape* s = &shape;
    if (shape.isCompound()) {
        const auto& compound = static_cast<const btCompoundShape&>(shape);
        local = compound.getChildTransform(i);
        s = compound.getChildShape(i);
    }
    return s->isConvex() ? static_cast<const btConvexShape*>(s) : nullptr;
}

// Whether `proxy` is a static, solid collider that the body's layer may touch: what the sweeps and
// the overlap tests look for.
bool MayTouchStatic(const btBroadphaseProxy* body, btBroadphaseProxy* proxy, const PairFilter& filter) {
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (!o->isStaticObject() || !o->hasContactResponse()) return false;
    return filter.needBroadphaseCollision(const_cast<btBroadphaseProxy*>(body), proxy);
}

// The first static, solid collider a swept shape meets on its way, where the layer matrix lets the
// body touch it.
struct FirstStaticHit : btCollisionWorld::ClosestConvexResultCallback {
    FirstStaticHit(const btBroadphaseProxy* body, const PairFilter& filter)
        : ClosestConvexResultCallback(btVector3(0, 0, 0), btVector3(0, 0, 0)), _body(body), _filter(filter) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return MayTouchStatic(_body, proxy, _filter); }
    const btBroadphaseProxy* _body;
    const PairFilter& _filter;
};

// The deepest a shape reaches into static, solid colliders the body may touch, and the way out.
struct Overlap {
    btScalar separation = 0;  // negative inside
    btVector3 normal{0, 1, 0};
    btVector3 at{0, 0, 0};  // the shape's deepest point
};
struct DeepestStaticOverlap : btCollisionWorld::ContactResultCallback {
    DeepestStaticOverlap(const btCollisionObject* probe, const btBroadphaseProxy* body, const PairFilter& filter)
        : _probe(probe), _body(body), _filter(filter) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return MayTouchStatic(_body, proxy, _filter); }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        if (cp.getDistance() >= deepest.separation) return 0;
        deepest.separation = cp.getDistance();
        // The normal points from the second object towards the first.
        const bool probeFirst = w0->getCollisionObject() == _probe;
        deepest.normal = probeFirst ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
        deepest.at = probeFirst ? cp.m_positionWorldOnA : cp.m_positionWorldOnB;
        return 0;
    }
    const btCollisionObject* _probe;
    const btBroadphaseProxy* _body;
    const PairFilter& _filter;
    Overlap deepest;
};

// A convex shape of the body placed at `pose`, tested against the scenery.
Overlap DeepestOverlapOf(btCollisionWorld& world, const PairFilter& filter, const btRigidBody& rb, const btConvexShape& part,
                         const btTransform& pose) {
    btCollisionObject probe;
    probe.setCollisionShape(const_cast<btConvexShape*>(&part));
    probe.setWorldTransform(pose);
    DeepestStaticOverlap overlap(&probe, rb.getBroadphaseHandle(), filter);
    world.contactTest(&probe, overlap);
    return overlap.deepest;
}

// Whether a shape that starts the step deeper than the sweeps allow moves out of the surface it is
// deepest in, at its deepest point, with the body's velocities.
bool LeavesOverlap(btCollisionWorld& world, const PairFilter& filter, const btRigidBody& rb, const btConvexShape& part,
                   const btTransform& pose, const btVector3& linear, const btVector3& turn) {
    const Overlap overlap = DeepestOverlapOf(world, filter, rb, part, pose);
    if (overlap.separation >= 0) return false;
    const btVector3 motion = linear + turn.cross(overlap.at - rb.getWorldTransform().getOrigin());
    return motion.dot(overlap.normal) >= 0;
}

// How deep the body's shapes would reach into static scenery with the body at `pose`, and the way
// out of the deepest overlap.
btScalar DeepestAt(btCollisionWorld& world, const PairFilter& filter, const btRigidBody& rb, const btTransform& pose,
                   btVector3& out) {
    const btCollisionShape& shape = *rb.getCollisionShape();
    btScalar deepest = 0;
    for (int i = 0, n = SweptShapeCount(shape); i < n; ++i) {
        btTransform local;
        const btConvexShape* part = SweptShape(shape, i, local);
        if (!part) continue;
        const Overlap overlap = DeepestOverlapOf(world, filter, rb, *part, pose * local);
        if (overlap.separation < deepest) {
            deepest = overlap.separation;
            out = overlap.normal;
        }
    }
    return deepest;
}

}  // namespace

int PhysicsWorld::Impl::SlowBeforeFirstHit(float dt) {
    int slowed = 0;
    for (auto& b : bodies) {
        if (b->kinematic || !b->inWorld || b->body->collisionDetectionMode() != CollisionDetectionMode::Continuous)
            continue;
        btRigidBody& rb = *b->rb;
        if (!rb.getBroadphaseHandle()) continue;
        const btCollisionShape& shape = *rb.getCollisionShape();
        btVector3 centre;
        btScalar radius;
        shape.getBoundingSphere(centre, radius);
        // The shape is in the centre-of-mass frame: its farthest point from the centre of mass.
        const float reach = centre.length() + radius;
        // The solver's velocities: gravity, contacts and the pull of the joints are in them.
        const btVector3 v = rb.getLinearVelocity();
        const btVector3 spin = rb.getAngularVelocity();
        // A body slower than this is kept out by the step's own contacts.
        if ((v.length() + spin.length() * reach) * dt <= PhysicsWorld::CONTINUOUS_TRAVEL) continue;
        const btTransform from = rb.getWorldTransform();
        btVector3 linear = v, turn = spin;
        bool hitSomething = false;
        // Slowed against one surface, a shape may still run into another on its new way (a hand
        // slowed against the side of a post went on into the quay below it): a few passes.
        for (int pass = 0; pass < CONTINUOUS_PASSES; ++pass) {
            btTransform to;
            btTransformUtil::integrateTransform(from, linear, turn, dt, to);
            btScalar first = 1;
            btVector3 normal(0, 1, 0), at(0, 0, 0);
            for (int i = 0, n = SweptShapeCount(shape); i < n; ++i) {
                btTransform local;
                const btConvexShape* part = SweptShape(shape, i, local);
                if (!part) continue;
                FirstStaticHit hit(rb.getBroadphaseHandle(), filter);
                world.convexSweepTest(part, from * local, to * local, hit, PhysicsWorld::CONTINUOUS_ALLOWED_DEPTH);
                // A shape already deeper than the cast allows hits at once whichever way it goes, and
                // the cast's normal then tells nothing: one on its way out is not running in (an arm
                // pressed 3.5 cm into the ground had its way out and its spin cut every step and
                // stayed there, its forearm shaking on it).
                if (hit.hasHit() && hit.m_closestHitFraction <= 0 &&
                    LeavesOverlap(world, filter, rb, *part, from * local, linear, turn))
                    continue;
                if (hit.hasHit() && hit.m_closestHitFraction < first) {
                    first = hit.m_closestHitFraction;
                    normal = hit.m_hitNormalWorld;
                    at = hit.m_hitPointWorld;
                }
            }
            if (first >= 1) {
                // The cast can miss a small box closing in on a long one (a hand on a quay 1 km
                // long), so where the step would leave each shape is looked at too: a shape that
                // would end deeper than the cast allows has its speed into the surface cut to end
                // at that depth.
                btVector3 out(0, 1, 0);
                const btScalar deepest = DeepestAt(world, filter, rb, to, out);
                if (deepest >= -PhysicsWorld::CONTINUOUS_ALLOWED_DEPTH) break;
                linear += ((-PhysicsWorld::CONTINUOUS_ALLOWED_DEPTH - deepest) / dt) * out;
                hitSomething = true;
                continue;
            }
            hitSomething = true;
            // The cast's normal comes out facing either way (a forearm's box against a quay's top
            // gave one pointing down, and the hand went on into the quay): the surface faces the
            // point that runs into it.
            if (normal.dot(linear + turn.cross(at - from.getOrigin())) > 0) normal = -normal;
            // The contact, a step early: the body keeps its speed along the surface, and its speed
            // into it and its spin shrink to what carries it to the hit by the end of the step.
            const float into = linear.dot(normal);
            if (into < 0) linear -= (1 - first) * into * normal;
            turn *= first;
            if ((linear.length() + turn.length() * reach) * dt <= PhysicsWorld::CONTINUOUS_TRAVEL) break;
        }
        if (!hitSomething) continue;
        rb.setLinearVelocity(linear);
        rb.setAngularVelocity(turn);
        ++slowed;
    }
    return slowed;
}

namespace {

// The deepest overlap of one probe shape with each static, solid collider the body may touch.
struct StaticOverlapCollector : btCollisionWorld::ContactResultCallback {
    StaticOverlapCollector(const btCollisionObject* probe, const btBroadphaseProxy* body, const PairFilter& filter,
                           Collider* part, std::vector<ContactPoint>& out)
        : _probe(probe), _body(body), _filter(filter), _part(part), _out(out), _first(out.size()) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return static_cast<ObjectKind>(o->getUserIndex()) == ObjectKind::Collider && MayTouchStatic(_body, proxy, _filter);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
        if (cp.getDistance() >= 0) return 0;
        // The normal points from the second object towards the first.
        const bool probeFirst = w0->getCollisionObject() == _probe;
        const btCollisionObject* other = probeFirst ? w1->getCollisionObject() : w0->getCollisionObject();
        ContactPoint p;
        p.normal = ToGlm(probeFirst ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB);
        p.point = ToGlm(probeFirst ? cp.getPositionWorldOnB() : cp.getPositionWorldOnA());
        p.separation = cp.getDistance();
        p.thisCollider = _part;
        p.otherCollider = static_cast<ColliderRecord*>(other->getUserPointer())->collider;
        for (std::size_t i = _first; i < _out.size(); ++i)
            if (_out[i].otherCollider == p.otherCollider) {
                if (p.separation < _out[i].separation) _out[i] = p;
                return 0;
            }
        _out.push_back(p);
        return 0;
    }
    const btCollisionObject* _probe;
    const btBroadphaseProxy* _body;
    const PairFilter& _filter;
    Collider* _part;
    std::vector<ContactPoint>& _out;
    std::size_t _first;
};

}  // namespace

void PhysicsWorld::StaticOverlaps(const Rigidbody& body, std::vector<ContactPoint>& out) {
    out.clear();
    Impl& w = *_impl;
    w.Sync();
    const BodyRecord* b = body._record;
    if (!b || !b->inWorld || !b->rb->getBroadphaseHandle()) return;
    for (ColliderRecord* c : b->members) {
        if (!(c->inCompound || c->isBodyShape) || !c->shape) continue;
        // Placed from the transforms, not from Bullet's copy of the body: that one catches up with a
        // pose set by code only at the next step.
        btCollisionObject probe;
        probe.setCollisionShape(c->shape.get());
        probe.setWorldTransform(ColliderWorldPose(*c->collider));
        StaticOverlapCollector collect(&probe, b->rb->getBroadphaseHandle(), w.filter, c->collider, out);
        w.world.contactTest(&probe, collect);
    }
}

// ---- PhysicsWorld ----

PhysicsWorld::PhysicsWorld() : _impl(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::FixedStep(float dt) {
    Impl& w = *_impl;
    w.Sync();
    w.RefreshPoses();
    w.LimitSpins();
    for (auto& b : w.bodies) b->velocityBefore = ToGlm(b->rb->getLinearVelocity());
    w.lastSlowed = 0;  // counted by the sweep inside the step
    // Exactly one step of exactly dt: no substeps, no motion-state interpolation.
    w.world.stepSimulation(dt, 0, dt);
    ++w.steps;
    w.WriteBack();
    w.CollectContacts();
    w.Dispatch();
}

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
    if (a < 0 || a >= LAYER_COUNT || b < 0 || b >= LAYER_COUNT) return;
    Impl& w = *_impl;
    if (collide) {
        w.layerMasks[a] |= 1u << b;
        w.layerMasks[b] |= 1u << a;
        return;
    }
    w.layerMasks[a] &= ~(1u << b);
    w.layerMasks[b] &= ~(1u << a);
    // Drop pairs the matrix now forbids.
    struct Remover : btOverlapCallback {
        const PairFilter* filter;
        bool processOverlap(btBroadphasePair& pair) override {
            return !filter->needBroadphaseCollision(pair.m_pProxy0, pair.m_pProxy1);
        }
    } remover;
    remover.filter = &w.filter;
    w.broadphase.getOverlappingPairCache()->processAllOverlappingPairs(&remover, &w.dispatcher);
}

bool PhysicsWorld::GetLayerCollision(int a, int b) const {
    if (a < 0 || a >= LAYER_COUNT || b < 0 || b >= LAYER_COUNT) return false;
    return (_impl->layerMasks[a] & (1u << b)) != 0;
}

Vector3 PhysicsWorld::gravity() const { return ToGlm(_impl->world.getGravity()); }

void PhysicsWorld::SetGravity(const Vector3& g) {
    Impl& w = *_impl;
    w.world.setGravity(ToBt(g));
    for (auto& b : w.bodies)
        if (b->body->_useGravity) b->rb->setGravity(ToBt(g));
}

std::uint64_t PhysicsWorld::stepCount() const { return _impl->steps; }

int PhysicsWorld::lastSlowed() const { return _impl->lastSlowed; }

void PhysicsWorld::AddBody(Rigidbody& body) {
    Impl& w = *_impl;
    auto rec = std::make_unique<BodyRecord>();
    BodyRecord& b = *rec;
    b.body = &body;
    b.compound = std::make_unique<CompoundShape>(true, 4);
    btRigidBody::btRigidBodyConstructionInfo info(body._mass, nullptr, b.compound.get(), btVector3(1, 1, 1));
    info.m_friction = DEFAULT_FRICTION;
    info.m_restitution = 0;
    b.rb = std::make_unique<btRigidBody>(info);
    b.rb->setUserPointer(&b);
    b.rb->setUserIndex(static_cast<int>(ObjectKind::Body));
    const Transform& t = *body.transform();
    b.rb->setWorldTransform(RigidPose(t));
    b.rb->setInterpolationWorldTransform(b.rb->getWorldTransform());
    b.kinematic = body._isKinematic;
    if (b.kinematic) b.rb->setCollisionFlags(b.rb->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    w.ApplyMass(b);
    b.stamp = t.changeStamp();
    b.prevPos = b.curPos = t.position();
    b.prevRot = b.curRot = t.rotation();
    body._record = &b;
    w.bodies.push_back(std::move(rec));
    w.AddToWorld(b);
    w.ApplySettings(b);
    // A new body may take over colliders of its subtree from a parent body or from the static set.
    for (auto& c : w.colliders) c->resolved = false;
    for (auto& j : w.joints) j->dirty = true;
    w.structureDirty = true;
    w.orderDirty = true;
}

void PhysicsWorld::RemoveBody(Rigidbody& body) {
    Impl& w = *_impl;
    BodyRecord* b = body._record;
    if (!b) return;
    for (auto& j : w.joints)
        if (j->a == b || j->b == b) {
            w.DestroyConstraint(*j);
            j->a = j->b = nullptr;
            j->dirty = true;
        }
    w.CleanPairs(b->rb.get());
    for (ColliderRecord* c : b->members) {
        if (c->objectInWorld) {
            w.world.removeCollisionObject(c->object.get());
            c->objectInWorld = false;
        }
        c->object.reset();
        c->inCompound = false;
        c->isBodyShape = false;
        c->owner = nullptr;
        c->resolved = false;
        c->dirty = true;
    }
    while (b->compound->getNumChildShapes() > 0) b->compound->removeChildShapeByIndex(b->compound->getNumChildShapes() - 1);
    w.RemoveFromWorld(*b);
    auto it = std::find_if(w.bodies.begin(), w.bodies.end(), [b](auto& p) { return p.get() == b; });
    if (it != w.bodies.end()) w.bodies.erase(it);
    w.writebackOrder.erase(std::remove(w.writebackOrder.begin(), w.writebackOrder.end(), b), w.writebackOrder.end());
    body._record = nullptr;
    w.structureDirty = true;
    w.orderDirty = true;
}

void PhysicsWorld::BodyChanged(Rigidbody& body) {
    Impl& w = *_impl;
    if (!body._record) return;
    w.Sync();
    w.ApplySettings(*body._record);
}

void PhysicsWorld::AddCollider(Collider& collider) {
    Impl& w = *_impl;
    auto rec = std::make_unique<ColliderRecord>();
    rec->collider = &collider;
    rec->id = w.nextColliderId++;
    collider._record = rec.get();
    w.colliders.push_back(std::move(rec));
    w.structureDirty = true;
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
    Impl& w = *_impl;
    ColliderRecord* c = collider._record;
    if (!c) return;
    BodyRecord* owner = c->owner;
    bool wasChild = c->inCompound || c->isBodyShape;
    w.Detach(*c);
    // Rebuild while the shape still exists: the compound refers to it.
    if (owner && wasChild) w.RebuildBody(*owner);
    auto it = std::find_if(w.colliders.begin(), w.colliders.end(), [c](auto& p) { return p.get() == c; });
    if (it != w.colliders.end()) w.colliders.erase(it);
    w.staticWatchDirty = true;
    collider._record = nullptr;
}

void PhysicsWorld::ColliderChanged(Collider& collider) {
    Impl& w = *_impl;
    ColliderRecord* c = collider._record;
    if (!c) return;
    c->dirty = true;
    if (c->owner) c->owner->membershipDirty = true;
    w.structureDirty = true;
}

void PhysicsWorld::AddJoint(Joint& joint) {
    Impl& w = *_impl;
    auto rec = std::make_unique<JointRecord>();
    rec->joint = &joint;
    joint._record = rec.get();
    w.joints.push_back(std::move(rec));
    w.structureDirty = true;
}

void PhysicsWorld::RemoveJoint(Joint& joint) {
    Impl& w = *_impl;
    JointRecord* j = joint._record;
    if (!j) return;
    w.DestroyConstraint(*j);
    auto it = std::find_if(w.joints.begin(), w.joints.end(), [j](auto& p) { return p.get() == j; });
    if (it != w.joints.end()) w.joints.erase(it);
    joint._record = nullptr;
}

void PhysicsWorld::JointChanged(Joint& joint) {
    Impl& w = *_impl;
    JointRecord* j = joint._record;
    if (!j) return;
    w.DestroyConstraint(*j);
    j->framesKnown = false;
    j->dirty = true;
    w.structureDirty = true;
}

}  // namespace salto
