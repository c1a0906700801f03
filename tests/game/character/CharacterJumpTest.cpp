// Whole jumps of the real character under physics, as the game runs them: 60 frames a second of real
// time at the play time scale, level-0 skill factors, contacts found by the physics world.
#include <cmath>

#include "game/character/CharacterFixture.h"
#include "game/core/Configuration.h"
#include "support/AllocationCounter.h"

namespace salto::test {
namespace {

class CharacterJump : public CharacterFixture {
protected:
    void SetUp() override {
        CharacterFixture::SetUp();
        harness->SetFrameTime(1.0 / 60.0);
        Time::SetTimeScale(Configuration::JUMP_TIME_SCALE);
        settings.jumpPower = 1.15f;
        settings.flipSpeed = 1.1f;
        // The reports must not allocate while a jump is counted.
        successes.reserve(4);
        failures.reserve(4);
    }

    // The player's timing, in seconds of game time from the press of the jump button.
    struct Timing {
        double release = NEVER;      // jump button up
        double trickDown = NEVER;    // trick 1 pressed
        double trickUp = NEVER;      // and released
        static constexpr double NEVER = 1e9;
    };

    // Plays a jump from the press until it ended and the body had a second to settle.
    void Play(const Timing& timing, double limit = 8.0) {
        const double t0 = Time::time();
        character->JumpButtonTouch();
        bool released = false, trickDown = false, trickUp = false;
        while (Time::time() - t0 < limit && character->jumpState() != JumpState::Ended) {
            const double t = Time::time() - t0;
            if (!trickDown && t >= timing.trickDown) {
                character->DoTrick(1);
                trickDown = true;
            }
            if (!released && t >= timing.release) {
                character->JumpButtonTouch();
                released = true;
            }
            if (!trickUp && t >= timing.trickUp) {
                character->FromTrickToFly();
                trickUp = true;
            }
            Frames(1);
        }
        harness->Advance(1.0);
    }

    // A start block and, for the landing, a long platform at the same height in the jump direction.
    void Platforms(float height = 0.0f, JumpDirection d = JumpDirection::Right) {
        const float s = d == JumpDirection::Right ? 1.0f : -1.0f;
        AddBlock("Start", Vector3(0.0f, height, 0.0f), Vector3(1.5f, 1.0f, 3.0f));
        landing = AddBlock("Landing", Vector3(s * 7.0f, height, 0.0f), Vector3(9.0f, 1.0f, 3.0f));
    }

    Object* landing = nullptr;
};

// Release the wind-up when the lean has carried the body forward, hold trick 1 through the top of
// the flight and let go in time: the body comes round once and stands on the platform.
constexpr double RELEASE = 1.5;
constexpr double TRICK_UP = 2.38;

TEST_F(CharacterJump, TimedBackflipWithTrickLandsOnItsFeet) {
    Platforms();
    Start(CharacterJumpType::Standard, JumpDirection::Right);
    Play({RELEASE, 0.5, TRICK_UP});
    ASSERT_EQ(successes.size(), 1u);
    EXPECT_TRUE(failures.empty());
    const JumpResult& r = successes[0];
    EXPECT_GE(r.flipCount, 1);
    EXPECT_NEAR(r.height, 0.0f, 1e-4f);
    EXPECT_GT(r.landingPoint.x, 2.0f);
    EXPECT_NEAR(r.landingPoint.y, 0.03f, 1e-4f);
    EXPECT_LT(r.landingPointLeft.x, r.landingPointRight.x);
    // Standing, upright, on the point it landed on; never handed to the ragdoll.
    EXPECT_FALSE(character->ragdollObject()->activeSelf());
    EXPECT_TRUE(character->mesh()->activeSelf());
    EXPECT_GT(character->bodyMidTransform()->position().y, pelvis().position().y + 0.3f);
    EXPECT_LT(glm::length(character->rootTransformPart()->position() - r.landingPoint), 1e-3f);
    EXPECT_EQ(jumped, 1);
}

// The same take-off with other trick timings: the outcome is the player's.
TEST_F(CharacterJump, TheSameJumpFallsWithoutTheTrickOrWithoutItsRelease) {
    struct Row {
        const char* name;
        Timing timing;
    };
    const Row rows[] = {
        {"no trick", {RELEASE}},
        {"trick never released", {RELEASE, 0.5}},
        {"trick released too early", {RELEASE, 0.5, 2.0}},
        {"trick released too late", {RELEASE, 0.5, 2.6}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        successes.clear();
        failures.clear();
        Platforms();
        Start(CharacterJumpType::Standard, JumpDirection::Right);
        Play(row.timing);
        EXPECT_TRUE(successes.empty());
        ASSERT_EQ(failures.size(), 1u);
        EXPECT_TRUE(character->ragdollObject()->activeSelf());
        EXPECT_FALSE(character->mesh()->activeSelf());
        harness->runtime().Destroy(landing);
        harness->runtime().Destroy(harness->Find("Start"));
        Frames(1);
    }
}

// Held on, the lean grows until the automatic take-off comes with the body almost flat: the jump
// goes low and long and ends in a fall.
TEST_F(CharacterJump, HoldingToTheAutomaticTakeOffLaunchesFlat) {
    Platforms();
    Start(CharacterJumpType::Standard, JumpDirection::Right);
    const Vector3 standingUp = pelvis().up();
    character->JumpButtonTouch();
    ASSERT_GE(CountFrames([&] { return jumped == 1; }, 400), 0);
    EXPECT_GT(math::Angle(standingUp, pelvis().up()), 70.0f);
    Frames(1);
    character->JumpButtonTouch();  // the late release does nothing
    Play({Timing::NEVER, 0.0, 2.3});
    EXPECT_TRUE(successes.empty());
    EXPECT_EQ(failures.size(), 1u);
    EXPECT_EQ(jumped, 1);
}

TEST_F(CharacterJump, HandstandAndBarLeaveTheStartPointInTheJumpDirection) {
    struct Row {
        CharacterJumpType kind;
        JumpDirection direction;
        LookDirection look;
        double release;
    };
    const Row rows[] = {
        {CharacterJumpType::FromHands, JumpDirection::Right, LookDirection::Back, 1.3},
        {CharacterJumpType::FromHands, JumpDirection::Left, LookDirection::Back, 1.3},
        {CharacterJumpType::FromHands, JumpDirection::Right, LookDirection::Front, 1.3},
        // Released on the upswing, 45 degrees past the lowest point of the swing.
        {CharacterJumpType::HorizontalBar, JumpDirection::Right, LookDirection::Back, 0.2},
        {CharacterJumpType::HorizontalBar, JumpDirection::Left, LookDirection::Back, 0.2},
        {CharacterJumpType::HorizontalBar, JumpDirection::Left, LookDirection::Front, 0.2},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "kind " << static_cast<int>(row.kind) << " direction "
                                        << static_cast<int>(row.direction) << " look " << static_cast<int>(row.look));
        settings.lookDirection = row.look;
        const Vector3 start(0.0f, 10.0f, 0.0f);
        Start(row.kind, row.direction, start);
        const float s = row.direction == JumpDirection::Right ? 1.0f : -1.0f;
        const double t0 = Time::time();
        character->JumpButtonTouch();
        harness->Advance(row.release - (Time::time() - t0));
        character->JumpButtonTouch();
        ASSERT_GE(CountFrames([&] { return character->jumpState() == JumpState::Fly; }), 0);
        const Vector3 v = body().velocity();
        EXPECT_GT(v.x * s, 0.5f);
        EXPECT_GT(v.y, 0.5f);
        const Vector3 atFlight = pelvis().position();
        harness->Advance(0.3);
        EXPECT_GT((pelvis().position().x - atFlight.x) * s, 0.15f);
        EXPECT_EQ(jumped, row.kind == CharacterJumpType::FromHands ? 1 : 0);
        jumped = 0;
    }
}

class CharacterTouchdown : public CharacterJump {
protected:
    // Straight up from the start point; on the way down the body is held upright without spin, the
    // animator stopped, and the legs set by hand.
    void DropWithLegs(float hip, float knee, float ankle) {
        Platforms();
        Start(CharacterJumpType::Straight, JumpDirection::Right);
        character->JumpButtonTouch();
        character->JumpButtonTouch();
        ASSERT_GE(CountFrames([&] { return character->jumpState() == JumpState::Fly && body().velocity().y < 0.0f; }),
                  0);
        character->DisableAnimator();
        body().SetAngularVelocity(Vector3(0.0f));
        pelvis().SetRotation(math::Euler(0.0f, pelvis().eulerAngles().y, 180.0f));
        for (const char* side : {"L", "R"}) {
            const std::string thigh = std::string("Thigh.") + side;
            pelvis().Find(thigh)->SetLocalRotation(math::AngleAxis(hip, Vector3(0, 0, 1)));
            pelvis().Find(thigh + "/Shin." + side)->SetLocalRotation(math::AngleAxis(knee, Vector3(0, 0, 1)));
            pelvis().Find(thigh + "/Shin." + side + "/Foot." + side)->SetLocalRotation(math::AngleAxis(ankle, Vector3(0, 0, 1)));
        }
        ASSERT_GE(CountFrames([&] { return character->jumpState() == JumpState::Ended; }, 600), 0);
    }
};

TEST_F(CharacterTouchdown, UprightOnStraightLegsStands) {
    DropWithLegs(0.0f, 0.0f, 0.0f);
    EXPECT_EQ(successes.size(), 1u);
    EXPECT_TRUE(failures.empty());
}

// Kneeling, with the lower legs and pointed feet raised behind: the knee finds the platform first.
TEST_F(CharacterTouchdown, AKneeTouchingFirstIsAFall) {
    DropWithLegs(0.0f, -120.0f, -90.0f);
    EXPECT_TRUE(successes.empty());
    ASSERT_EQ(failures.size(), 1u);
    const Vector3 knee = pelvis().Find("Thigh.L/Shin.L")->position();
    EXPECT_NEAR(failures[0].y, 0.0f, 0.05f);  // on the platform's top
    EXPECT_LT(std::fabs(failures[0].x - knee.x), 0.5f);
}

TEST_F(CharacterJump, FlyingThroughACoinCollectsIt) {
    Object* coin = AddBlock("Coin", Vector3(0.0f, 4.0f, 0.0f), Vector3(1.0f, 1.0f, 1.0f), "Coin");
    coin->SetLayer(0);
    coin->GetComponent<Collider>()->SetIsTrigger(true);
    // Every body part entering the trigger reports it; the level takes the coin away at the first.
    character->OnCoinCollected += [coin] { coin->SetActive(false); };
    Launch(CharacterJumpType::Straight);
    harness->Advance(0.6);
    EXPECT_EQ(coins, 1);
    EXPECT_FALSE(coin->activeSelf());
}

// After the set-up, the frames of a whole jump - wind-up, flight with a trick, landing, standing
// up - allocate nothing.
TEST_F(CharacterJump, AWholeJumpAllocatesNothing) {
    Platforms();
    Start(CharacterJumpType::Standard, JumpDirection::Right);
    Frames(3);
    AllocationCounter counter;
    Play({RELEASE, 0.5, TRICK_UP});
    EXPECT_EQ(counter.count(), 0u);
    EXPECT_EQ(successes.size(), 1u);
}

}  // namespace
}  // namespace salto::test
