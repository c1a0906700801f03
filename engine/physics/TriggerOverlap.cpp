// Pairs with a trigger in them need to know only whether the two shapes overlap: nothing pushes
// them apart, and a trigger's begin reports the other collider, not contact points. Bullet's own
// algorithms build a full manifold for them every step anyway, and a trigger resting in a floor
// (a foot or knee on the start deck through a whole wind-up) clips box faces or runs the
// penetration-depth solver each step. For two convex shapes one GJK distance query between their
// cores answers the question.
//
// The manifold keeps Bullet's meaning for the contact layer: it holds one point while the shapes are
// within the manifold's contact-breaking threshold, with a negative distance once they overlap, and
// none once they are further apart. A pair therefore begins when the shapes first overlap and lasts
// while they stay within the threshold, as it did with Bullet's points. The manifold is made when the
// pair is first processed and released with the pair, as Bullet's algorithms do, so the solid
// manifolds keep their order in the dispatcher and the solver sees exactly what it saw before.
#include <BulletCollision/CollisionDispatch/btConvexConvexAlgorithm.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <algorithm>
#include <new>
#include <typeinfo>

#include "engine/physics/PhysicsInternal.h"

namespace salto::detail {

namespace {

// How far apart two shapes are: negative once they overlap (then only the sign is exact: a trigger
// needs no depth). The points and the normal (from b towards a) are indicative only.
struct Separation {
    btScalar distance = 0;
    btVector3 onA{0, 0, 0}, onB{0, 0, 0}, normalOnB{0, 1, 0};
};

btVector3 Direction(const btVector3& v) { return v.length2() < SIMD_EPSILON ? btVector3(0, 1, 0) : v.normalized(); }

btVector3 Clamped(const btVector3& p, const btVector3& half) {
    return btVector3(btClamped(p.x(), -half.x(), half.x()), btClamped(p.y(), -half.y(), half.y()),
                     btClamped(p.z(), -half.z(), half.z()));
}

// A segment (in the box's frame) against a box centred at the origin: the segment's point nearest
// the box and its square distance. Along the segment the square distance is a sum of squares of
// how far each coordinate lies outside the box; between the points where a coordinate crosses a
// face that is one quadratic, so its least value is at an end of such a piece or where the
// quadratic's slope is zero.
btScalar SegmentToBox(const btVector3& p0, const btVector3& p1, const btVector3& half, btVector3& nearest) {
    const btVector3 d = p1 - p0;
    auto squared = [&](btScalar t) {
        const btVector3 p = p0 + d * t;
        return (p - Clamped(p, half)).length2();
    };
    btScalar cuts[8];
    int n = 0;
    cuts[n++] = 0;
    for (int i = 0; i < 3; ++i) {
        if (btFabs(d[i]) < SIMD_EPSILON) continue;
        for (btScalar face : {-half[i], half[i]}) {
            const btScalar t = (face - p0[i]) / d[i];
            if (t > 0 && t < 1) cuts[n++] = t;
        }
    }
    cuts[n++] = 1;
    for (int k = 1; k < n; ++k)  // at most eight: sorted in place
        for (int m = k; m > 0 && cuts[m] < cuts[m - 1]; --m) std::swap(cuts[m], cuts[m - 1]);
    btScalar best = 0, bestSquared = squared(0);
    auto consider = [&](btScalar t) {
        const btScalar f = squared(t);
        if (f < bestSquared) {
            bestSquared = f;
            best = t;
        }
    };
    for (int k = 0; k + 1 < n; ++k) {
        const btScalar lo = cuts[k], hi = cuts[k + 1];
        consider(hi);
        // The coordinates outside the box inside this piece, each as excess = base + slope * t.
        const btVector3 mid = p0 + d * ((lo + hi) * btScalar(0.5));
        btScalar num = 0, den = 0;
        for (int i = 0; i < 3; ++i) {
            if (btFabs(mid[i]) <= half[i]) continue;
            const btScalar sign = mid[i] > 0 ? 1 : -1;
            const btScalar base = sign * p0[i] - half[i], slope = sign * d[i];
            num -= base * slope;
            den += slope * slope;
        }
        if (den > 0) consider(btClamped(num / den, lo, hi));
    }
    nearest = p0 + d * best;
    return bestSquared;
}

// A sphere or capsule (the radius around a segment) against a box.
Separation RoundedToBox(const btVector3& p0, const btVector3& p1, btScalar radius, const btTransform& box,
                        const btVector3& half) {
    Separation s;
    const btVector3 a = box.invXform(p0), b = box.invXform(p1);
    btVector3 nearest;
    const btScalar squared = SegmentToBox(a, b, half, nearest);
    const btVector3 onBox = Clamped(nearest, half);
    if (squared > 0) {
        const btScalar d = btSqrt(squared);
        s.distance = d - radius;
        s.normalOnB = box.getBasis() * ((nearest - onBox) / d);
    } else {
        s.distance = -radius;  // the core is inside the box: deeper than the radius
        s.normalOnB = Direction(box.getBasis() * nearest);
    }
    s.onB = box * onBox;
    s.onA = box * nearest - s.normalOnB * radius;
    return s;
}

// Two boxes by their separating axes: the faces of each and the cross products of their edges. The
// largest separation along an axis is exact for overlap; apart, it is at most the true distance.
Separation BoxToBox(const btTransform& ta, const btVector3& ha, const btTransform& tb, const btVector3& hb) {
    const btVector3 a[3] = {ta.getBasis().getColumn(0), ta.getBasis().getColumn(1), ta.getBasis().getColumn(2)};
    const btVector3 b[3] = {tb.getBasis().getColumn(0), tb.getBasis().getColumn(1), tb.getBasis().getColumn(2)};
    const btVector3 offset = tb.getOrigin() - ta.getOrigin();
    btScalar largest = -BT_LARGE_FLOAT;
    auto along = [&](const btVector3& axis) {
        const btScalar length2 = axis.length2();
        if (length2 < btScalar(1e-12)) return;  // parallel edges: the face axes cover them
        const btVector3 n = axis / btSqrt(length2);
        const btScalar ra = ha[0] * btFabs(a[0].dot(n)) + ha[1] * btFabs(a[1].dot(n)) + ha[2] * btFabs(a[2].dot(n));
        const btScalar rb = hb[0] * btFabs(b[0].dot(n)) + hb[1] * btFabs(b[1].dot(n)) + hb[2] * btFabs(b[2].dot(n));
        largest = std::max(largest, btFabs(offset.dot(n)) - ra - rb);
    };
    for (int i = 0; i < 3; ++i) {
        along(a[i]);
        along(b[i]);
    }
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) along(a[i].cross(b[j]));
    Separation s;
    s.distance = largest;
    s.normalOnB = Direction(-offset);
    s.onA = s.onB = (ta.getOrigin() + tb.getOrigin()) * btScalar(0.5);
    return s;
}

// The shape as a segment with a radius around it, if it is a sphere or a capsule.
bool AsRounded(const btConvexShape& shape, const btTransform& t, btVector3& p0, btVector3& p1, btScalar& radius) {
    if (shape.getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
        p0 = p1 = t.getOrigin();
        radius = static_cast<const btSphereShape&>(shape).getRadius();
        return true;
    }
    if (shape.getShapeType() == CAPSULE_SHAPE_PROXYTYPE) {
        const auto& capsule = static_cast<const btCapsuleShape&>(shape);
        const btVector3 axis = t.getBasis().getColumn(capsule.getUpAxis()) * capsule.getHalfHeight();
        p0 = t.getOrigin() - axis;
        p1 = t.getOrigin() + axis;
        radius = capsule.getRadius();
        return true;
    }
    return false;
}

// Boxes, spheres and capsules against boxes, in closed form; false for any other pair.
bool Measured(const btConvexShape& sa, const btTransform& ta, const btConvexShape& sb, const btTransform& tb,
              Separation& out) {
    const bool boxA = sa.getShapeType() == BOX_SHAPE_PROXYTYPE, boxB = sb.getShapeType() == BOX_SHAPE_PROXYTYPE;
    btVector3 p0, p1;
    btScalar radius;
    if (boxA && boxB) {
        out = BoxToBox(ta, static_cast<const btBoxShape&>(sa).getHalfExtentsWithMargin(), tb,
                       static_cast<const btBoxShape&>(sb).getHalfExtentsWithMargin());
        return true;
    }
    if (boxB && AsRounded(sa, ta, p0, p1, radius)) {
        out = RoundedToBox(p0, p1, radius, tb, static_cast<const btBoxShape&>(sb).getHalfExtentsWithMargin());
        return true;
    }
    if (boxA && AsRounded(sb, tb, p0, p1, radius)) {
        Separation flipped = RoundedToBox(p0, p1, radius, ta, static_cast<const btBoxShape&>(sa).getHalfExtentsWithMargin());
        out.distance = flipped.distance;
        out.onA = flipped.onB;
        out.onB = flipped.onA;
        out.normalOnB = -flipped.normalOnB;
        return true;
    }
    return false;
}

// Any other two convex shapes: a GJK distance query between their cores (the shapes without their
// margins), which needs no penetration depth. False when the query degenerates.
bool ByGjk(const btConvexShape& sa, const btTransform& ta, const btConvexShape& sb, const btTransform& tb,
           Separation& out) {
    const btScalar marginA = sa.getMargin(), marginB = sb.getMargin();
    btVector3 guess = tb.getOrigin() - ta.getOrigin();
    if (guess.length2() < SIMD_EPSILON) guess = btVector3(1, 0, 0);
    btGjkEpaSolver2::sResults result;
    if (btGjkEpaSolver2::Distance(&sa, ta, &sb, tb, guess, result)) {
        out.normalOnB = Direction(ta.getBasis() * result.normal);
        out.distance = result.distance - marginA - marginB;
        out.onA = result.witnesses[0] - out.normalOnB * marginA;
        out.onB = result.witnesses[1] + out.normalOnB * marginB;
        return true;
    }
    if (result.status != btGjkEpaSolver2::sResults::Penetrating) return false;
    // The cores overlap, so the shapes overlap by at least both margins.
    out.normalOnB = Direction(ta.getOrigin() - tb.getOrigin());
    out.distance = std::min(-(marginA + marginB), -SIMD_EPSILON);
    out.onA = out.onB = (ta.getOrigin() + tb.getOrigin()) * btScalar(0.5);
    return true;
}

class TriggerOverlapAlgorithm final : public btCollisionAlgorithm {
public:
    TriggerOverlapAlgorithm(const btCollisionAlgorithmConstructionInfo& info, const btCollisionObject* a,
                            const btCollisionObject* b)
        : btCollisionAlgorithm(info), _manifold(m_dispatcher->getNewManifold(a, b)) {}

    ~TriggerOverlapAlgorithm() override {
        if (_manifold) m_dispatcher->releaseManifold(_manifold);
    }

    void processCollision(const btCollisionObjectWrapper* wa, const btCollisionObjectWrapper* wb,
                          const btDispatcherInfo&, btManifoldResult*) override {
        Measure(*wa->getCollisionObject(), *wb->getCollisionObject());
    }

    btScalar calculateTimeOfImpact(btCollisionObject*, btCollisionObject*, const btDispatcherInfo&,
                                   btManifoldResult*) override {
        return 1;
    }

    void getAllContactManifolds(btManifoldArray& out) override {
        if (_manifold) out.push_back(_manifold);
    }

private:
    void Measure(const btCollisionObject& a, const btCollisionObject& b) {
        const auto* sa = static_cast<const btConvexShape*>(a.getCollisionShape());
        const auto* sb = static_cast<const btConvexShape*>(b.getCollisionShape());
        const btTransform& ta = a.getWorldTransform();
        const btTransform& tb = b.getWorldTransform();
        Separation sep;
        if (!Measured(*sa, ta, *sb, tb, sep) && !ByGjk(*sa, ta, *sb, tb, sep)) return;  // the last answer stands

        _manifold->clearManifold();
        if (sep.distance >= _manifold->getContactBreakingThreshold()) return;
        btManifoldPoint point(ta.invXform(sep.onA), tb.invXform(sep.onB), sep.normalOnB, sep.distance);
        point.m_positionWorldOnA = sep.onA;
        point.m_positionWorldOnB = sep.onB;
        point.m_partId0 = point.m_partId1 = point.m_index0 = point.m_index1 = -1;  // whole shapes, no children
        _manifold->addManifoldPoint(point);
    }

    btPersistentManifold* _manifold;
};

static_assert(sizeof(TriggerOverlapAlgorithm) <= sizeof(btConvexConvexAlgorithm),
              "the dispatcher's algorithm pool is sized for Bullet's own algorithms");

bool IsConvexTriggerPair(const btCollisionObject& a, const btCollisionObject& b) {
    if (a.hasContactResponse() && b.hasContactResponse()) return false;
    return a.getCollisionShape()->isConvex() && b.getCollisionShape()->isConvex();
}

}  // namespace

void TriggerAwareNearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    auto* a = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* b = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    // A pair that already has one of Bullet's algorithms keeps it.
    const bool ours = pair.m_algorithm && typeid(*pair.m_algorithm) == typeid(TriggerOverlapAlgorithm);
    const bool triggerPair = IsConvexTriggerPair(*a, *b);
    if (ours && !triggerPair) {
        // A shape changed under the pair: Bullet's algorithm for the new shapes takes over.
        pair.m_algorithm->~btCollisionAlgorithm();
        dispatcher.freeCollisionAlgorithm(pair.m_algorithm);
        pair.m_algorithm = nullptr;
    }
    if (info.m_dispatchFunc != btDispatcherInfo::DISPATCH_DISCRETE || (pair.m_algorithm && !ours) || !triggerPair) {
        btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
        return;
    }
    if (!dispatcher.needsCollision(a, b)) return;
    if (!pair.m_algorithm) {
        btCollisionAlgorithmConstructionInfo construction(&dispatcher, 0);
        void* memory = dispatcher.allocateCollisionAlgorithm(sizeof(TriggerOverlapAlgorithm));
        pair.m_algorithm = new (memory) TriggerOverlapAlgorithm(construction, a, b);
    }
    btCollisionObjectWrapper wa(nullptr, a->getCollisionShape(), a, a->getWorldTransform(), -1, -1);
    btCollisionObjectWrapper wb(nullptr, b->getCollisionShape(), b, b->getWorldTransform(), -1, -1);
    pair.m_algorithm->processCollision(&wa, &wb, info, nullptr);
}

}  // namespace salto::detail
