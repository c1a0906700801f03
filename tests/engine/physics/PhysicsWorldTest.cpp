// The world as a whole: determinism, time scale, joints, content, bounds, steady-state allocation.
#include "PhysicsFixture.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/SceneLoader.h"
#include "engine/physics/PhysicsSettings.h"
#include "support/AllocationCounter.h"

using namespace salto;
using namespace salto::test;

namespace {

using PhysicsWorldTest = PhysicsFixture;

// Five seconds of a little of everything; returns every body's pose, float for float.
std::vector<float> RunScenario() {
    Runtime rt;
    rt.AddSystem<PhysicsWorld>();
    Object* floor = rt.CreateObject("Floor");
    floor->transform().SetPosition(Vector3(0, -0.5f, 0));
    floor->AddComponent<BoxCollider>()->SetSize(Vector3(40, 1, 40));
    std::vector<Object*> bodies;
    for (int i = 0; i < 4; ++i) {  // a slightly crooked stack
        Object* o = rt.CreateObject("Stack");
        o->transform().SetPosition(Vector3(0.07f * i, 0.5f + 1.05f * i, 0.03f * i));
        o->AddComponent<Rigidbody>();
        o->AddComponent<BoxCollider>();
        bodies.push_back(o);
    }
    Object* ball = rt.CreateObject("Ball");
    ball->transform().SetPosition(Vector3(-6, 3, 0));
    ball->AddComponent<Rigidbody>()->SetVelocity(Vector3(4, 0, 0.5f));
    ball->AddComponent<SphereCollider>()->SetRadius(0.4f);
    bodies.push_back(ball);
    Object* figure = rt.CreateObject("Figure");  // a compound with a trigger leg switched solid later
    figure->transform().SetPosition(Vector3(5, 2, 0));
    figure->transform().SetEulerAngles(Vector3(10, 20, 30));
    auto* figureBody = figure->AddComponent<Rigidbody>();
    figureBody->SetAngularVelocity(Vector3(1, 2, 3));
    figure->AddComponent<CapsuleCollider>()->SetHeight(1.5f);
    Object* leg = rt.CreateObject("Leg", figure);
    leg->transform().SetLocalPosition(Vector3(0.3f, -0.9f, 0));
    auto* legCollider = leg->AddComponent<BoxCollider>();
    legCollider->SetSize(Vector3(0.2f, 0.8f, 0.2f));
    legCollider->SetIsTrigger(true);
    bodies.push_back(figure);
    Rigidbody* previous = nullptr;  // a chain hanging from a fixed point
    for (int i = 0; i < 3; ++i) {
        Object* link = rt.CreateObject("Link");
        link->transform().SetPosition(Vector3(-3 + 0.6f * i, 4, 2));
        auto* rb = link->AddComponent<Rigidbody>();
        link->AddComponent<CapsuleCollider>()->SetDirection(0);
        auto* joint = link->AddComponent<ConeTwistJoint>();
        joint->SetAnchor(Vector3(-0.3f, 0, 0));
        joint->SetConnectedBody(previous);
        previous = rb;
        bodies.push_back(link);
    }
    for (int f = 0; f < 300; ++f) {
        if (f == 100) legCollider->SetIsTrigger(false);
        rt.Frame(1.0 / 60.0);
    }
    std::vector<float> out;
    for (Object* o : bodies) {
        Vector3 p = o->transform().position();
        Quaternion q = o->transform().rotation();
        out.insert(out.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z});
    }
    return out;
}

TEST(PhysicsDeterminismTest, SameScenarioTwiceGivesIdenticalPoses) {
    std::vector<float> a = RunScenario();
    std::vector<float> b = RunScenario();
    ASSERT_EQ(a.size(), b.size());
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0);
    // And it is not identical because nothing moved: the ball rolled off.
    EXPECT_GT(a[4 * 7 + 0], -5.0f);
}

TEST_F(PhysicsWorldTest, NoStepAtTimeScaleZero) {
    Object* box = Make("Box", Vector3(0, 5, 0));
    Body(box);
    AddBox(box, Vector3(1));
    Time::SetTimeScale(0);
    for (int i = 0; i < 30; ++i) runtime->Frame(1.0 / 60.0);
    EXPECT_EQ(world->stepCount(), 0u);
    EXPECT_EQ(box->transform().position(), Vector3(0, 5, 0));
    // Slow motion stretches the steps out; the step itself stays 0.02 s.
    Time::SetTimeScale(0.5f);
    for (int i = 0; i < 60; ++i) runtime->Frame(1.0 / 60.0);
    EXPECT_EQ(world->stepCount(), 25u);
    EXPECT_LT(box->transform().position().y, 5.0f);
}

TEST_F(PhysicsWorldTest, HingeStaysWithinItsLimits) {
    struct Case {
        bool useLimits;
    } cases[] = {{true}, {false}};
    for (const Case& c : cases) {
        Object* o = Make("Door", Vector3(0, 0, 0));
        Rigidbody* rb = Body(o, 1, false);
        AddBox(o, Vector3(1, 0.2f, 0.2f), Vector3(0.5f, 0, 0));
        auto* hinge = o->AddComponent<HingeJoint>();
        hinge->SetAxis(Vector3(0, 0, 1));
        hinge->SetUseLimits(c.useLimits);
        hinge->SetLimits(JointLimits{-30, 30});
        Steps(1);
        rb->SetAngularVelocity(Vector3(0, 0, 6));
        float maxAngle = 0;
        for (int i = 0; i < 100; ++i) {
            Steps(1);
            maxAngle = std::max(maxAngle, std::fabs(hinge->angle()));
        }
        if (c.useLimits)
            EXPECT_LT(maxAngle, 33.0f);
        else
            EXPECT_GT(maxAngle, 60.0f);
        // The pivot holds: the end at the anchor stays at the origin.
        ExpectNear(o->transform().TransformPoint(Vector3(0)), Vector3(0), 0.02f);
        runtime->Destroy(o);
        Steps(1);
    }
}

TEST_F(PhysicsWorldTest, ConeTwistLimitsEachSwingAxis) {
    // A rod hanging from a fixed point, pushed about each swing axis in turn: the first span limits
    // turning about the swing axis (x), the second about the third axis (z).
    struct Case {
        Vector3 spin;
        float limit;
    } cases[] = {{Vector3(8, 0, 0), 20}, {Vector3(0, 0, 8), 50}};
    for (const Case& c : cases) {
        Object* o = Make("Rod", Vector3(0, 0, 0));
        Rigidbody* rb = Body(o, 1, false);
        auto* capsule = o->AddComponent<CapsuleCollider>();
        capsule->SetRadius(0.05f);
        capsule->SetHeight(1);
        capsule->SetCenter(Vector3(0, -0.5f, 0));
        auto* joint = o->AddComponent<ConeTwistJoint>();
        joint->SetAxis(Vector3(0, -1, 0));
        joint->SetSwingAxis(Vector3(1, 0, 0));
        joint->SetLimits(20, 50, 10);
        Steps(1);
        rb->SetAngularVelocity(c.spin);
        float maxSwing = 0;
        for (int i = 0; i < 100; ++i) {
            Steps(1);
            maxSwing = std::max(maxSwing, math::Angle(o->transform().up(), Vector3(0, 1, 0)));
        }
        EXPECT_LT(maxSwing, c.limit + 4) << c.limit;
        EXPECT_GT(maxSwing, c.limit - 6) << c.limit;
        runtime->Destroy(o);
        Steps(1);
    }
}

TEST_F(PhysicsWorldTest, JointedBodiesDoNotCollide) {
    for (bool jointed : {true, false}) {
        Object* a = Make("A", Vector3(0, 0, 0));
        Rigidbody* ra = Body(a, 1, false);
        AddBox(a, Vector3(1));
        Object* b = Make("B", Vector3(0.5f, 0, 0));
        Body(b, 1, false);
        AddBox(b, Vector3(1));
        auto* log = a->AddComponent<ContactRecorder>();
        if (jointed) {
            auto* j = b->AddComponent<ConeTwistJoint>();
            j->SetConnectedBody(ra);
            j->SetAnchor(Vector3(-0.25f, 0, 0));
        }
        Simulate(1);
        float gap = b->transform().position().x - a->transform().position().x;
        if (jointed) {
            EXPECT_EQ(log->collisions(), 0);
            EXPECT_NEAR(gap, 0.5f, 0.01f);
        } else {
            EXPECT_EQ(log->collisions(), 1);
            EXPECT_GT(gap, 0.9f);
        }
        runtime->Destroy(a);
        runtime->Destroy(b);
        Steps(1);
    }
}

TEST_F(PhysicsWorldTest, RagdollHiddenAndShownKeepsItsJoints) {
    Floor(-5);
    Object* root = Make("Ragdoll", Vector3(0, 0, 0));
    std::vector<Object*> links;
    Rigidbody* previous = nullptr;
    for (int i = 0; i < 3; ++i) {
        Object* link = Make("Link", Vector3(0, -0.6f * i, 0), root);
        auto* rb = Body(link, 1);
        rb->SetIsKinematic(true);  // as while the ragdoll is not in use
        link->AddComponent<CapsuleCollider>()->SetHeight(0.6f);
        link->GetComponent<CapsuleCollider>()->SetRadius(0.1f);
        if (previous) {
            auto* j = link->AddComponent<ConeTwistJoint>();
            j->SetConnectedBody(previous);
            j->SetAnchor(Vector3(0, 0.3f, 0));
            j->SetAxis(Vector3(0, 1, 0));
            j->SetSwingAxis(Vector3(1, 0, 0));
        }
        previous = rb;
        links.push_back(link);
    }
    Steps(2);
    root->SetActive(false);
    Steps(2);
    root->SetActive(true);
    for (Object* l : links) {
        l->GetComponent<Rigidbody>()->SetIsKinematic(false);
        l->GetComponent<Rigidbody>()->SetVelocity(Vector3(2, 0, 0));
    }
    Simulate(3);
    for (int i = 1; i < 3; ++i) {
        Vector3 top = links[i]->transform().TransformPoint(Vector3(0, 0.3f, 0));
        Vector3 bottomOfPrevious = links[i - 1]->transform().TransformPoint(Vector3(0, -0.3f, 0));
        EXPECT_LT(glm::distance(top, bottomOfPrevious), 0.05f) << "link " << i;
    }
    EXPECT_LT(links[0]->transform().position().y, -4.0f);  // fell to the floor
}

TEST_F(PhysicsWorldTest, BoundsAreTheWorldBoxOfTheShape) {
    Object* o = Make("O", Vector3(1, 2, 3));
    o->transform().SetLocalScale(Vector3(2, 1, 1));
    auto* box = AddBox(o, Vector3(1, 2, 3), Vector3(0.5f, 0, 0));
    auto* sphere = o->AddComponent<SphereCollider>();
    sphere->SetRadius(0.5f);
    auto* capsule = o->AddComponent<CapsuleCollider>();
    capsule->SetRadius(0.25f);
    capsule->SetHeight(2);
    capsule->SetDirection(1);
    struct Case {
        Collider* collider;
        Vector3 rotation;
        Vector3 center, extents;
    } cases[] = {
        {box, Vector3(0), Vector3(2, 2, 3), Vector3(1, 1, 1.5f)},
        {box, Vector3(0, 90, 0), Vector3(1, 2, 2), Vector3(1.5f, 1, 1)},
        {sphere, Vector3(0), Vector3(1, 2, 3), Vector3(1)},             // radius times the largest scale
        {capsule, Vector3(0), Vector3(1, 2, 3), Vector3(0.5f, 1, 0.5f)},  // radius scaled by 2 across
        {capsule, Vector3(0, 0, 90), Vector3(1, 2, 3), Vector3(1, 0.5f, 0.5f)},
    };
    for (const Case& c : cases) {
        o->transform().SetEulerAngles(c.rotation);
        Bounds b = c.collider->bounds();
        ExpectNear(b.center, c.center, 1e-5f, "center");
        ExpectNear(b.extents, c.extents, 1e-5f, "extents");
        ExpectNear(b.max(), c.center + c.extents, 1e-5f, "max");
    }
}

TEST_F(PhysicsWorldTest, SteadyStateStepsAllocateNothing) {
    Floor(0);
    Object* body = Make("Body", Vector3(0, 1, 0));
    Body(body);
    for (int i = 0; i < 6; ++i) AddBox(Make("Part", Vector3(0.3f * i - 0.8f, -0.3f, 0), body), Vector3(0.25f));
    auto* log = body->AddComponent<ContactRecorder>();
    log->entries.reserve(64);
    for (int i = 0; i < 20; ++i) AddBox(Make("Static", Vector3(3.0f * i - 30, 0.5f, 5)), Vector3(1));
    Simulate(2);  // landed and resting: pairs, manifolds and scratch buffers exist
    AllocationCounter counter;
    Steps(50);
    EXPECT_EQ(counter.count(), 0u);
}

// A hand-sized box (6 cm thick) thrown flat at a floor at the speed of a high fall: how deep its
// lowest face gets below the floor's top over the impact, and whether a step slowed it before the hit.
struct FastDrop {
    float deepest = 0;
    int slowed = 0;
};

class ContinuousDetectionTest : public PhysicsFixture {
protected:
    Rigidbody* Hand(CollisionDetectionMode mode, const Vector3& at) {
        Object* hand = Make("Hand", at);
        Rigidbody* rb = Body(hand, 0.3f, false);
        rb->SetCollisionDetectionMode(mode);
        AddBox(hand, Vector3(0.1f, 0.06f, 0.2f));
        return rb;
    }
    FastDrop Drop(CollisionDetectionMode mode, float speed, const Vector3& offset) {
        Object* floor = Floor(0);
        floor->transform().SetPosition(floor->transform().position() + offset);
        // Starts at a height that puts the impact mid-step, where discrete detection sinks deepest.
        Rigidbody* rb = Hand(mode, offset + Vector3(0, 0.03f + speed * Time::FIXED_STEP * 2.5f, 0));
        rb->SetVelocity(Vector3(0, -speed, 0));
        FastDrop out;
        for (int i = 0; i < 8; ++i) {
            Steps(1);
            out.deepest = std::max(out.deepest, offset.y - (rb->position().y - 0.03f));
            out.slowed += world->lastSlowed();
        }
        return out;
    }
};

TEST_F(ContinuousDetectionTest, FastSmallBodyIsSlowedToStopAtTheSurfaceItHits) {
    struct Case {
        const char* what;
        CollisionDetectionMode mode;
        float speed;
        float deepestAtLeast, deepestBelow;
        bool slowed;
    } cases[] = {
        // 0.4 m a step: found well inside.
        {"discrete", CollisionDetectionMode::Discrete, 20, 0.1f, 1.0f, false},
        {"continuous", CollisionDetectionMode::Continuous, 20, 0, PhysicsWorld::CONTINUOUS_ALLOWED_DEPTH + 0.01f, true},
        // Slower than CONTINUOUS_TRAVEL a step: the contact alone keeps it out.
        {"continuous, slow", CollisionDetectionMode::Continuous, 1, 0, 0.02f, false},
    };
    float x = 0;
    for (const Case& c : cases) {
        const FastDrop d = Drop(c.mode, c.speed, Vector3(x += 50, 0, 0));
        EXPECT_GE(d.deepest, c.deepestAtLeast) << c.what;
        EXPECT_LT(d.deepest, c.deepestBelow) << c.what;
        EXPECT_EQ(d.slowed > 0, c.slowed) << c.what;
    }
}

// A fast part grazing the surface it lies on, or flying in the open, goes on unhindered.
TEST_F(ContinuousDetectionTest, FastBodyAlongASurfaceOrInTheOpenIsNotSlowed) {
    Floor(0);
    Rigidbody* sliding = Hand(CollisionDetectionMode::Continuous, Vector3(-15, 0.03f, 0));
    Rigidbody* flying = Hand(CollisionDetectionMode::Continuous, Vector3(-15, 5, 5));
    Steps(5);
    sliding->SetVelocity(Vector3(20, 0, 0));
    flying->SetVelocity(Vector3(20, 0, 0));
    const float slidingFrom = sliding->position().x, flyingFrom = flying->position().x;
    int slowed = 0;
    for (int i = 0; i < 10; ++i) {
        Steps(1);
        slowed += world->lastSlowed();
    }
    EXPECT_EQ(slowed, 0);
    EXPECT_NEAR(flying->position().x - flyingFrom, 20 * 10 * Time::FIXED_STEP, 0.01f);
    // Friction slows the sliding one a little, no more.
    EXPECT_GT(sliding->position().x - slidingFrom, 0.8f * 20 * 10 * Time::FIXED_STEP);
}

// Only what is solid and may touch stops a sweep: a trigger or a layer the matrix keeps apart lets
// the body through as a discrete one would.
TEST_F(ContinuousDetectionTest, TriggersAndSeparatedLayersDoNotStopASweep) {
    AddTriggerAndSeparatedBoxes(Vector3(0, 2, 0), Vector3(10, 2, 0), Vector3(4, 0.2f, 4));
    int slowed = 0;
    for (float x : {0.0f, 10.0f}) {
        Rigidbody* rb = Hand(CollisionDetectionMode::Continuous, Vector3(x, 4, 0));
        rb->SetVelocity(Vector3(0, -30, 0));
        for (int i = 0; i < 8; ++i) {
            Steps(1);
            slowed += world->lastSlowed();
        }
        EXPECT_LT(rb->position().y, 0) << x;
    }
    EXPECT_EQ(slowed, 0);
}

class StaticOverlapTest : public PhysicsFixture {};

// What a body placed by code overlaps, read before any step has moved it: only solid scenery it may
// touch, with the depth and the way out.
TEST_F(StaticOverlapTest, ABodyPlacedByCodeReportsTheSceneryItIsIn) {
    Object* floor = Floor(0);
    AddTriggerAndSeparatedBoxes(Vector3(20, 0, 0), Vector3(30, 0, 0), Vector3(4, 2, 4));
    Object* box = Make("Box", Vector3(0, 5, 0));
    Rigidbody* rb = Body(box, 1, false);
    AddBox(box, Vector3(0.4f, 0.2f, 0.4f));
    Steps(1);
    struct Case {
        const char* where;
        Vector3 at;  // the box's centre; its bottom is 0.1 below
        float separation;  // 0: no overlap
    } cases[] = {
        {"sunk 5 cm into the floor", Vector3(0, 0.05f, 0), -0.05f},
        {"sunk 30 cm", Vector3(0, -0.2f, 0), -0.3f},
        {"just above", Vector3(0, 0.11f, 0), 0},
        {"inside a trigger", Vector3(20, 1.05f, 0), 0},
        {"inside a layer kept apart", Vector3(30, 1.05f, 0), 0},
    };
    std::vector<ContactPoint> overlaps;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        box->transform().SetPosition(c.at);
        rb->StaticOverlaps(overlaps);
        if (c.separation == 0) {
            EXPECT_TRUE(overlaps.empty());
            continue;
        }
        ASSERT_EQ(overlaps.size(), 1u);
        EXPECT_NEAR(overlaps[0].separation, c.separation, 1e-3f);
        EXPECT_GT(overlaps[0].normal.y, 0.99f);
        EXPECT_EQ(overlaps[0].otherCollider, floor->GetComponent<Collider>());
    }
}

// A capsule along x, as the tests below lay limbs down.
CapsuleCollider* AddLimbCapsule(Object* o) {
    auto* c = o->AddComponent<CapsuleCollider>();
    c->SetDirection(0);
    c->SetRadius(0.1f);
    c->SetHeight(0.6f);
    return c;
}

// A location's ground is one long, thin box (1300 x 2 m, its centre hundreds of metres from where
// bodies fall). Capsules lying on it far from its centre, as a ragdoll's limbs do, get every contact
// normal facing up: a normal facing down held a thigh 5 cm deep and made it shake there.
class LongGroundTest : public PhysicsFixture {
protected:
    void SetUp() override {
        Object* ground = Make("Ground", Vector3(150, -1, -5));
        AddBox(ground, Vector3(1300, 2, 110));
    }
    struct Limb {
        Vector3 at;
        Vector3 euler;  // a capsule along x, turned by this
    };
    // Apart from each other along the ground, a little turned and tilted, 3 to 5 cm into it.
    static constexpr Limb LIMBS[] = {
        {{502.6f, 0.07f, 0.3f}, {0, 0, 0.3f}},    {{502.6f, 0.05f, 1.5f}, {0, 40, -0.4f}},
        {{421.4f, 0.06f, -0.5f}, {0, 75, 0.2f}},  {{515.0f, 0.065f, -1.0f}, {0, 120, 0.5f}},
        {{612.3f, 0.07f, 2.0f}, {0, 200, -0.2f}}, {{-180.0f, 0.06f, 0}, {0, 10, 0.4f}},
        {{780.5f, 0.055f, 1.0f}, {0, 300, 0.1f}}, {{300.2f, 0.07f, 0}, {0, 95, -0.3f}},
    };
    Object* Capsule(const Limb& limb, const std::string& name) {
        Object* o = Make(name, limb.at);
        o->transform().SetEulerAngles(limb.euler);
        AddLimbCapsule(o);
        return o;
    }
};

// Set down in the ground, each reports the touch with every point pushing it up, and the step moves
// it up, not further in.
TEST_F(LongGroundTest, ACapsuleSetInTheGroundIsPushedUp) {
    int i = 0;
    for (const Limb& limb : LIMBS) {
        SCOPED_TRACE(i);
        Object* o = Capsule(limb, "Limb" + std::to_string(i++));
        auto* recorder = o->AddComponent<ContactRecorder>();
        Rigidbody* rb = Body(o, 0.8f, false);
        Steps(1);
        ASSERT_EQ(recorder->collisions(), 1);
        EXPECT_GT(recorder->entries[0].normal.y, 0.99f);
        EXPECT_GE(rb->position().y, limb.at.y);
        o->SetActive(false);
    }
}

// A capsule lying still on a box stays still. With one approximate contact point a step, the points
// gathered beside the capsule's axis: a limb left lying on a deck or on the long ground started to roll
// within a second, its spin growing to 2-5 rad/s in four.
TEST_F(PhysicsFixture, ACapsuleLyingOnABoxStaysAtRest) {
    struct Case {
        const char* name;
        Vector3 groundAt, groundSize, capsuleAt;
        Vector3 euler;                       // a capsule along x, turned by this
        float groundTurn = 0;                // degrees about y
        // Which of the pair Bullet takes first: bodies meet in the order made, scenery comes second.
        bool groundMadeFirst = true;
        bool kinematicGround = false;
    };
    const Case cases[] = {
        {"short deck", {0, -1, 0}, {20, 2, 20}, {2, 0.1f, 1}, {0, 0, 0}},
        {"short kinematic deck", {0, -1, 0}, {20, 2, 20}, {2, 0.1f, 1}, {0, 0, 0}, 0, true, true},
        {"short kinematic deck, made after the capsule", {0, -1, 0}, {20, 2, 20}, {2, 0.1f, 1}, {0, 0, 0}, 0, false, true},
        {"short deck, turned", {0, -1, 0}, {20, 2, 20}, {-3, 0.1f, 2}, {0, 70, 0}, 30},
        {"long ground, far from its centre", {150, -1, -5}, {1300, 2, 110}, {-180, 0.1f, 0}, {0, 0, 0}},
        {"long ground, turned", {150, -1, -5}, {1300, 2, 110}, {-180, 0.1f, 3}, {0, 35, 0}},
        {"long ground, other end", {150, -1, -5}, {1300, 2, 110}, {780, 0.1f, -2}, {0, 100, 0}},
    };
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string suffix = std::to_string(i++);
        const auto makeGround = [&] {
            Object* ground = Make("Ground" + suffix, c.groundAt);
            ground->transform().SetEulerAngles(Vector3(0, c.groundTurn, 0));
            AddBox(ground, c.groundSize);
            if (c.kinematicGround) Body(ground)->SetIsKinematic(true);
        };
        if (c.groundMadeFirst) makeGround();
        Object* o = Make("Limb" + suffix, c.capsuleAt);
        o->transform().SetEulerAngles(c.euler);
        AddLimbCapsule(o);
        Rigidbody* rb = Body(o, 0.8f);
        if (!c.groundMadeFirst) {
            Steps(1);  // the body joins the world at a step
            makeGround();
        }
        float spin = 0;
        for (int step = 0; step < 200; ++step) {
            Steps(1);
            spin = std::max(spin, glm::length(rb->angularVelocity()));
        }
        EXPECT_LT(spin, 0.05f);
        EXPECT_LT(glm::length(rb->position() - c.capsuleAt), 0.01f);
        // Each case on its own: the next one's ground lies where this one's did.
        o->SetActive(false);
        runtime->Find("Ground" + suffix)->SetActive(false);
    }
}

class PhysicsContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/salto-physics-XXXXXX";
        dir = mkdtemp(tmpl);
        db = std::make_unique<AssetDatabase>(dir);
        rt.AddSystem<PhysicsWorld>();
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // A new file each time: the asset database caches files by path.
    std::string Load(const std::string& text) {
        lastFile = "scene" + std::to_string(_files++) + ".json";
        std::ofstream(dir + "/" + lastFile) << text;
        return SceneLoader::LoadScene(rt, *db, lastFile);
    }
    std::string lastFile;
    int _files = 0;
    std::string dir;
    std::unique_ptr<AssetDatabase> db;
    Runtime rt;
};

TEST_F(PhysicsContentTest, ScenesAuthorBodiesCollidersAndJoints) {
    ASSERT_EQ(Load(R"({"objects": [
      {"name": "Floor", "layer": 9, "tag": "ObstacleType0", "position": [0, -0.5, 0],
       "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
      {"name": "Upper", "position": [0, 3, 0], "components": [
        {"type": "Rigidbody", "mass": 2, "drag": 0.1, "angularDrag": 0.2, "interpolation": 1, "constraints": 48,
         "isKinematic": true, "centerOfMass": [0, 0.1, 0]},
        {"type": "CapsuleCollider", "radius": 0.2, "height": 1, "direction": 1, "center": [0, 0.1, 0]}]},
      {"name": "Lower", "position": [0, 2, 0], "components": [
        {"type": "Rigidbody"},
        {"type": "SphereCollider", "radius": 0.3, "isTrigger": false},
        {"type": "HingeJoint", "connectedBody": {"ref": "Upper"}, "anchor": [0, 0.5, 0], "axis": [0, 0, 1],
         "useLimits": true, "limits": {"min": -20, "max": 20}},
        {"type": "ConeTwistJoint", "connectedBody": {"ref": "Upper"}, "swingSpan1": 30, "swingSpan2": 20,
         "twistSpan": 10, "enableCollision": true}]}]})"),
              "");
    auto* upper = rt.Find("Upper")->GetComponent<Rigidbody>();
    ASSERT_NE(upper, nullptr);
    EXPECT_FLOAT_EQ(upper->mass(), 2);
    EXPECT_TRUE(upper->isKinematic());
    EXPECT_EQ(upper->interpolation(), RigidbodyInterpolation::Interpolate);
    EXPECT_EQ(upper->constraints(), RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationY);
    ExpectNear(upper->centerOfMass(), Vector3(0, 0.1f, 0), 1e-6f);
    auto* hinge = rt.Find("Lower")->GetComponent<HingeJoint>();
    ASSERT_NE(hinge, nullptr);
    EXPECT_EQ(hinge->connectedBody(), upper);
    EXPECT_FLOAT_EQ(hinge->limits().max, 20);
    auto* cone = rt.Find("Lower")->GetComponent<ConeTwistJoint>();
    ASSERT_NE(cone, nullptr);
    EXPECT_FLOAT_EQ(cone->swingSpan1(), 30);
    EXPECT_TRUE(cone->enableCollision());
    // It runs: the lower body hangs from the kinematic upper one.
    for (int i = 0; i < 120; ++i) rt.Frame(1.0 / 60.0);
    EXPECT_GT(rt.Find("Lower")->transform().position().y, 1.5f);
}

TEST_F(PhysicsContentTest, SettingsObjectSetsTheLayerMatrixAndGravity) {
    ASSERT_EQ(Load(R"({"objects": [{"name": "Physics", "components": [
        {"type": "PhysicsSettings", "ignoreLayerCollisions": [[8, 8], [8, 10]], "gravity": [0, -5, 0]}]}]})"),
              "");
    PhysicsWorld* w = rt.GetSystem<PhysicsWorld>();
    EXPECT_FALSE(w->GetLayerCollision(8, 8));
    EXPECT_FALSE(w->GetLayerCollision(10, 8));
    EXPECT_TRUE(w->GetLayerCollision(8, 9));
    ExpectNear(w->gravity(), Vector3(0, -5, 0), 0);
}

TEST_F(PhysicsContentTest, BadValuesNameTheFileObjectAndField) {
    struct Case {
        const char* component;
        const char* field;
    } cases[] = {
        {R"({"type": "Rigidbody", "mass": -1})", "mass"},
        {R"({"type": "Rigidbody", "interpolation": 2})", "interpolation"},
        {R"({"type": "BoxCollider", "size": [1, -1, 1]})", "size"},
        {R"({"type": "CapsuleCollider", "direction": 3})", "direction"},
        {R"({"type": "HingeJoint", "limits": {"min": 10, "max": -10}})", "max"},
        {R"({"type": "ConeTwistJoint", "twistSpan": 270})", "twistSpan"},
        {R"({"type": "SphereCollider", "radius": "big"})", "radius"},
        {R"({"type": "PhysicsSettings", "ignoreLayerCollisions": [[8, 32]]})", "ignoreLayerCollisions"},
    };
    for (const Case& c : cases) {
        std::string err = Load(std::string(R"({"objects": [{"name": "Broken", "components": [)") + c.component + "]}]}");
        ASSERT_NE(err, "") << c.component;
        EXPECT_NE(err.find(lastFile), std::string::npos) << err;
        EXPECT_NE(err.find("Broken"), std::string::npos) << err;
        EXPECT_NE(err.find(c.field), std::string::npos) << err;
        EXPECT_EQ(rt.Find("Broken"), nullptr);
    }
}

}  // namespace
