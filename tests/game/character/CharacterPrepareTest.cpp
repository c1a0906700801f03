// Set-up, placement, wind-up and take-off of the real character prefab, counted in physics steps
// (one frame of the fixture is one physics step of 0.02 s).
#include <cmath>

#include "game/character/CharacterFixture.h"

namespace salto::test {
namespace {

constexpr float MASS = 8.0f;          // the prefab's main body
constexpr float FLIP_INERTIA = 2.7f;  // its moment about the flip axis

const char* LEFT_FOOT = "Model/Pelvis/Thigh.L/Shin.L/Foot.L/LeftFootCollider";
const char* RIGHT_FOOT = "Model/Pelvis/Thigh.R/Shin.R/Foot.R/RightFootColllider";
const char* LEFT_HAND = "Model/Pelvis/Spine/Chest/UpperArm.L/LowerArm.L/Hand.L/HandCollider.L";
const char* RIGHT_HAND = "Model/Pelvis/Spine/Chest/UpperArm.R/LowerArm.R/Hand.R/HandCollider.R";

class CharacterPrepare : public CharacterFixture {
protected:
    // Physics steps from now until the predicate holds.
    int Steps(const std::function<bool()>& pred, int max = 2000) { return CountFrames(pred, max); }
    int Step() const { return character->prepareStep(); }
};

TEST_F(CharacterPrepare, InitOnceReparentsTheRagdollAndSubscribesOnce) {
    Init();
    EXPECT_TRUE(character->isInit());
    EXPECT_EQ(character->ragdollObject()->parent(), level);
    CharacterSettings other;
    character->Init(other);  // ignored
    character->collisionController()->OnCoinCollected.Raise();
    EXPECT_EQ(coins, 1);
}

TEST_F(CharacterPrepare, CallsBeforeInitDoNothing) {
    JumpSettings s;
    s.startPosition = Vector3(5, 5, 0);
    character->StartJump(s);
    character->JumpButtonTouch();
    Frames(3);
    EXPECT_FALSE(character->isInit());
    EXPECT_EQ(Step(), 0);
    EXPECT_EQ(characterObject->transform().position(), Vector3(0.0f));
}

TEST_F(CharacterPrepare, StartJumpPlacesByTheTableAndPlaysTheStartState) {
    struct Row {
        CharacterJumpType kind;
        JumpDirection direction;
        LookDirection look;
        const char* state;
    };
    const Row rows[] = {
        {CharacterJumpType::Standard, JumpDirection::Right, LookDirection::Back, "Stay"},
        {CharacterJumpType::Straight, JumpDirection::Left, LookDirection::Front, "Stay"},
        {CharacterJumpType::HorizontalBar, JumpDirection::Left, LookDirection::Front, "HorizontalBarStay"},
        {CharacterJumpType::FromHands, JumpDirection::Right, LookDirection::Front, "Handstand"},
    };
    const Vector3 start(3.0f, 4.0f, 0.0f);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.state);
        settings.lookDirection = row.look;
        Start(row.kind, row.direction, start);
        const Character::Placement p = Character::PlacementFor(row.kind, row.direction, row.look);
        EXPECT_TRUE(math::Equal(characterObject->transform().position(), start + p.offset));
        EXPECT_LT(math::Angle(characterObject->transform().rotation(), math::Euler(p.eulerAngles)), 1e-3f);
        EXPECT_EQ(character->jumpSideDirection(), Vector3(0, 0, p.sideSign));
        EXPECT_EQ(character->globalLookDirection(), p.facing);
        EXPECT_EQ(character->rootTransformPart(), character->leftFoot());
        EXPECT_TRUE(math::Equal(character->rootVec(), character->leftFoot()->position()));
        EXPECT_EQ(animator().currentStateName(), row.state);
        EXPECT_EQ(character->jumpState(), JumpState::Prepare);
        EXPECT_TRUE(character->mesh()->activeSelf());
        EXPECT_FALSE(character->ragdollObject()->activeSelf());
        EXPECT_TRUE(body().isKinematic());
        for (Collider* c : character->jumpTransformPart()) EXPECT_TRUE(c->isTrigger());
    }
}

// The placement offsets only make sense with the model: feet on the start point when standing,
// hands on the bar when hanging, hands on the ground in the handstand.
TEST_F(CharacterPrepare, PlacementPutsFeetOrHandsOnTheStartPoint) {
    struct Row {
        CharacterJumpType kind;
        JumpDirection direction;
        LookDirection look;
        const char* left;
        const char* right;
        bool onTop;  // the start point is under the parts (standing) rather than at them (hanging)
    };
    const Row rows[] = {
        {CharacterJumpType::Standard, JumpDirection::Right, LookDirection::Back, LEFT_FOOT, RIGHT_FOOT, true},
        {CharacterJumpType::Standard, JumpDirection::Left, LookDirection::Front, LEFT_FOOT, RIGHT_FOOT, true},
        {CharacterJumpType::FromHands, JumpDirection::Right, LookDirection::Back, LEFT_HAND, RIGHT_HAND, true},
        {CharacterJumpType::FromHands, JumpDirection::Left, LookDirection::Front, LEFT_HAND, RIGHT_HAND, true},
        {CharacterJumpType::HorizontalBar, JumpDirection::Right, LookDirection::Back, LEFT_HAND, RIGHT_HAND, false},
        {CharacterJumpType::HorizontalBar, JumpDirection::Left, LookDirection::Front, LEFT_HAND, RIGHT_HAND, false},
    };
    const Vector3 start(-2.0f, 7.0f, 0.0f);
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "kind " << static_cast<int>(row.kind) << " look " << static_cast<int>(row.look));
        settings.lookDirection = row.look;
        Start(row.kind, row.direction, start);
        for (const char* part : {row.left, row.right}) {
            SCOPED_TRACE(part);
            const Bounds b = ColliderAt(part)->bounds();
            EXPECT_LE(b.min().x, start.x);
            EXPECT_GE(b.max().x, start.x);
            if (row.onTop) {
                EXPECT_NEAR(b.min().y, start.y, 0.03f);
            } else {
                EXPECT_LE(b.min().y, start.y);
                EXPECT_GE(b.max().y, start.y);
            }
        }
    }
}

TEST_F(CharacterPrepare, HeldStandardWindUpLaunchesItselfAfterCrouchAndLean) {
    Start(CharacterJumpType::Standard, JumpDirection::Right);
    character->JumpButtonTouch();
    EXPECT_EQ(Step(), 1);
    EXPECT_EQ(animator().GetInteger("JumpPrepareStep"), 1);
    // The crouch's wait ends on the first step at which 0.65 s has been counted: 33 steps add up to
    // 0.66, so the 34th step starts the lean.
    EXPECT_EQ(Steps([&] { return Step() == 2; }), 34);
    // 64 steps of 0.02 add up to just under 1.28 in single precision, so the lean's wait takes 65
    // and the take-off comes on the 66th: 100 steps, 2.0 s of game time after the press.
    EXPECT_EQ(Steps([&] { return jumped == 1; }), 66);
    EXPECT_EQ(Step(), 3);
    EXPECT_EQ(animator().GetInteger("JumpPrepareStep"), 3);
    EXPECT_TRUE(body().isKinematic());
    // Push-off held for 0.11 s: the impulse on the 7th step, the flight 0.13 s (8 steps) later.
    EXPECT_EQ(Steps([&] { return Step() == 4; }), 7);
    EXPECT_FALSE(body().isKinematic());
    EXPECT_EQ(Steps([&] { return character->jumpState() == JumpState::Fly; }), 8);
    EXPECT_EQ(Step(), 5);
    for (Collider* c : character->jumpTransformPart()) EXPECT_FALSE(c->isTrigger());

    // The button's release after the automatic take-off is harmless.
    character->JumpButtonTouch();
    Frames(5);
    EXPECT_EQ(jumped, 1);
    EXPECT_EQ(character->jumpButtonTouchCount(), 2);
}

TEST_F(CharacterPrepare, ReleaseDuringTheCrouchSkipsTheLean) {
    Start(CharacterJumpType::Standard, JumpDirection::Right);
    const Quaternion standing = pelvis().rotation();
    character->JumpButtonTouch();
    Frames(10);
    character->JumpButtonTouch();
    EXPECT_EQ(Step(), 3);
    EXPECT_EQ(jumped, 1);
    Frames(6);
    EXPECT_EQ(Step(), 3);
    EXPECT_LT(math::Angle(pelvis().rotation(), standing), 1e-3f);
    Frames(1);
    EXPECT_EQ(Step(), 4);
    // Straight up: the standing pelvis's up axis points at the feet.
    const Vector3 v = body().velocity();
    EXPECT_NEAR(v.x, 0.0f, 1e-3f);
    EXPECT_GT(v.y, 6.0f);
}

TEST_F(CharacterPrepare, TwoTouchesBeforeTheFirstStepTakeOffNormally) {
    Start(CharacterJumpType::Standard, JumpDirection::Left);
    character->JumpButtonTouch();
    character->JumpButtonTouch();
    EXPECT_EQ(Step(), 3);
    EXPECT_EQ(Steps([&] { return character->jumpState() == JumpState::Fly; }), 15);
    EXPECT_EQ(jumped, 1);
}

TEST_F(CharacterPrepare, StraightNeverLaunchesByItselfAndDoesNotLean) {
    Start(CharacterJumpType::Straight, JumpDirection::Right);
    const Quaternion standing = pelvis().rotation();
    character->JumpButtonTouch();
    Frames(500);  // 10 s held
    EXPECT_EQ(Step(), 2);
    EXPECT_EQ(jumped, 0);
    EXPECT_EQ(character->jumpState(), JumpState::Prepare);
    EXPECT_LT(math::Angle(pelvis().rotation(), standing), 1e-3f);
    character->JumpButtonTouch();
    EXPECT_EQ(jumped, 1);
    EXPECT_EQ(Steps([&] { return character->jumpState() == JumpState::Fly; }), 15);
}

TEST_F(CharacterPrepare, HeldHandstandLaunchesAfter1_6Seconds) {
    Start(CharacterJumpType::FromHands, JumpDirection::Right);
    character->JumpButtonTouch();
    // 81 steps count 1.62 s; the 82nd takes off, with the impulse at once.
    EXPECT_EQ(Steps([&] { return jumped == 1; }), 82);
    EXPECT_EQ(Step(), 4);
    EXPECT_FALSE(body().isKinematic());
    EXPECT_EQ(Steps([&] { return character->jumpState() == JumpState::Fly; }), 8);
}

TEST_F(CharacterPrepare, BarTakesOffAtTheReleaseWithoutOnJumped) {
    Start(CharacterJumpType::HorizontalBar, JumpDirection::Right);
    character->JumpButtonTouch();
    Frames(20);
    EXPECT_EQ(Step(), 1);
    character->JumpButtonTouch();
    EXPECT_EQ(Step(), 4);
    EXPECT_FALSE(body().isKinematic());
    // The bar's pass-through lasts 0.17 s: 9 steps count 0.18, the 10th starts the flight.
    EXPECT_EQ(Steps([&] { return character->jumpState() == JumpState::Fly; }), 10);
    Frames(30);
    EXPECT_EQ(jumped, 0);
}

TEST_F(CharacterPrepare, LeanTurnsThePelvisAboutTheStartPointFasterAndFaster) {
    const Vector3 start(1.0f, 2.0f, 0.0f);
    Start(CharacterJumpType::Standard, JumpDirection::Right, start);
    character->JumpButtonTouch();
    ASSERT_GE(Steps([&] { return Step() == 2; }), 0);
    const float radius = glm::length(pelvis().position() - start);
    // The pelvis's bearing from the start point, in degrees from straight up.
    auto bearing = [&] {
        const Vector3 d = pelvis().position() - start;
        return std::atan2(d.x, d.y) * math::RAD2DEG;
    };
    float last = bearing();
    float lastTurn = 0.0f;
    for (int i = 0; i < 20; ++i) {
        Frames(1);
        const float turn = bearing() - last;
        // Each frame turns factor x 5 x dt degrees, the factor growing by 3 x dt of itself first.
        if (i == 0) {
            // The frame that entered the lean has leant once already: this is the second.
            EXPECT_NEAR(turn, 1.1f * 1.06f * 1.06f * 5.0f * 0.02f, 1e-3f);
        } else {
            EXPECT_NEAR(turn / lastTurn, 1.0f + 3.0f * 0.02f, 2e-3f);
        }
        lastTurn = turn;
        last = bearing();
        EXPECT_NEAR(glm::length(pelvis().position() - start), radius, 1e-4f);
    }
    // Jumping right, the lean goes right.
    EXPECT_GT(pelvis().position().x, start.x + 0.01f);
}

TEST_F(CharacterPrepare, BarSwingCirclesTheBarAtTheJumpPowerSpeedAndAlternatesSteps) {
    settings.jumpPower = 1.5f;
    const Vector3 bar(0.0f, 6.0f, 0.0f);
    Start(CharacterJumpType::HorizontalBar, JumpDirection::Right, bar);
    character->JumpButtonTouch();
    EXPECT_FLOAT_EQ(character->horizontalBarRotateSpeed(), (0.5f * 0.6f + 1.0f) * 210.0f);
    const float radius = glm::length(pelvis().position() - bar);
    std::vector<int> steps;
    Quaternion last = pelvis().rotation();
    for (int i = 0; i < 100; ++i) {  // 2 s: more than a full turn at 273 degrees per second
        Frames(1);
        EXPECT_NEAR(math::Angle(last, pelvis().rotation()), 273.0f * 0.02f, 1e-2f);
        last = pelvis().rotation();
        EXPECT_NEAR(glm::length(pelvis().position() - bar), radius, 1e-3f);
        const int s = animator().GetInteger("JumpPrepareStep");
        if (steps.empty() || steps.back() != s) steps.push_back(s);
    }
    EXPECT_EQ(steps, (std::vector<int>{1, 2, 1, 2}));
}

// Velocity and spin right after the step that received the take-off impulses.
TEST_F(CharacterPrepare, TakeOffImpulsesFollowThePelvisAndTheFlipSide) {
    struct Row {
        CharacterJumpType kind;
        LookDirection look;
        FlipType flip;
        float torque;
    };
    const Row rows[] = {
        {CharacterJumpType::Standard, LookDirection::Back, FlipType::Backflip, 5},
        {CharacterJumpType::Straight, LookDirection::Front, FlipType::Frontflip, 5},
        {CharacterJumpType::FromHands, LookDirection::Back, FlipType::Frontflip, 5},
        {CharacterJumpType::HorizontalBar, LookDirection::Back, FlipType::Backflip, 10},
        {CharacterJumpType::HorizontalBar, LookDirection::Back, FlipType::Frontflip, 5},
        {CharacterJumpType::HorizontalBar, LookDirection::Front, FlipType::Frontflip, 10},
    };
    settings.jumpPower = 1.2f;
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "kind " << static_cast<int>(row.kind) << " look " << static_cast<int>(row.look)
                                        << " flip " << static_cast<int>(row.flip));
        settings.lookDirection = row.look;
        settings.flipType = row.flip;
        Start(row.kind, JumpDirection::Right);
        character->JumpButtonTouch();
        Frames(row.kind == CharacterJumpType::HorizontalBar ? 13 : 3);
        // The pelvis's pose when the impulse is given: after the release for the kinds that push at
        // once, after the push-off hold for the standing kinds (which does not turn it).
        const Vector3 up = pelvis().up(), right = pelvis().right();
        character->JumpButtonTouch();
        ASSERT_GE(Steps([&] { return Step() == 4; }), 0);
        // The standing kinds push in a step's FixedUpdate, so that step is in the velocity already;
        // the others push at the release, before the next step.
        if (row.kind == CharacterJumpType::HorizontalBar || row.kind == CharacterJumpType::FromHands) Frames(1);
        Vector3 impulse;
        switch (row.kind) {
            case CharacterJumpType::HorizontalBar:
                impulse = right * (row.look == LookDirection::Back ? -1.0f : 1.0f) * 52.0f * 1.2f;
                break;
            case CharacterJumpType::FromHands: impulse = up * 30.0f * 1.2f; break;
            default: impulse = up * -55.0f * 1.2f; break;
        }
        const Vector3 expected = impulse / MASS + Vector3(0.0f, -9.81f * 0.02f, 0.0f);
        EXPECT_LT(glm::length(body().velocity() - expected), 0.02f);
        const float f = character->flipSideDirection().z;
        EXPECT_NEAR(body().angularVelocity().z, f * row.torque / FLIP_INERTIA, 0.01f);
    }
}

TEST_F(CharacterPrepare, SettingsChangedAfterStartJumpAreReadAtTheirNextUse) {
    Start(CharacterJumpType::HorizontalBar, JumpDirection::Right);
    settings.lookDirection = LookDirection::Front;  // placed facing back; pushes as Front
    character->JumpButtonTouch();
    Frames(13);
    const Vector3 right = pelvis().right();
    character->JumpButtonTouch();
    Frames(1);
    EXPECT_GT(glm::dot(body().velocity(), right), 5.0f);
    // The placement and flip side were derived at StartJump and stay until recomputed.
    EXPECT_EQ(character->globalLookDirection(), JumpDirection::Right);
    EXPECT_EQ(character->flipSideDirection().z, 1.0f);
    character->UpdateFlipSideDirection();
    EXPECT_EQ(character->flipSideDirection().z, -1.0f);
}

TEST_F(CharacterPrepare, FlipTypeToggleRecomputesFlipSideAndTwistAxis) {
    for (JumpDirection d : {JumpDirection::Left, JumpDirection::Right}) {
        for (CharacterJumpType kind : {CharacterJumpType::Standard, CharacterJumpType::HorizontalBar}) {
            settings.flipType = FlipType::Backflip;
            Start(kind, d);
            const float back = character->flipSideDirection().z;
            EXPECT_EQ(character->twistDirection(), Vector3(0, -back, 0));
            settings.flipType = FlipType::Frontflip;
            character->UpdateFlipSideDirection();
            EXPECT_EQ(character->flipSideDirection(), Vector3(0, 0, -back));
            EXPECT_EQ(character->twistDirection(), Vector3(0, back, 0));
        }
    }
}

TEST_F(CharacterPrepare, FirstTouchSetsTheAnimatorStepAndMirrorByFlipType) {
    struct Row {
        CharacterJumpType kind;
        FlipType flip;
        int step;
        int mirror;
    };
    const Row rows[] = {
        {CharacterJumpType::Standard, FlipType::Backflip, 1, 0},
        {CharacterJumpType::Standard, FlipType::Frontflip, 2, 1},
        {CharacterJumpType::FromHands, FlipType::Frontflip, 2, 1},
        {CharacterJumpType::HorizontalBar, FlipType::Frontflip, 1, 1},
    };
    for (const Row& row : rows) {
        settings.flipType = row.flip;
        Start(row.kind, JumpDirection::Right);
        EXPECT_EQ(animator().GetInteger("JumpPrepareStep"), 0);
        character->JumpButtonTouch();
        EXPECT_EQ(animator().GetInteger("JumpPrepareStep"), row.step);
        EXPECT_EQ(animator().GetInteger("FromFlipTransition"), row.mirror);
        EXPECT_EQ(character->fromFlipTransition(), row.mirror);
    }
}

TEST_F(CharacterPrepare, ATrickHeldFromBeforeTheTakeOffStartsWithTheFlight) {
    struct Row {
        bool releasedBeforeTakeOff;
        int flip;
        float trick;
    };
    for (const Row row : {Row{false, 2, 2.0f}, Row{true, 0, 0.0f}}) {
        SCOPED_TRACE(row.releasedBeforeTakeOff);
        Start(CharacterJumpType::Standard, JumpDirection::Right);
        character->JumpButtonTouch();
        character->DoTrick(2);
        EXPECT_EQ(character->numberTrickAfterJump(), 2);
        if (row.releasedBeforeTakeOff) character->FromTrickToFly();
        character->JumpButtonTouch();
        ASSERT_GE(Steps([&] { return character->jumpState() == JumpState::Fly; }), 0);
        EXPECT_EQ(animator().GetInteger("Flip"), row.flip);
        EXPECT_EQ(character->currentTrick(), row.trick);
        const float f = character->flipSideDirection().z;
        const float spin = row.flip == 2 ? 4.5f * f : f * 5.0f / FLIP_INERTIA;
        EXPECT_NEAR(body().angularVelocity().z, spin, 0.05f);  // angular drag over the steps
    }
}

}  // namespace
}  // namespace salto::test
