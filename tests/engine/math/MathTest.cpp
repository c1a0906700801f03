#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/math/Math.h"

using namespace salto;

namespace {
void ExpectVec(const Vector3& a, const Vector3& b, float tol = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}
}  // namespace

TEST(MathEuler, KnownRotationsMoveAxesAsExpected) {
    struct Case {
        Vector3 euler;
        Vector3 input;
        Vector3 expected;
    } cases[] = {
        {{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},    // yaw turns forward to the right
        {{90, 0, 0}, {0, 0, 1}, {0, -1, 0}},   // pitch turns forward down
        {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},    // roll turns right to up
        // z first, then x: right -> up (z) -> forward (x 90 turns up into +z)
        {{90, 0, 90}, {1, 0, 0}, {0, 0, 1}},
        // x then y: forward -> down (x) ; y leaves down alone
        {{90, 90, 0}, {0, 0, 1}, {0, -1, 0}},
    };
    for (const auto& c : cases) ExpectVec(math::Euler(c.euler) * c.input, c.expected);
}

TEST(MathEuler, ReadBackInZeroTo360AndRoundTrips) {
    const Vector3 angles[] = {{10, 20, 30}, {-10, -20, -30}, {80, 270, 359}, {0, 0, 0}, {45, 180, 90}, {300, 10, 200}};
    for (const auto& e : angles) {
        Quaternion q = math::Euler(e);
        Vector3 back = math::ToEuler(q);
        for (int i = 0; i < 3; ++i) {
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
        // Same rotation (Euler triples are not unique, rotations are).
        EXPECT_LT(math::Angle(q, math::Euler(back)), 0.01f) << e.x << " " << e.y << " " << e.z;
    }
    ExpectVec(math::ToEuler(math::Euler({-10, -20, -30})), {350, 340, 330});
}

TEST(MathEuler, GimbalLockStillRoundTrips) {
    for (float x : {90.0f, -90.0f}) {
        Quaternion q = math::Euler({x, 30, 40});
        EXPECT_LT(math::Angle(q, math::Euler(math::ToEuler(q))), 0.05f);
    }
}

TEST(MathVectors, EqualityUsesSquaredDistance) {
    EXPECT_TRUE(math::Equal({1, 2, 3}, {1, 2, 3.000001f}));
    EXPECT_FALSE(math::Equal({1, 2, 3}, {1, 2, 3.0001f}));
}

TEST(MathRotation, NlerpTakesShortestPathAndStaysUnit) {
    Quaternion a = math::Euler({0, 10, 0});
    Quaternion b = -math::Euler({0, 30, 0});  // same rotation, opposite hemisphere
    Quaternion m = math::Nlerp(a, b, 0.5f);
    EXPECT_NEAR(glm::length(m), 1.0f, 1e-5f);
    EXPECT_LT(math::Angle(m, math::Euler({0, 20, 0})), 0.1f);
}

TEST(TransformMath, RotateAroundWorldPointAndLocalRotate) {
    Runtime rt;
    Object* o = rt.CreateObject("o");
    o->transform().SetPosition({2, 0, 0});
    o->transform().RotateAround({0, 0, 0}, {0, 0, 1}, 90);
    ExpectVec(o->transform().position(), {0, 2, 0});
    ExpectVec(o->transform().up(), {-1, 0, 0});
    ExpectVec(o->transform().right(), {0, 1, 0});

    Object* p = rt.CreateObject("p");
    p->transform().SetEulerAngles({0, 90, 0});
    p->transform().Rotate({1, 0, 0}, 90);  // local x is world -z after the yaw
    ExpectVec(p->transform().forward(), {0, -1, 0});
}

// Placing a child in world space reads its parent's inverse, which is kept between placements: it
// must follow every change above the child, from the parent itself or from further up.
TEST(TransformMath, WorldPlacementFollowsEveryMoveAbove) {
    Runtime rt;
    Object* top = rt.CreateObject("top");
    Object* parent = rt.CreateObject("parent", top);
    Object* child = rt.CreateObject("child", parent);
    parent->transform().SetLocalPosition({1, 0, 0});
    const Vector3 target(4, 5, 6);
    struct Move {
        const char* what;
        std::function<void()> apply;
    } moves[] = {
        {"nothing moved", [] {}},
        {"the parent moved", [&] { parent->transform().SetLocalPosition({0, 2, 0}); }},
        {"the parent turned", [&] { parent->transform().SetLocalRotation(math::Euler({0, 90, 0})); }},
        {"the parent scaled", [&] { parent->transform().SetLocalScale({2, 2, 2}); }},
        {"the top moved", [&] { top->transform().SetPosition({-3, 0, 1}); }},
        {"the top turned", [&] { top->transform().SetRotation(math::Euler({30, 0, 0})); }},
        {"the parent re-parented", [&] { parent->transform().SetParent(nullptr, false); }},
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(m.what);
        m.apply();
        child->transform().SetPosition(target);
        ExpectVec(child->transform().position(), target);
        ExpectVec(parent->transform().InverseTransformPoint(target), child->transform().localPosition());
    }
}

TEST(TransformMath, ReparentKeepsWorldPose) {
    Runtime rt;
    Object* parent = rt.CreateObject("parent");
    parent->transform().SetPosition({1, 2, 3});
    parent->transform().SetEulerAngles({0, 90, 0});
    parent->transform().SetLocalScale({2, 2, 2});
    Object* child = rt.CreateObject("child");
    child->transform().SetPosition({5, 0, 0});
    child->transform().SetEulerAngles({0, 0, 45});
    Quaternion before = child->transform().rotation();
    child->transform().SetParent(&parent->transform(), true);
    ExpectVec(child->transform().position(), {5, 0, 0});
    EXPECT_LT(math::Angle(child->transform().rotation(), before), 0.01f);
    parent->transform().SetPosition({1, 3, 3});
    ExpectVec(child->transform().position(), {5, 1, 0});
    // Without keeping the world pose the local pose is kept.
    Object* other = rt.CreateObject("other");
    other->transform().SetLocalPosition({1, 0, 0});
    other->transform().SetParent(&parent->transform(), false);
    ExpectVec(other->transform().localPosition(), {1, 0, 0});
    EXPECT_EQ(rt.rootObjects().size(), 1u);
}
