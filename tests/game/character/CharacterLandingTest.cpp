// How contacts with the level are classified, and how the character ends a jump: standing (posture
// test, planted foot, foot extent) or in the ragdoll. Contacts are handed to the collision listener
// directly here; the jump tests let physics produce them.
#include <cmath>

#include "engine/physics/Collision.h"
#include "game/character/CharacterFixture.h"

namespace salto::test {
namespace {

const char* LEFT_FOOT = "Model/Pelvis/Thigh.L/Shin.L/Foot.L/LeftFootCollider";
const char* RIGHT_FOOT = "Model/Pelvis/Thigh.R/Shin.R/Foot.R/RightFootColllider";
const char* LEFT_KNEE = "Model/Pelvis/Thigh.L/Shin.L/leftKnee";
const char* RIGHT_KNEE = "Model/Pelvis/Thigh.R/Shin.R/rightKnee";
const char* LEFT_THIGH = "Model/Pelvis/Thigh.L/ThighCollider.L";

// What the collision listener reported.
struct Heard {
    int landings = 0, falls = 0, bounces = 0, coins = 0;
    FootSide side = FootSide::Left;
    Collider* surface = nullptr;
    Vector3 point{0.0f};
};

class CollisionClassification : public CharacterFixture {
protected:
    Heard heard;
    CollisionController* controller = nullptr;

    void SetUp() override {
        CharacterFixture::SetUp();
        // Not initialised: the character does not listen, so only the classification is seen.
        controller = character->collisionController();
        controller->OnSuccesfulLanding += [this](Collider* c, Vector3 p, FootSide s) {
            ++heard.landings;
            heard.surface = c;
            heard.point = p;
            heard.side = s;
        };
        controller->OnFall += [this] { ++heard.falls; };
        controller->OnCollisionWithBounceWall += [this] { ++heard.bounces; };
        controller->OnCoinCollected += [this] { ++heard.coins; };
    }

    void Touch(const char* part, Collider* other, Vector3 point = Vector3(1.0f, 2.0f, 3.0f)) {
        ContactPoint cp;
        cp.point = point;
        cp.thisCollider = ColliderAt(part);
        cp.otherCollider = other;
        ContactPoint second = cp;
        second.point = point + Vector3(0.5f);  // only the first one counts
        const ContactPoint points[] = {cp, second};
        Collision c;
        c.part = ColliderAt(part);
        c.other = other;
        c.contacts = std::span<const ContactPoint>(points, 2);
        controller->OnCollisionEnter(c);
    }

    // A surface whose top is `top`.
    Collider* Surface(float top, const std::string& tag = "ObstacleType0", int layer = LEVEL_LAYER) {
        Object* o = AddBlock("Surface", Vector3(0.0f, top, 0.0f), Vector3(4.0f, 1.0f, 4.0f), tag);
        o->SetLayer(layer);
        return o->GetComponent<Collider>();
    }

    float LeftToesY() { return character->leftFingers()->position().y; }
};

TEST_F(CollisionClassification, FootNearTheTopOfALandableSurfaceIsALanding) {
    struct Row {
        const char* part;
        float above;  // surface top relative to the lower of the foot's two bones
        bool lands;
        FootSide side;
    };
    const Row rows[] = {
        {LEFT_FOOT, 0.05f, true, FootSide::Left},   {LEFT_FOOT, -0.09f, true, FootSide::Left},
        {LEFT_FOOT, 0.11f, false, FootSide::Left},  {LEFT_FOOT, -0.12f, false, FootSide::Left},
        {RIGHT_FOOT, 0.05f, true, FootSide::Right}, {RIGHT_KNEE, 0.0f, true, FootSide::Right},
        {LEFT_KNEE, 0.0f, true, FootSide::Left},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.part << " " << row.above);
        heard = {};
        Collider* surface = Surface(LeftToesY() + row.above);
        Touch(row.part, surface);
        EXPECT_EQ(heard.landings, row.lands ? 1 : 0);
        EXPECT_EQ(heard.falls, row.lands ? 0 : 1);
        if (row.lands) {
            EXPECT_EQ(heard.side, row.side);
            EXPECT_EQ(heard.surface, surface);
            EXPECT_EQ(heard.point, Vector3(1.0f, 2.0f, 3.0f));
        }
        EXPECT_EQ(controller->lastCollisionPoint(), Vector3(1.0f, 2.0f, 3.0f));
        harness->runtime().Destroy(surface->gameObject());
        Frames(1);
    }
}

TEST_F(CollisionClassification, TheLowerOfFootAndToesIsMeasured) {
    // Toes up: the foot bone is now the lower one, and the toes are well above the surface.
    Transform& foot = *character->leftFoot();
    foot.SetLocalRotation(foot.localRotation() * math::AngleAxis(30.0f, Vector3(0, 0, 1)));
    ASSERT_GT(LeftToesY(), foot.position().y + 0.1f);
    Touch(LEFT_FOOT, Surface(foot.position().y + 0.05f));
    EXPECT_EQ(heard.landings, 1);
}

// Heights are compared as they are: a foot 0.6 below a surface is not on top of it just because the
// two heights have the same size.
TEST_F(CollisionClassification, HeightsOfOppositeSignAreNotConfused) {
    characterObject->transform().Translate(Vector3(0.0f, -0.3f - LeftToesY(), 0.0f));
    ASSERT_NEAR(LeftToesY(), -0.3f, 1e-5f);
    Touch(LEFT_FOOT, Surface(0.3f));
    EXPECT_EQ(heard.landings, 0);
    EXPECT_EQ(heard.falls, 1);
}

TEST_F(CollisionClassification, OtherPartsFallWallsBounceOtherLayersAreIgnored) {
    struct Row {
        const char* part;
        const char* tag;
        int layer;
        int falls, bounces;
        bool recorded;
    };
    const Row rows[] = {
        {LEFT_THIGH, "ObstacleType0", LEVEL_LAYER, 1, 0, true},
        {LEFT_THIGH, "ObstacleType2", LEVEL_LAYER, 1, 0, true},
        {LEFT_THIGH, "Untagged", LEVEL_LAYER, 1, 0, true},
        {LEFT_FOOT, "ObstacleType2", LEVEL_LAYER, 0, 1, true},
        {LEFT_FOOT, "Untagged", LEVEL_LAYER, 0, 0, true},
        {LEFT_THIGH, "ObstacleType0", 0, 0, 0, false},
        {LEFT_FOOT, "ObstacleType0", 8, 0, 0, false},
    };
    Vector3 point(0.0f);
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.part << " " << row.tag << " " << row.layer);
        heard = {};
        const Vector3 before = controller->lastCollisionPoint();
        point += Vector3(1.0f, 0.0f, 0.0f);
        Collider* surface = Surface(LeftToesY(), row.tag, row.layer);
        Touch(row.part, surface, point);
        EXPECT_EQ(heard.landings, 0);
        EXPECT_EQ(heard.falls, row.falls);
        EXPECT_EQ(heard.bounces, row.bounces);
        EXPECT_EQ(controller->lastCollisionPoint(), row.recorded ? point : before);
        harness->runtime().Destroy(surface->gameObject());
        Frames(1);
    }
}

TEST_F(CollisionClassification, CoinTriggersAreCollected) {
    Collider* coin = Surface(10.0f, "Coin", 0);
    Collider* other = Surface(20.0f, "ObstacleType0");
    controller->OnTriggerEnter(*other);
    EXPECT_EQ(heard.coins, 0);
    controller->OnTriggerEnter(*coin);
    EXPECT_EQ(heard.coins, 1);
}

// ---------------------------------------------------------------------------------------------

class CharacterLanding : public CharacterFixture {
protected:
    Collider* ground = nullptr;

    // In the air, held still upright over a surface with its top just under the left toes, and
    // leaning so that the mid-body is `dx` from the pelvis along x.
    void Hover(float dx, CharacterJumpType type = CharacterJumpType::Standard, JumpDirection d = JumpDirection::Right) {
        Launch(type, d);
        Freeze();
        // Legs straight, whatever the flight pose: a flat foot has the toes 0.02 below the heel bone.
        for (const char* leg : {"Thigh.L", "Thigh.R", "Thigh.L/Shin.L", "Thigh.R/Shin.R", "Thigh.L/Shin.L/Foot.L",
                                "Thigh.R/Shin.R/Foot.R"})
            pelvis().Find(leg)->SetLocalRotation(math::Identity());
        const Quaternion upright = math::Euler(0.0f, pelvis().eulerAngles().y, 180.0f);
        const float lean = std::asin(dx / 0.35f) * math::RAD2DEG;  // the mid-body bone is 0.35 up the spine
        pelvis().SetRotation(math::AngleAxis(lean, Vector3(0, 0, 1)) * upright);
        ground = AddBlock("Ground", Vector3(pelvis().position().x, character->leftFingers()->position().y - 0.02f, 0.0f),
                          Vector3(6.0f, 1.0f, 4.0f))
                     ->GetComponent<Collider>();
    }
    void Land(FootSide side = FootSide::Left) {
        character->collisionController()->OnSuccesfulLanding.Raise(ground, character->leftFoot()->position(), side);
    }
    float MidBodyOffset() {
        return std::fabs(character->bodyMidTransform()->position().x - pelvis().position().x);
    }
};

TEST_F(CharacterLanding, PostureDecidesBetweenStandingAndFalling) {
    struct Row {
        float dx;
        int trick;
        bool stands;
    };
    const Row rows[] = {{0.0f, 0, true},  {0.13f, 0, true},  {0.15f, 0, false}, {0.15f, 1, true},
                        {0.16f, 1, true}, {0.18f, 1, false}, {0.15f, 2, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.dx << " trick " << row.trick);
        successes.clear();
        failures.clear();
        Hover(row.dx);
        ASSERT_NEAR(MidBodyOffset(), row.dx, 1e-3f);
        if (row.trick) character->DoTrick(row.trick);
        Land();
        EXPECT_EQ(successes.size(), row.stands ? 1u : 0u);
        EXPECT_EQ(failures.size(), row.stands ? 0u : 1u);
        EXPECT_EQ(character->jumpState(), JumpState::Ended);
        harness->runtime().Destroy(ground->gameObject());
        Frames(1);
    }
}

TEST_F(CharacterLanding, UpsideDownIsAFallWhateverTheOffset) {
    Hover(0.0f);
    pelvis().SetRotation(math::Euler(0.0f, 0.0f, 0.0f));  // up axis up: head down
    Land();
    EXPECT_EQ(failures.size(), 1u);
}

// Planted part and facing decide which way the foot reaches from the planted point.
TEST_F(CharacterLanding, FootExtentFromThePlantedPart) {
    struct Row {
        LookDirection look;  // jumping right: Back faces left, Front faces right
        bool toesUp;         // heel planted
        float left, right;   // landingPointLeft.x and landingPointRight.x relative to P.x
    };
    const Row rows[] = {
        {LookDirection::Front, false, -0.45f, 0.13f},
        {LookDirection::Back, false, -0.13f, 0.45f},
        {LookDirection::Front, true, -0.13f, 0.45f},
        {LookDirection::Back, true, -0.45f, 0.13f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "look " << static_cast<int>(row.look) << " toes up " << row.toesUp);
        successes.clear();
        settings.lookDirection = row.look;
        Hover(0.0f);
        Transform& foot = *character->leftFoot();
        if (row.toesUp) foot.SetLocalRotation(foot.localRotation() * math::AngleAxis(25.0f, Vector3(0, 0, 1)));
        Transform* planted = row.toesUp ? character->leftFoot() : character->leftFingers();
        const Vector3 at = planted->position();
        const float top = ground->bounds().max().y;
        Land();
        ASSERT_EQ(successes.size(), 1u);
        const JumpResult& r = successes[0];
        const Vector3 p(at.x, top + 0.03f, at.z);
        EXPECT_EQ(character->rootTransformPart(), planted);
        EXPECT_TRUE(math::Equal(r.landingPoint, p));
        EXPECT_NEAR(r.landingPointLeft.x, p.x + row.left, 1e-5f);
        EXPECT_NEAR(r.landingPointRight.x, p.x + row.right, 1e-5f);
        EXPECT_EQ(r.landingPointLeft.y, p.y);
        EXPECT_EQ(r.landingPointRight.z, p.z);
        EXPECT_NEAR(r.height, std::fabs(0.0f - top), 1e-5f);
        // The pelvis was moved so the planted part sits on the point.
        EXPECT_LT(glm::length(planted->position() - p), 1e-4f);
        harness->runtime().Destroy(ground->gameObject());
        Frames(1);
    }
}

TEST_F(CharacterLanding, StandingEndHoldsThePlantedPartWhileThePelvisTurnsUpright) {
    Hover(0.12f);
    Land(FootSide::Right);
    ASSERT_EQ(successes.size(), 1u);
    EXPECT_EQ(character->jumpState(), JumpState::Ended);
    EXPECT_TRUE(character->isSuccessfulLanding());
    EXPECT_TRUE(body().isKinematic());
    EXPECT_TRUE(animator().GetBool("LandingTransition"));
    const Quaternion target = character->landingQuaternion();
    EXPECT_LT(math::Angle(target, math::Euler(0.0f, pelvis().eulerAngles().y, 180.0f)), 1e-3f);
    const Vector3 p = character->jumpResult().landingPoint;
    float angle = math::Angle(pelvis().rotation(), target);
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        const float now = math::Angle(pelvis().rotation(), target);
        EXPECT_LE(now, angle + 1e-3f);
        angle = now;
        EXPECT_LT(glm::length(character->rootTransformPart()->position() - p), 1e-4f);
    }
    EXPECT_LT(angle, 1.0f);
    EXPECT_EQ(animator().currentStateName(), "Landing");
    // Later contacts change nothing.
    character->collisionController()->OnFall.Raise();
    Land();
    EXPECT_EQ(successes.size(), 1u);
    EXPECT_TRUE(failures.empty());
}

TEST_F(CharacterLanding, FallHandsTheBodyToTheRagdollWithTheLastSampledVelocity) {
    Launch();
    Frames(10);
    // Sampled at the start of the last step, before that step's gravity.
    const Vector3 sampled = character->forceVector();
    EXPECT_NEAR(sampled.y - body().velocity().y, 9.81f * 0.02f, 1e-3f);
    EXPECT_EQ(sampled.x, body().velocity().x);
    // The fall's collision has already changed the body's velocity; the ragdoll gets the sample.
    body().SetVelocity(Vector3(0.0f));
    Collider* wall = AddBlock("Wall", Vector3(50, 50, 0), Vector3(1, 1, 1))->GetComponent<Collider>();
    ContactPoint cp;
    cp.point = Vector3(4.0f, 5.0f, 0.0f);
    Collision c;
    c.part = ColliderAt("Model/Pelvis/PelvisCollider");
    c.other = wall;
    c.contacts = std::span<const ContactPoint>(&cp, 1);
    character->collisionController()->OnCollisionEnter(c);

    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0], Vector3(4.0f, 5.0f, 0.0f));
    EXPECT_EQ(character->jumpState(), JumpState::Ended);
    EXPECT_FALSE(character->mesh()->activeSelf());
    EXPECT_TRUE(character->ragdollObject()->activeSelf());
    EXPECT_FALSE(animator().enabled());
    for (Rigidbody* b : characterObject->GetComponent<RagdollController>()->characterRagdollBoneRigidbodies()) {
        EXPECT_FALSE(b->isKinematic());
        EXPECT_EQ(b->velocity(), sampled);
    }
    character->collisionController()->OnFall.Raise();
    EXPECT_EQ(failures.size(), 1u);
}

TEST_F(CharacterLanding, OneBouncePerJumpEvenWhenUsedUpBeforeTheTakeOff) {
    Launch();
    Vector3 v = body().velocity();
    character->collisionController()->OnCollisionWithBounceWall.Raise();
    EXPECT_LT(glm::length(body().velocity() - v - Vector3(0.0f, 62.0f / 8.0f, 0.0f)), 1e-4f);
    v = body().velocity();
    character->collisionController()->OnCollisionWithBounceWall.Raise();
    EXPECT_EQ(body().velocity(), v);

    // On the start point the body is kinematic: the bounce does nothing and is gone for the jump.
    Start(CharacterJumpType::Standard, JumpDirection::Right);
    EXPECT_FALSE(character->bounceForceAdded());
    character->collisionController()->OnCollisionWithBounceWall.Raise();
    EXPECT_TRUE(character->bounceForceAdded());
    character->JumpButtonTouch();
    character->JumpButtonTouch();
    ASSERT_GE(CountFrames([&] { return character->jumpState() == JumpState::Fly; }), 0);
    v = body().velocity();
    character->collisionController()->OnCollisionWithBounceWall.Raise();
    EXPECT_EQ(body().velocity(), v);
}

TEST_F(CharacterLanding, CoinsAreReportedInEveryState) {
    Init();
    auto collect = [&] { character->collisionController()->OnCoinCollected.Raise(); };
    Start(CharacterJumpType::Standard, JumpDirection::Right);
    collect();
    character->JumpButtonTouch();
    character->JumpButtonTouch();
    ASSERT_GE(CountFrames([&] { return character->jumpState() == JumpState::Fly; }), 0);
    collect();
    character->collisionController()->OnFall.Raise();
    collect();
    EXPECT_EQ(coins, 3);
}

// A trick still held when a jump ended does not lend its landing tolerance to the next jump.
TEST_F(CharacterLanding, TrickHeldAtTheEndOfAJumpDoesNotCarryOver) {
    Launch();
    character->DoTrick(1);
    character->collisionController()->OnFall.Raise();
    ASSERT_EQ(character->currentTrick(), 1.0f);
    Hover(0.15f);
    EXPECT_EQ(character->currentTrick(), 0.0f);
    Land();
    EXPECT_TRUE(successes.empty());
    EXPECT_EQ(failures.size(), 2u);
}

}  // namespace
}  // namespace salto::test
