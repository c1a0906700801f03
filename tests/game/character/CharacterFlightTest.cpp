// Tricks, twists, side flips and the flip counter of the real character in the air.
#include <cmath>

#include "game/character/CharacterFixture.h"

namespace salto::test {
namespace {

class CharacterFlight : public CharacterFixture {
protected:
    // The pelvis's front-back axis in the world: a turn about the long axis swings it round.
    Vector3 FrontBack() { return pelvis().right(); }
    // Degrees turned about the long axis since `from` (the twist axis is the pelvis's own y).
    float Turned(const Vector3& from) { return math::Angle(from, FrontBack()); }
};

TEST_F(CharacterFlight, TricksSetTheSpinAndReleaseDampsIt) {
    struct Row {
        int trick;
        float spin;
        float release;
    };
    const Row rows[] = {{1, 6.0f, 0.375f}, {2, 4.5f, 0.38f}, {3, 2.0f, 0.5f}, {5, 4.0f, 0.6f},
                        {6, 4.0f, 0.45f},  {9, 1.0f, 0.3f},  {0, 1.0f, 0.3f}};
    settings.flipSpeed = 1.25f;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.trick);
        Launch();
        const float f = character->flipSideDirection().z;
        character->DoTrick(row.trick);
        EXPECT_EQ(animator().GetInteger("Flip"), row.trick);
        EXPECT_EQ(character->currentTrick(), static_cast<float>(row.trick));
        EXPECT_EQ(body().angularVelocity(), Vector3(0.0f, 0.0f, row.spin * f * 1.25f));
        Frames(10);
        const Vector3 spin = body().angularVelocity();
        character->FromTrickToFly();
        EXPECT_LT(glm::length(body().angularVelocity() - spin * row.release), 1e-4f);
        EXPECT_EQ(animator().GetInteger("Flip"), 0);
        EXPECT_EQ(character->currentTrick(), 0.0f);
    }
}

TEST_F(CharacterFlight, ATrickAgainstTheCurrentSpinKeepsItsDirectionAndMirrorsThePose) {
    Launch();
    const float f = character->flipSideDirection().z;
    body().SetAngularVelocity(Vector3(0.0f, 0.0f, -f * 2.0f));  // turning the other way
    const int mirror = character->fromFlipTransition();
    character->DoTrick(1);
    EXPECT_EQ(body().angularVelocity(), Vector3(0.0f, 0.0f, -f * 6.0f));
    EXPECT_EQ(character->fromFlipTransition(), 1 - mirror);
    EXPECT_EQ(animator().GetInteger("FromFlipTransition"), 1 - mirror);
    // Turning with the trick: nothing to mirror.
    character->FromTrickToFly();
    body().SetAngularVelocity(Vector3(0.0f, 0.0f, f * 2.0f));
    character->DoTrick(2);
    EXPECT_EQ(body().angularVelocity(), Vector3(0.0f, 0.0f, f * 4.5f));
    EXPECT_EQ(character->fromFlipTransition(), 1 - mirror);
}

// 700 degrees per second turns 14 degrees a step: twelve full steps, then a 12-degree one ends the
// half turn exactly, 0.26 s in.
TEST_F(CharacterFlight, TwistTurnsInExactHalfTurnsAndStopsAtTheNextAfterRelease) {
    Launch();
    Freeze();
    const Vector3 start = FrontBack();
    const JumpDirection facing = character->globalLookDirection();
    const int mirror = character->fromFlipTransition();
    character->DoTrick(8);
    EXPECT_TRUE(character->inTwist());
    for (int step = 1; step <= 12; ++step) {
        Frames(1);
        EXPECT_NEAR(Turned(start), 14.0f * static_cast<float>(step), 1e-2f);
        EXPECT_EQ(character->globalLookDirection(), facing);
    }
    Frames(1);
    EXPECT_LT(glm::length(FrontBack() + start), 1e-4f);  // exactly half round
    EXPECT_NE(character->globalLookDirection(), facing);
    EXPECT_EQ(character->fromFlipTransition(), 1 - mirror);
    EXPECT_TRUE(character->inTwist());  // held: turns on

    Frames(3);
    character->FromTrickToFly();
    EXPECT_TRUE(character->exitFromTwist());
    EXPECT_EQ(animator().GetInteger("Flip"), 8);  // the twist ends first
    ASSERT_GE(CountFrames([&] { return !character->inTwist(); }), 0);
    EXPECT_LT(glm::length(FrontBack() - start), 1e-4f);  // a full turn, no more
    EXPECT_EQ(character->globalLookDirection(), facing);
    EXPECT_EQ(animator().GetInteger("Flip"), 0);
    EXPECT_EQ(character->currentTrick(), 0.0f);
    Frames(5);
    EXPECT_LT(glm::length(FrontBack() - start), 1e-4f);
}

// 450 degrees per second turns 9 degrees a step, so 20 steps land on 180 itself; the facing changes
// once the half turn is complete, never past it.
TEST_F(CharacterFlight, TwistLandingOnTheBoundaryTurnsExactly180) {
    Launch();
    Freeze();
    const Vector3 start = FrontBack();
    const JumpDirection facing = character->globalLookDirection();
    character->DoTrick(7);
    character->FromTrickToFly();
    ASSERT_GE(CountFrames([&] { return character->globalLookDirection() != facing; }, 30), 20);
    EXPECT_FALSE(character->inTwist());
    EXPECT_LT(glm::length(FrontBack() + start), 1e-4f);
    Frames(3);
    EXPECT_LT(glm::length(FrontBack() + start), 1e-4f);
}

TEST_F(CharacterFlight, TrickPressedDuringATwistWaitsForTheBoundaryOrIsDroppedByTheRelease) {
    for (bool releaseFirst : {false, true}) {
        SCOPED_TRACE(releaseFirst);
        Launch();
        const JumpDirection facing = character->globalLookDirection();
        character->DoTrick(8);
        Frames(2);
        if (releaseFirst) {
            character->FromTrickToFly();
            character->DoTrick(2);
            EXPECT_EQ(character->numberTrickAfterTwist(), 2);
        } else {
            character->DoTrick(2);
            EXPECT_EQ(character->numberTrickAfterTwist(), 2);
            character->FromTrickToFly();
            EXPECT_EQ(character->numberTrickAfterTwist(), 0);
        }
        EXPECT_EQ(animator().GetInteger("Flip"), 8);
        // The waiting trick starts in the step that completes the half turn.
        ASSERT_GE(CountFrames([&] { return character->globalLookDirection() != facing; }), 0);
        EXPECT_FALSE(character->inTwist());
        if (releaseFirst) {
            EXPECT_EQ(animator().GetInteger("Flip"), 2);
            EXPECT_EQ(character->currentTrick(), 2.0f);
            EXPECT_NEAR(std::fabs(body().angularVelocity().z), 4.5f, 0.01f);
        } else {
            EXPECT_EQ(animator().GetInteger("Flip"), 0);
            EXPECT_EQ(character->currentTrick(), 0.0f);
        }
    }
}

// A side flip turns out by 90 degrees, holds, and turns on by another 90 after the release: 180 in
// all, with one change of facing at the end of the first quarter.
TEST_F(CharacterFlight, SideFlipTurnsTwoExactQuarters) {
    Launch();
    Freeze();
    const Vector3 start = FrontBack();
    const JumpDirection facing = character->globalLookDirection();
    character->DoTrick(4);
    EXPECT_TRUE(character->isSideFlip());
    // 350 degrees per second: 7 a step, the 13th step ends the quarter at 90.
    Frames(12);
    EXPECT_NEAR(Turned(start), 84.0f, 1e-2f);
    EXPECT_EQ(character->sideFlipStep(), 0);
    Frames(1);
    EXPECT_NEAR(glm::dot(FrontBack(), start), 0.0f, 1e-4f);
    EXPECT_EQ(character->sideFlipStep(), 1);
    EXPECT_NE(character->globalLookDirection(), facing);
    const Vector3 sideways = FrontBack();
    Frames(20);  // held sideways
    EXPECT_LT(glm::length(FrontBack() - sideways), 1e-5f);

    character->FromTrickToFly();
    Frames(1);
    EXPECT_EQ(character->sideFlipStep(), 2);
    EXPECT_EQ(animator().GetInteger("Flip"), 0);
    EXPECT_LT(glm::length(FrontBack() - sideways), 1e-5f);  // no turn in the step that sees the release
    ASSERT_EQ(CountFrames([&] { return !character->isSideFlip(); }), 13);
    EXPECT_LT(glm::length(FrontBack() + start), 1e-4f);
    EXPECT_EQ(character->sideFlipStep(), 3);
    EXPECT_NE(character->globalLookDirection(), facing);
    EXPECT_EQ(character->currentTrick(), 0.0f);
}

TEST_F(CharacterFlight, SideFlipReleasedEarlyFinishesItsQuarterThenDampsAndTurnsOn) {
    Launch();
    const JumpDirection facing = character->globalLookDirection();
    character->DoTrick(4);
    Frames(3);
    character->FromTrickToFly();
    EXPECT_EQ(character->sideFlipStep(), 0);
    EXPECT_EQ(CountFrames([&] { return character->sideFlipStep() == 1; }), 10);  // the quarter's 13 steps
    const Vector3 spin = body().angularVelocity();
    Frames(1);  // phase 1 sees the release at once
    EXPECT_EQ(character->sideFlipStep(), 2);
    // One physics step of angular drag on top of the 0.375.
    EXPECT_NEAR(body().angularVelocity().z / spin.z, 0.375f, 2e-3f);
    EXPECT_EQ(CountFrames([&] { return !character->isSideFlip(); }), 13);
    EXPECT_NE(character->globalLookDirection(), facing);  // changed once, at the first quarter
}

TEST_F(CharacterFlight, FlipCounterLatchesBelowTheFootAndOnlyWithinTwoUnits) {
    Launch();
    Freeze();
    Transform& foot = *character->leftFoot();
    auto upsideDown = [&] { pelvis().SetRotation(math::Euler(0.0f, 180.0f, 0.0f)); };
    auto upright = [&] { pelvis().SetRotation(math::Euler(0.0f, 180.0f, 180.0f)); };
    const int before = character->jumpResult().flipCount;

    upsideDown();
    Frames(1);
    EXPECT_EQ(character->jumpResult().flipCount, before + 1);
    EXPECT_TRUE(character->flipCalculated());
    Frames(5);  // still below: latched
    EXPECT_EQ(character->jumpResult().flipCount, before + 1);
    upright();
    Frames(1);
    EXPECT_FALSE(character->flipCalculated());

    // Far from the foot along x nothing counts, not even the latch's release.
    upsideDown();
    foot.SetPosition(pelvis().position() + Vector3(2.0f, 1.0f, 0.0f));
    Frames(1);
    EXPECT_EQ(character->jumpResult().flipCount, before + 1);
    EXPECT_FALSE(character->flipCalculated());
    foot.SetPosition(pelvis().position() + Vector3(1.99f, 1.0f, 0.0f));
    Frames(1);
    EXPECT_EQ(character->jumpResult().flipCount, before + 2);
    foot.SetPosition(pelvis().position() + Vector3(-2.5f, -1.0f, 0.0f));
    Frames(1);
    EXPECT_TRUE(character->flipCalculated());  // above the foot, but too far to unlatch
}

TEST_F(CharacterFlight, TrickCallsAfterTheEndDoNothing) {
    Launch();
    character->collisionController()->OnFall.Raise();
    ASSERT_EQ(character->jumpState(), JumpState::Ended);
    character->DoTrick(1);
    character->FromTrickToFly();
    EXPECT_EQ(animator().GetInteger("Flip"), 0);
    EXPECT_EQ(character->currentTrick(), 0.0f);
    EXPECT_EQ(character->numberTrickAfterJump(), 0);
}

}  // namespace
}  // namespace salto::test
