// Collision-begin and trigger-begin: what is reported, to whom, and how often.
#include <algorithm>

#include "PhysicsFixture.h"

using namespace salto;
using namespace salto::test;

namespace {

using PhysicsContactTest = PhysicsFixture;

TEST_F(PhysicsContactTest, DroppedBoxReportsOneBeginPerTouchdown) {
    Object* floor = Floor(0);
    auto* floorLog = floor->AddComponent<ContactRecorder>();
    Object* box = Make("Box", Vector3(0.3f, 3, -0.2f));
    Rigidbody* rb = Body(box, 1);
    BoxCollider* boxCollider = AddBox(box, Vector3(1));
    auto* log = box->AddComponent<ContactRecorder>();

    Simulate(3);  // falls, lands, rests
    ASSERT_EQ(log->collisions(), 1);
    const auto& e = log->entries[0];
    EXPECT_EQ(e.part, boxCollider);
    EXPECT_EQ(e.other, floor->GetComponent<BoxCollider>());
    EXPECT_NEAR(e.point.y, 0.0f, 1e-3f) << "first contact point lies on the floor's top";
    ExpectNear(e.normal, Vector3(0, 1, 0), 1e-3f);
    EXPECT_GE(e.contacts, 1);
    // The floor hears of it too, from its side.
    ASSERT_EQ(floorLog->collisions(), 1);
    EXPECT_EQ(floorLog->entries[0].part, floor->GetComponent<BoxCollider>());
    EXPECT_EQ(floorLog->entries[0].other, boxCollider);
    ExpectNear(floorLog->entries[0].normal, Vector3(0, -1, 0), 1e-3f);
    EXPECT_NEAR(box->transform().position().y, 0.5f, 0.02f);

    // Thrown up, it separates and touches again: exactly one more.
    rb->SetVelocity(Vector3(0, 5, 0));
    Simulate(0.3);
    EXPECT_GT(box->transform().position().y, 1.0f);
    EXPECT_EQ(log->collisions(), 1);
    Simulate(3);
    EXPECT_EQ(log->collisions(), 2);
    EXPECT_EQ(log->triggers(), 0);
}

TEST_F(PhysicsContactTest, CompoundReportsWhichChildTouched) {
    struct Case {
        float footDrop, kneeDrop;  // how far below the body each child hangs
        const char* expected;
    } cases[] = {{0.6f, 0.3f, "LeftFoot"}, {0.3f, 0.6f, "Knee"}};
    for (const Case& c : cases) {
        Runtime rt;
        auto* w = rt.AddSystem<PhysicsWorld>();
        (void)w;
        Object* floor = rt.CreateObject("Floor");
        floor->transform().SetPosition(Vector3(0, -0.5f, 0));
        floor->AddComponent<BoxCollider>()->SetSize(Vector3(40, 1, 40));
        floor->SetLayer(9);
        Object* body = rt.CreateObject("Body");
        body->transform().SetPosition(Vector3(0, 2, 0));
        body->AddComponent<Rigidbody>();
        Object* foot = rt.CreateObject("LeftFoot", body);
        foot->SetTag("Foot");
        foot->transform().SetLocalPosition(Vector3(-0.5f, -c.footDrop, 0));
        foot->AddComponent<BoxCollider>()->SetSize(Vector3(0.2f));
        Object* knee = rt.CreateObject("Knee", body);
        knee->transform().SetLocalPosition(Vector3(0.5f, -c.kneeDrop, 0));
        knee->AddComponent<BoxCollider>()->SetSize(Vector3(0.2f));
        auto* log = body->AddComponent<ContactRecorder>();
        for (int i = 0; i < 100 && log->collisions() == 0; ++i) rt.Frame(Time::FIXED_STEP);
        ASSERT_GE(log->collisions(), 1) << c.expected;
        const Collider* part = log->entries[0].part;
        EXPECT_EQ(part->name(), c.expected);
        EXPECT_EQ(part->CompareTag("Foot"), std::string(c.expected) == "LeftFoot");
        EXPECT_EQ(part->attachedRigidbody(), body->GetComponent<Rigidbody>());
        EXPECT_EQ(log->entries[0].other->layer(), 9);
        EXPECT_EQ(log->entries[0].other->attachedRigidbody(), nullptr);
    }
}

TEST_F(PhysicsContactTest, TriggerChildPassesThroughUntilSwitchedSolid) {
    Object* floor = Floor(0);  // a slab 1 m thick
    Object* body = Make("Body", Vector3(0, 1.2f, 0));
    Rigidbody* rb = Body(body, 1);
    Object* torso = Make("Torso", Vector3(0, 0, 0), body);
    BoxCollider* torsoCollider = AddBox(torso, Vector3(1));
    Object* leg = Make("Leg", Vector3(0, -0.8f, 0), body);  // reaches 0.6 m below the torso
    BoxCollider* legCollider = AddBox(leg, Vector3(0.2f, 0.6f, 0.2f));
    legCollider->SetIsTrigger(true);
    auto* log = body->AddComponent<ContactRecorder>();

    Simulate(2);
    // The torso stands on the floor with the leg sunk into it.
    EXPECT_NEAR(body->transform().position().y, 0.5f, 0.02f);
    EXPECT_LT(legCollider->bounds().min().y, -0.55f);
    ASSERT_EQ(log->collisions(), 1);
    ASSERT_EQ(log->triggers(), 1);
    for (auto& e : log->entries) {
        EXPECT_EQ(e.other, floor->GetComponent<BoxCollider>());
        if (!e.trigger) {
            EXPECT_EQ(e.part, torsoCollider);
        }
    }

    legCollider->SetIsTrigger(false);
    Steps(1);
    ASSERT_EQ(log->collisions(), 2);
    EXPECT_EQ(log->entries.back().part, legCollider);
    Simulate(3);
    // Solid now, the leg is pushed out and carries the body.
    EXPECT_GT(legCollider->bounds().min().y, -0.05f);
    EXPECT_GT(rb->position().y, 1.0f);
}

TEST_F(PhysicsContactTest, KinematicBodyReportsStaticContactsOncePerEntry) {
    struct Case {
        bool staticIsTrigger;
    } cases[] = {{true}, {false}};
    for (const Case& c : cases) {
        Runtime rt;
        rt.AddSystem<PhysicsWorld>();
        Object* zone = rt.CreateObject("Zone");
        auto* zoneCollider = zone->AddComponent<BoxCollider>();
        zoneCollider->SetIsTrigger(c.staticIsTrigger);
        auto* zoneLog = zone->AddComponent<ContactRecorder>();
        Object* mover = rt.CreateObject("Mover");
        mover->transform().SetPosition(Vector3(-3, 0, 0));
        mover->AddComponent<Rigidbody>()->SetIsKinematic(true);
        auto* sphere = mover->AddComponent<SphereCollider>();
        sphere->SetRadius(0.25f);
        auto* log = mover->AddComponent<ContactRecorder>();
        // Moved by code through the zone and back: two entries, however long it stays inside.
        auto sweep = [&](float from, float to) {
            for (int i = 0; i <= 60; ++i) {
                mover->transform().SetPosition(Vector3(from + (to - from) * i / 60.0f, 0, 0));
                rt.Frame(Time::FIXED_STEP);
            }
        };
        sweep(-3, 3);
        EXPECT_EQ(log->Count(c.staticIsTrigger), 1);
        sweep(3, -3);
        EXPECT_EQ(log->Count(c.staticIsTrigger), 2);
        EXPECT_EQ(log->Count(!c.staticIsTrigger), 0);
        EXPECT_EQ(zoneLog->Count(c.staticIsTrigger), 2);
        for (auto& e : log->entries) EXPECT_EQ(e.other, zoneCollider);
        // Kinematic: never pushed, whatever it met.
        EXPECT_EQ(mover->transform().position(), Vector3(-3, 0, 0));
    }
}

// A trigger of a moving body begins at the step where its shape first reaches into a static box,
// also at the box's edges and with the trigger turned, and not a step before. The body moves 1 mm
// a step; each reference distance is worked out from the shapes here.
TEST_F(PhysicsContactTest, TriggerBeginsWhereItsShapeFirstReachesTheBox) {
    const Vector3 half(1.0f, 0.5f, 1.0f);  // the static box, centred at the origin
    auto boxDistance = [&](const Vector3& p) {
        const Vector3 outside = glm::max(glm::abs(p) - half, Vector3(0));
        return glm::length(outside);
    };
    const Vector3 edgeWay = glm::normalize(Vector3(-1, -1, 0));
    struct Case {
        const char* what;
        Vector3 start, way;  // the body's path: start + way * millimetres
        std::function<Collider*(Object*)> shape;
        std::function<float(const Vector3&)> distance;  // from the body's position to the box, < 0 inside
    } cases[] = {
        {"sphere onto the top edge", Vector3(1.2f, 0.7f, 0) - edgeWay * 0.0005f, edgeWay,
         [](Object* o) { return static_cast<Collider*>(AddSphere(o, 0.25f)); },
         [&](const Vector3& p) { return boxDistance(p) - 0.25f; }},
        {"capsule beside the top edge", Vector3(1.3f, 0.95f, 0.3f), glm::normalize(Vector3(-1, -0.5f, 0)),
         [](Object* o) {
             auto* c = o->AddComponent<CapsuleCollider>();
             c->SetRadius(0.1f);
             c->SetHeight(0.6f);
             c->SetDirection(1);
             return static_cast<Collider*>(c);
         },
         [&](const Vector3& p) {
             float nearest = 1e9f;  // the core segment from y - 0.2 to y + 0.2, densely sampled
             for (int k = 0; k <= 4000; ++k) nearest = std::min(nearest, boxDistance(p + Vector3(0, -0.2f + 0.4f * k / 4000, 0)));
             return nearest - 0.1f;
         }},
        {"box turned 45 degrees onto the top face", Vector3(0.3f, 0.5f + 0.2f * std::sqrt(2.0f) + 0.0305f, 0.2f),
         Vector3(0, -1, 0), [](Object* o) {
             o->transform().SetRotation(glm::angleAxis(glm::radians(45.0f), Vector3(0, 0, 1)));
             return static_cast<Collider*>(AddBox(o, Vector3(0.4f)));
         },
         [&](const Vector3& p) { return p.y - 0.2f * std::sqrt(2.0f) - 0.5f; }},
        {"box against the side face", Vector3(1.2305f, 0.1f, -0.4f), Vector3(-1, 0, 0),
         [](Object* o) { return static_cast<Collider*>(AddBox(o, Vector3(0.4f))); },
         [&](const Vector3& p) { return p.x - 0.2f - 1.0f; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Runtime rt;
        rt.AddSystem<PhysicsWorld>();
        Object* box = rt.CreateObject("Box");
        box->AddComponent<BoxCollider>()->SetSize(half * 2.0f);
        Object* mover = rt.CreateObject("Mover");
        mover->transform().SetPosition(c.start);
        mover->AddComponent<Rigidbody>()->SetIsKinematic(true);
        Object* part = rt.CreateObject("Part", mover);
        c.shape(part)->SetIsTrigger(true);
        auto* log = mover->AddComponent<ContactRecorder>();
        int expected = -1, began = -1;
        for (int mm = 0; mm < 400 && began < 0; ++mm) {
            const Vector3 at = c.start + c.way * (mm * 0.001f);
            if (expected < 0 && c.distance(at) < 0) expected = mm;
            mover->transform().SetPosition(at);
            rt.Frame(Time::FIXED_STEP);
            if (log->triggers() > 0) began = mm;
        }
        ASSERT_GT(expected, 0) << "the path reaches the box";
        EXPECT_EQ(began, expected);
    }
}

TEST_F(PhysicsContactTest, AnimatedChildMovesItsCollider) {
    Floor(0);
    Object* body = Make("Body", Vector3(0, 2, 0));
    Body(body)->SetIsKinematic(true);
    Object* bone = Make("Bone", Vector3(0, 0, 0), body);
    BoxCollider* box = AddBox(bone, Vector3(0.25f));
    auto* log = body->AddComponent<ContactRecorder>();
    // The bone is lowered 5 cm per step, as an animation would; the body itself stays.
    int touchedAt = -1;
    for (int i = 1; i <= 60 && touchedAt < 0; ++i) {
        bone->transform().SetLocalPosition(Vector3(0, -0.05f * i, 0));
        Steps(1);
        if (log->collisions() > 0) touchedAt = i;
    }
    ASSERT_GT(touchedAt, 0);
    // The bone box's bottom, at 2 - 0.05 i - 0.125, first dips below y = 0 at i = 38.
    EXPECT_EQ(touchedAt, 38);
    EXPECT_EQ(log->entries[0].part, box);
    EXPECT_EQ(body->transform().position(), Vector3(0, 2, 0));
}

// A collider two bones below its body keeps its pose in the body while nothing between them is set,
// however the body moves; any set in the chain reaches the world at the next step, also a move to
// another bone whose stamps add up to what the old chain's did.
TEST_F(PhysicsContactTest, ChildDeepInTheBodyFollowsEveryBoneAbove) {
    enum class Move { UpperBoneLowered, UpperBoneTurned, ColliderBonePlacedInWorld, ColliderBoneMovedToALowerBone };
    for (Move move : {Move::UpperBoneLowered, Move::UpperBoneTurned, Move::ColliderBonePlacedInWorld,
                      Move::ColliderBoneMovedToALowerBone}) {
        SCOPED_TRACE(static_cast<int>(move));
        runtime = std::make_unique<Runtime>();
        world = runtime->AddSystem<PhysicsWorld>();
        Floor(0);
        Object* body = Make("Body", Vector3(0, 2, 0));
        Body(body)->SetIsKinematic(true);
        Object* upper = Make("Upper", Vector3(0, 0, 0), body);
        Object* lower = Make("Lower", Vector3(0, -1.5f, 0), body);
        for (int i = 0; i < 3; ++i) upper->transform().SetLocalPosition(Vector3(0));  // stamps for the last case
        Object* hand = Make("Hand", Vector3(2, 0, 0), upper);
        BoxCollider* box = AddBox(hand, Vector3(0.25f));
        auto* log = body->AddComponent<ContactRecorder>();
        // The body glides sideways, as a landed figure carried by its root would: the hand's box, 2 m up,
        // stays clear of the floor.
        for (int i = 1; i <= 5; ++i) {
            body->transform().SetPosition(Vector3(0.1f * i, 2, 0));
            Steps(1);
        }
        ASSERT_EQ(log->collisions(), 0);
        switch (move) {
            case Move::UpperBoneLowered: upper->transform().SetLocalPosition(Vector3(0, -1.95f, 0)); break;
            case Move::UpperBoneTurned: upper->transform().SetLocalEulerAngles(Vector3(0, 0, -80)); break;
            case Move::ColliderBonePlacedInWorld: hand->transform().SetPosition(Vector3(2.5f, 0.05f, 0)); break;
            case Move::ColliderBoneMovedToALowerBone:
                // The new chain's stamps add up to the old one's: the hand's own goes up by one.
                while (lower->transform().localStamp() + 1 < upper->transform().localStamp())
                    lower->transform().SetLocalPosition(Vector3(0, -1.95f, 0));
                ASSERT_EQ(lower->transform().localStamp() + 1, upper->transform().localStamp());
                hand->transform().SetParent(&lower->transform(), false);
                break;
        }
        Steps(1);
        EXPECT_EQ(log->collisions(), 1);
        if (!log->entries.empty()) {
            EXPECT_EQ(log->entries[0].part, box);
        }
    }
}

// Physics skips re-reading scales and scenery poses while nothing of the kind changed, and looks
// only at the static colliders that are not scenery; a change after steps of standing still must
// still reach the world, also for colliders made or removed after those steps.
TEST_F(PhysicsContactTest, ScaleAndSceneryChangesAfterQuietStepsReachTheWorld) {
    enum class Change { ChildScale, FloorLifted };
    struct Case {
        const char* name;
        Change change;
        bool floorIsScenery;
        bool floorMadeAfterQuietSteps;
        bool otherStaticRemoved;  // after the quiet steps, before the change
        int expectedTouch;
    } cases[] = {
        // The bone box's half height 0.125 (1 + i) first reaches past 2 at i = 16.
        {"a body's child collider grows", Change::ChildScale, true, false, false, 16},
        // The floor's top, at 0.05 i, first rises past the box's bottom at 1.875 at i = 38.
        {"static scenery is lifted by code", Change::FloorLifted, true, false, false, 38},
        {"a static collider that is not scenery is lifted", Change::FloorLifted, false, false, false, 38},
        {"a static collider made after the quiet steps is lifted", Change::FloorLifted, false, true, false, 38},
        {"a static collider is lifted after another one went", Change::FloorLifted, false, false, true, 38},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        runtime = std::make_unique<Runtime>();
        world = runtime->AddSystem<PhysicsWorld>();
        Object* other = Make("Other", Vector3(20, 0, 0));
        AddBox(other, Vector3(1));
        auto makeFloor = [&] {
            Object* floor = Floor(0);
            floor->SetStatic(c.floorIsScenery);
            return floor;
        };
        Object* floor = c.floorMadeAfterQuietSteps ? nullptr : makeFloor();
        Object* body = Make("Body", Vector3(0, 2, 0));
        Body(body)->SetIsKinematic(true);
        Object* bone = Make("Bone", Vector3(0, 0, 0), body);
        AddBox(bone, Vector3(0.25f));
        auto* log = body->AddComponent<ContactRecorder>();
        Steps(10);
        if (!floor) floor = makeFloor();
        if (c.otherStaticRemoved) other->SetActive(false);
        Steps(10);
        ASSERT_EQ(log->collisions(), 0);
        int touchedAt = -1;
        for (int i = 1; i <= 60 && touchedAt < 0; ++i) {
            if (c.change == Change::ChildScale)
                bone->transform().SetLocalScale(Vector3(1, 1.0f + static_cast<float>(i), 1));
            else
                floor->transform().SetPosition(Vector3(0, 0.05f * static_cast<float>(i) - 0.5f, 0));
            Steps(1);
            if (log->collisions() > 0) touchedAt = i;
        }
        EXPECT_EQ(touchedAt, c.expectedTouch);
    }
}

// Bullet takes a kinematic body's velocity from its move between steps, so what it hits is carried
// at its speed rather than only pushed out of the way.
TEST_F(PhysicsContactTest, KinematicBodyHitsWithTheSpeedOfItsMove) {
    constexpr float SPEED = 3.0f;  // metres per second, moved by code
    Floor(0);
    Object* box = Make("Box", Vector3(0, 0.5f, 0));
    Rigidbody* boxBody = Body(box);
    AddBox(box, Vector3(1));
    Object* paddle = Make("Paddle", Vector3(-2, 0.6f, 0));
    Body(paddle)->SetIsKinematic(true);
    AddBox(paddle, Vector3(1));
    Steps(10);
    float fastest = 0;
    for (int i = 1; i <= 25; ++i) {
        paddle->transform().SetPosition(Vector3(-2 + SPEED * Time::FIXED_STEP * static_cast<float>(i), 0.6f, 0));
        Steps(1);
        fastest = std::max(fastest, boxBody->velocity().x);
    }
    // The paddle reaches the box after about 17 steps.
    EXPECT_GT(fastest, 0.9f * SPEED);
}

TEST_F(PhysicsContactTest, LayerMatrixKeepsLayersApart) {
    Object* floor = Floor(0);
    floor->SetLayer(9);
    auto* floorLog = floor->AddComponent<ContactRecorder>();
    Object* a = Make("Ghost", Vector3(-2, 2, 0));
    a->SetLayer(8);
    Body(a);
    AddBox(a, Vector3(1));
    Object* b = Make("Solid", Vector3(2, 2, 0));
    Body(b);
    AddBox(b, Vector3(1));
    world->SetLayerCollision(8, 9, false);
    EXPECT_FALSE(world->GetLayerCollision(9, 8));
    EXPECT_TRUE(world->GetLayerCollision(0, 9));
    Simulate(2);
    EXPECT_LT(a->transform().position().y, -5.0f);
    EXPECT_NEAR(b->transform().position().y, 0.5f, 0.02f);
    ASSERT_EQ(floorLog->collisions(), 1);
    EXPECT_EQ(floorLog->entries[0].other->name(), "Solid");
}

TEST_F(PhysicsContactTest, ColliderSwitchedOffByACallbackGetsNoLaterEvents) {
    // A coin hides itself when collected; two parts of one body entering it in the same step must
    // not collect it twice. Without the hiding both entries arrive, in one step.
    for (bool hide : {true, false}) {
        Runtime rt;
        rt.AddSystem<PhysicsWorld>();
        Object* coin = rt.CreateObject("Coin");
        coin->SetTag("Coin");
        coin->AddComponent<SphereCollider>()->SetIsTrigger(true);
        Object* body = rt.CreateObject("Body");
        body->transform().SetPosition(Vector3(-3, 0, 0));
        auto* rb = body->AddComponent<Rigidbody>();
        rb->SetUseGravity(false);
        rb->SetVelocity(Vector3(6, 0, 0));
        for (float y : {0.2f, -0.2f}) {
            Object* part = rt.CreateObject("Part", body);
            part->transform().SetLocalPosition(Vector3(0, y, 0));
            part->AddComponent<BoxCollider>()->SetSize(Vector3(0.2f));
        }
        auto* log = body->AddComponent<ContactRecorder>();
        log->onEvent = [&](const ContactRecorder::Entry& e) {
            if (hide && e.trigger && e.other->CompareTag("Coin")) coin->SetActive(false);
        };
        for (int i = 0; i < 50; ++i) rt.Frame(Time::FIXED_STEP);
        if (hide) {
            EXPECT_EQ(log->triggers(), 1);
            EXPECT_FALSE(coin->activeSelf());
        } else {
            ASSERT_EQ(log->triggers(), 2);
            EXPECT_EQ(log->entries[0].step, log->entries[1].step);
        }
    }
}

TEST_F(PhysicsContactTest, LandingCallbackCanFreezeTheBody) {
    // The character goes kinematic inside the landing callback and holds the pose it landed in.
    Floor(0);
    Object* box = Make("Box", Vector3(0, 2, 0));
    Rigidbody* rb = Body(box);
    AddBox(box, Vector3(1));
    auto* log = box->AddComponent<ContactRecorder>();
    Vector3 landedAt(0);
    log->onEvent = [&](const ContactRecorder::Entry&) {
        rb->SetIsKinematic(true);
        landedAt = rb->position();
    };
    Simulate(2);
    EXPECT_EQ(log->collisions(), 1);
    EXPECT_TRUE(rb->isKinematic());
    EXPECT_EQ(rb->position(), landedAt);
    EXPECT_LT(landedAt.y, 0.55f);
}

TEST_F(PhysicsContactTest, ReparentedColliderJoinsTheBody) {
    Floor(0);
    Object* body = Make("Body", Vector3(0, 3, 0));
    Body(body);
    AddBox(body, Vector3(0.5f));
    Object* loose = Make("Loose", Vector3(3, 3, 0));
    BoxCollider* looseCollider = AddBox(loose, Vector3(0.5f));
    Steps(1);
    EXPECT_EQ(looseCollider->attachedRigidbody(), nullptr);
    loose->transform().SetParent(&body->transform(), true);
    EXPECT_EQ(looseCollider->attachedRigidbody(), body->GetComponent<Rigidbody>());
    Simulate(2);
    // It fell with the body instead of hanging in the air as a static box.
    EXPECT_NEAR(loose->transform().position().y, 0.25f, 0.03f);
}

TEST_F(PhysicsContactTest, BodiesDisabledAndEnabledAgainCollideAgain) {
    // The ragdoll is hidden between falls and shown again.
    Floor(0);
    Object* box = Make("Box", Vector3(0, 2, 0));
    Body(box);
    AddBox(box, Vector3(1));
    auto* log = box->AddComponent<ContactRecorder>();
    Simulate(2);
    ASSERT_EQ(log->collisions(), 1);
    box->SetActive(false);
    box->transform().SetPosition(Vector3(0, 2, 0));
    Simulate(0.5);
    EXPECT_EQ(box->transform().position(), Vector3(0, 2, 0));
    box->SetActive(true);
    Simulate(2);
    EXPECT_EQ(log->collisions(), 2);
    EXPECT_NEAR(box->transform().position().y, 0.5f, 0.02f);
}

}  // namespace
