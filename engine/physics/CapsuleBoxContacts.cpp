// Capsules against boxes. Bullet's convex algorithm (GJK, and EPA once the cores overlap) is not
// exact enough against a long, thin box: on the ground collider (1300 x 2 m), hundreds of metres from
// its centre, its normals come out tilted by up to about 0.7 degrees, which puts each contact beside the
// capsule's axis. A limb lying still there started to roll after a second, and normals facing the
// wrong way pulled limbs into the ground.
//
// Two parts, both in the box's own frame:
// - A capsule whose core (its segment) lies wholly beyond one face and over it gets exact contacts
//   here: one at each end of the core within reach, the face's normal, exact depths. A limb lying on
//   the ground or a deck is this case, and the two points hold it as a line contact would.
// - Anything else (an edge, a corner, a core across the face) goes to Bullet's algorithm, whose normal
//   is looked at again: Bullet turns a normal round whenever it points away from the centre of one
//   shape's bounding box as seen from the other's, a test decided by a long box's length, not its
//   thickness. Where the normal is close to a face's and the core lies wholly beyond that face, it
//   must point from the capsule towards the box; one facing the other way is turned back. The depth
//   and the points are Bullet's.
#include <BulletCollision/CollisionDispatch/btConvexConvexAlgorithm.h>
#include <LinearMath/btPoolAllocator.h>

#include <array>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <new>
#include <utility>

#include "engine/physics/PhysicsInternal.h"

namespace salto::detail {

namespace {

// The two ends of the capsule's core (its segment), in the box's frame.
std::array<btVector3, 2> CoreEndsInBox(const btCollisionObjectWrapper& box, const btCollisionObjectWrapper& capsule) {
    const auto& shape = static_cast<const btCapsuleShape&>(*capsule.getCollisionShape());
    const btTransform capsuleInBox = box.getWorldTransform().inverseTimes(capsule.getWorldTransform());
    btVector3 core(0, 0, 0);
    core[shape.getUpAxis()] = shape.getHalfHeight();
    return {capsuleInBox(core), capsuleInBox(-core)};
}

// 1 or -1 when both ends lie beyond the box's face on that side of `axis`, 0 otherwise.
int SideBeyond(const std::array<btVector3, 2>& ends, const btVector3& half, int axis) {
    const auto sideOf = [&](const btVector3& end) { return end[axis] > half[axis] ? 1 : end[axis] < -half[axis] ? -1 : 0; };
    const int side = sideOf(ends[0]);
    return side == sideOf(ends[1]) ? side : 0;
}

// Passes Bullet's points on to the result it was given, each normal first set to face the box.
class BoxFacingResult final : public btManifoldResult {
public:
    BoxFacingResult(btManifoldResult& out, const btCollisionObjectWrapper& box, const btCollisionObjectWrapper& capsule,
                    bool boxIsA)
        : btManifoldResult(out.getBody0Wrap(), out.getBody1Wrap()), _out(out), _box(box), _capsule(capsule),
          _boxIsA(boxIsA) {
        m_manifoldPtr = out.getPersistentManifold();
        m_closestPointDistanceThreshold = out.m_closestPointDistanceThreshold;
    }

    void setShapeIdentifiersA(int partId, int index) override { _out.setShapeIdentifiersA(partId, index); }
    void setShapeIdentifiersB(int partId, int index) override { _out.setShapeIdentifiersB(partId, index); }

    void addContactPoint(const btVector3& normalOnB, const btVector3& pointOnB, btScalar depth) override {
        // The algorithm set its manifold on this result: the one it was given adds the point.
        _out.setPersistentManifold(getPersistentManifold());
        _out.addContactPoint(FacingBox(normalOnB), pointOnB, depth);
    }

private:
    btVector3 FacingBox(const btVector3& normalOnB) const {
        // Bullet's normal points from shape B towards shape A.
        const btVector3 towardsBox = _boxIsA ? normalOnB : -normalOnB;
        const btTransform& frame = _box.getWorldTransform();
        const btVector3 local = towardsBox * frame.getBasis();  // into the box's frame
        const int axis = local.absolute().maxAxis();
        // Only a normal close to a face's is looked at: at an edge either way may be right.
        if (std::abs(local[axis]) < FACE_NORMAL) return normalOnB;
        // The side is plain only while the capsule's core (its segment) lies wholly beyond that face.
        const auto& box = static_cast<const btBoxShape&>(*_box.getCollisionShape());
        const int side = SideBeyond(CoreEndsInBox(_box, _capsule), box.getHalfExtentsWithMargin(), axis);
        if (side == 0) return normalOnB;
        return local[axis] * side > 0 ? -normalOnB : normalOnB;
    }

    static constexpr btScalar FACE_NORMAL = 0.9f;  // cos 25 degrees

    btManifoldResult& _out;
    const btCollisionObjectWrapper& _box;
    const btCollisionObjectWrapper& _capsule;
    bool _boxIsA;
};

// Exact contacts for a capsule whose core lies wholly beyond one face of the box and over it; false,
// and nothing added, for any other pose. The normal is the face's, a point goes at each end of the
// core within reach: the distance to a plane changes linearly along the core, so the ends hold the
// nearest points and, when it lies flat, the whole line of contact between them.
bool AddFaceContacts(const btCollisionObjectWrapper& boxWrap, const btCollisionObjectWrapper& capsuleWrap, bool boxIsA,
                     btManifoldResult& out) {
    const auto& capsule = static_cast<const btCapsuleShape&>(*capsuleWrap.getCollisionShape());
    const auto& box = static_cast<const btBoxShape&>(*boxWrap.getCollisionShape());
    const btTransform& frame = boxWrap.getWorldTransform();
    const std::array<btVector3, 2> ends = CoreEndsInBox(boxWrap, capsuleWrap);
    const btVector3 half = box.getHalfExtentsWithMargin();

    // The face: the one axis along which the first end lies outside the box.
    int face = -1;
    for (int axis = 0; axis < 3; ++axis) {
        if (std::abs(ends[0][axis]) <= half[axis]) continue;
        if (face >= 0) return false;  // beside an edge or a corner
        face = axis;
    }
    if (face < 0) return false;  // the core reaches into the box
    const int side = SideBeyond(ends, half, face);
    if (side == 0) return false;
    for (const btVector3& end : ends)
        for (int axis = 0; axis < 3; ++axis)
            if (axis != face && std::abs(end[axis]) > half[axis]) return false;

    btVector3 outward(0, 0, 0);
    outward[face] = side;
    const btVector3 normal = frame.getBasis() * outward;  // out of the box
    // As far as Bullet's algorithm reports: the manifold's reach, and a contact test's own.
    const btScalar reach = out.getPersistentManifold()->getContactBreakingThreshold() + out.m_closestPointDistanceThreshold;
    for (const btVector3& end : ends) {
        const btScalar gap = end[face] * side - half[face] - capsule.getRadius();
        if (gap > reach) continue;
        btVector3 onFace = end;
        onFace[face] = side * half[face];
        const btVector3 onBox = frame(onFace);
        // Bullet's normal points from shape B towards shape A, and the point lies on shape B.
        if (boxIsA)
            out.addContactPoint(-normal, onBox + normal * gap, gap);
        else
            out.addContactPoint(normal, onBox, gap);
    }
    return true;
}

// Bullet's convex algorithm given a manifold of ours from the start, so that the exact face contacts
// go into the same manifold as Bullet's points and one pair never holds two. It is made when Bullet
// would make its own (the dispatcher processes a pair as soon as it makes its algorithm) and released
// with the algorithm, as Bullet's is.
class CapsuleBoxAlgorithm final : public btConvexConvexAlgorithm {
public:
    CapsuleBoxAlgorithm(btPersistentManifold* manifold, const btCollisionAlgorithmConstructionInfo& ci,
                        const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                        btConvexPenetrationDepthSolver* solver, int perturbations, int perturbationThreshold)
        : CapsuleBoxAlgorithm(manifold ? manifold : ci.m_dispatcher1->getNewManifold(a->getCollisionObject(),
                                                                                    b->getCollisionObject()),
                              !manifold, ci, a, b, solver, perturbations, perturbationThreshold) {}
    ~CapsuleBoxAlgorithm() override {
        if (_ownManifold) m_dispatcher->releaseManifold(_manifold);
    }

    void processCollision(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                          const btDispatcherInfo& info, btManifoldResult* out) override {
        const bool boxIsA = a->getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE;
        const btCollisionObjectWrapper& box = boxIsA ? *a : *b;
        const btCollisionObjectWrapper& capsule = boxIsA ? *b : *a;
        out->setPersistentManifold(_manifold);
        if (!AddFaceContacts(box, capsule, boxIsA, *out)) {
            BoxFacingResult facing(*out, box, capsule, boxIsA);
            btConvexConvexAlgorithm::processCollision(a, b, info, &facing);
            out->setPersistentManifold(_manifold);
        }
        // Bullet leaves this to the algorithm that owns the manifold.
        if (_ownManifold) out->refreshContactPoints();
    }

    void getAllContactManifolds(btManifoldArray& manifolds) override {
        if (_ownManifold) manifolds.push_back(_manifold);
    }

private:
    CapsuleBoxAlgorithm(btPersistentManifold* manifold, bool own, const btCollisionAlgorithmConstructionInfo& ci,
                        const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                        btConvexPenetrationDepthSolver* solver, int perturbations, int perturbationThreshold)
        : btConvexConvexAlgorithm(manifold, ci, a, b, solver, perturbations, perturbationThreshold),
          _manifold(manifold), _ownManifold(own) {}

    btPersistentManifold* _manifold;
    bool _ownManifold;
};

struct CapsuleBoxCreateFunc final : btConvexConvexAlgorithm::CreateFunc {
    using btConvexConvexAlgorithm::CreateFunc::CreateFunc;
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                   const btCollisionObjectWrapper* a,
                                                   const btCollisionObjectWrapper* b) override {
        void* memory = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(CapsuleBoxAlgorithm));
        return new (memory) CapsuleBoxAlgorithm(ci.m_manifold, ci, a, b, m_pdSolver, m_numPerturbationIterations,
                                                m_minimumPointsPerturbationThreshold);
    }
};

}  // namespace

std::unique_ptr<btCollisionAlgorithmCreateFunc> UseCapsuleBoxContacts(btCollisionDispatcher& dispatcher,
                                                                      btDefaultCollisionConfiguration& config) {
    // Bullet's convex algorithm, with the penetration solver and settings the configuration gave it.
    auto* bullet = dynamic_cast<btConvexConvexAlgorithm::CreateFunc*>(
        config.getCollisionAlgorithmCreateFunc(CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE));
    if (!bullet) return nullptr;
    // The dispatcher's pool holds algorithms up to its largest one's size.
    if (sizeof(CapsuleBoxAlgorithm) > static_cast<size_t>(config.getCollisionAlgorithmPool()->getElementSize()))
        return nullptr;
    auto ours = std::make_unique<CapsuleBoxCreateFunc>(bullet->m_pdSolver);
    ours->m_numPerturbationIterations = bullet->m_numPerturbationIterations;
    ours->m_minimumPointsPerturbationThreshold = bullet->m_minimumPointsPerturbationThreshold;
    for (auto [first, second] : {std::pair{CAPSULE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE},
                                 std::pair{BOX_SHAPE_PROXYTYPE, CAPSULE_SHAPE_PROXYTYPE}}) {
        dispatcher.registerCollisionCreateFunc(first, second, ours.get());
        // Contact tests (the continuous sweep's look at where a step ends, lifting a ragdoll out).
        dispatcher.registerClosestPointsCreateFunc(first, second, ours.get());
    }
    return ours;
}

}  // namespace salto::detail
