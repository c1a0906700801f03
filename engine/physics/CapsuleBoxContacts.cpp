// Capsules against boxes go through Bullet's convex algorithm (GJK, and EPA once the cores overlap),
// which ends by turning a contact normal round whenever it points away from the centre of one shape's
// bounding box as seen from the other's. Against a long, thin box that test is decided by the box's
// length, not by its thickness: for a limb lying on the ground collider (1300 x 2 m) 350 m from its
// centre, a normal tilted a few tenths of a degree from vertical by rounding came out facing up, so
// the contact pulled the limb into the ground while the points beside it pushed it out, and the limb
// shook a few centimetres deep under a body lying still.
//
// Here Bullet's algorithm runs unchanged and only the normal it reports is looked at again, in the
// box's own frame. Where it is close to a face's normal and the capsule's core lies wholly beyond that
// face, it must point from the capsule towards the box; one facing the other way is turned back. The
// depth and the points are Bullet's. Anything less plain (an edge, a core across the face) is left as
// Bullet found it.
#include <BulletCollision/CollisionDispatch/btConvexConvexAlgorithm.h>

#include <cmath>
#include <initializer_list>
#include <memory>
#include <new>
#include <utility>

#include "engine/physics/PhysicsInternal.h"

namespace salto::detail {

namespace {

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
        const auto& capsule = static_cast<const btCapsuleShape&>(*_capsule.getCollisionShape());
        const auto& box = static_cast<const btBoxShape&>(*_box.getCollisionShape());
        const btScalar half = box.getHalfExtentsWithMargin()[axis];
        btVector3 end(0, 0, 0);
        int side = 0;
        for (const btScalar along : {capsule.getHalfHeight(), -capsule.getHalfHeight()}) {
            end[capsule.getUpAxis()] = along;
            const btScalar at = frame.invXform(_capsule.getWorldTransform() * end)[axis];
            const int endSide = at > half ? 1 : at < -half ? -1 : 0;
            if (endSide == 0 || (side != 0 && endSide != side)) return normalOnB;
            side = endSide;
        }
        return local[axis] * side > 0 ? -normalOnB : normalOnB;
    }

    static constexpr btScalar FACE_NORMAL = 0.9f;  // cos 25 degrees

    btManifoldResult& _out;
    const btCollisionObjectWrapper& _box;
    const btCollisionObjectWrapper& _capsule;
    bool _boxIsA;
};

class CapsuleBoxAlgorithm final : public btConvexConvexAlgorithm {
public:
    using btConvexConvexAlgorithm::btConvexConvexAlgorithm;

    void processCollision(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b,
                          const btDispatcherInfo& info, btManifoldResult* out) override {
        const bool boxIsA = a->getCollisionShape()->getShapeType() == BOX_SHAPE_PROXYTYPE;
        BoxFacingResult facing(*out, boxIsA ? *a : *b, boxIsA ? *b : *a, boxIsA);
        btConvexConvexAlgorithm::processCollision(a, b, info, &facing);
        out->setPersistentManifold(facing.getPersistentManifold());
    }
};

// The dispatcher's pool holds Bullet's own algorithms.
static_assert(sizeof(CapsuleBoxAlgorithm) == sizeof(btConvexConvexAlgorithm));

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
