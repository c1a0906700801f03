/*
 * Tests playback: which state an animator is in, how it moves between states, and what it writes
 * to the animated objects. Each fixture test builds a controller from JSON, gives it to the
 * animator on "Rig", moves time on with Update or a runtime frame, and reads the result from the
 * bones, the colour probe or the flag. Update(0) evaluates transitions and writes the pose without
 * moving time, which lets tests check exact values. Two tests without the fixture sample tracks
 * and clips directly.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/animation/IColorTarget.h"
#include "engine/core/Component.h"
#include "engine/core/Runtime.h"
#include "support/AllocationCounter.h"

using namespace salto;

namespace {

// Receives colour tracks without needing a renderer. The write counter tells a colour that was
// never written from one that was written with the value it already had.
class ColorProbe : public Component, public IColorTarget {
public:
    Color GetColor() const override { return color; }
    void SetColor(const Color& c) override {
        color = c;
        ++writes;
    }
    Color color{1, 1, 1, 1};
    int writes = 0;
};

// Writes a bone in Update and reads it back in LateUpdate, to see where the animator runs.
class FrameProbe : public Component {
public:
    // Must be set before the first frame, because both callbacks use it without a test.
    Transform* bone = nullptr;
    Vector3 seenInLateUpdate{0};
    void Update() override { bone->SetLocalPosition({-5, -5, -5}); }
    void LateUpdate() override { seenInLateUpdate = bone->localPosition(); }
};

// There is no asset database here, so the controllers in these tests carry their clips inline.
std::shared_ptr<const AnimatorController> Controller(const nlohmann::json& j) {
    return AnimatorController::Parse(j, "test/controller.json", nullptr);
}

// A one-track clip keying Hips' local position from `from` at 0 to `to` at `length`.
nlohmann::json Slide(std::vector<float> from, std::vector<float> to, float length = 1) {
    // With the default length, a slide from y 0 to y 2 stands at y 1 after 0.5 seconds; many
    // expected values below are worked out this way.
    return {{"tracks",
             {{{"path", "Hips"},
               {"property", "localPosition"},
               {"keys", {{{"time", 0}, {"value", from}}, {{"time", length}, {"value", to}}}}}}}};
}

// Stay slides Hips up; Crouch holds it aside, and is entered while the int "Step" equals 1.
std::shared_ptr<const AnimatorController> StayOrCrouch() {
    // There is no transition back from Crouch, so a test that wants Stay again calls Play, and
    // must first move "Step" away from 1 or the next update leaves Stay at once.
    return Controller(
        {{"parameters", {{{"name", "Step"}, {"type", "int"}}}},
         {"states", {{{"name", "Stay"}, {"clip", Slide({0, 0, 0}, {0, 2, 0})}},
                     {{"name", "Crouch"}, {"clip", Slide({3, 0, 0}, {3, 0, 0})}}}},
         {"transitions",
          {{{"from", "Stay"}, {"to", "Crouch"}, {"conditions", {{{"parameter", "Step"}, {"mode", "Equals"}, {"value", 1}}}}}}}});
}

bool Near(const Vector3& a, const Vector3& b, float eps = 1e-4f) { return glm::length(a - b) < eps; }

// Builds the tree that the track paths refer to: Hips, Icon and Flag lie under Rig, and Spine
// under Hips. Paths start below the animator's own object, hence "Hips/Spine" without "Rig". The
// objects belong to the runtime, so a test that destroys one must not use its pointer afterwards.
class AnimatorTest : public ::testing::Test {
protected:
    AnimatorTest() {
        system = rt.AddSystem<AnimationSystem>();
        rig = rt.CreateObject("Rig");
        hips = rt.CreateObject("Hips", rig);
        spine = rt.CreateObject("Spine", hips);
        icon = rt.CreateObject("Icon", rig);
        probe = icon->AddComponent<ColorProbe>();
        flag = rt.CreateObject("Flag", rig);
        animator = rig->AddComponent<Animator>();
    }
    Transform& Hips() { return hips->transform(); }

    Runtime rt;
    AnimationSystem* system;
    Object *rig, *hips, *spine, *icon, *flag;
    ColorProbe* probe;
    Animator* animator;
};

}  // namespace

TEST_F(AnimatorTest, PlayRestartsAndUpdateWithZeroAppliesThePoseAtOnce) {
    animator->SetController(Controller({{"states",
                                         {{{"name", "Stay"}, {"clip", Slide({0, 0, 0}, {0, 2, 0})}},
                                          {{"name", "Handstand"}, {"clip", Slide({0, 5, 0}, {0, 9, 0})}}}}}));
    // Handstand is the second state, so reaching it shows that Play chose it and not the default.
    animator->Play("Handstand");
    EXPECT_TRUE(Near(Hips().localPosition(), {0, 0, 0})) << "Play alone writes nothing";
    animator->Update(0);
    EXPECT_TRUE(animator->IsInState("Handstand"));
    EXPECT_TRUE(Near(Hips().localPosition(), {0, 5, 0}));

    // Half of the one-second slide from 5 to 9 gives 5 + 0.5 * 4 = 7.
    animator->Update(0.5f);
    EXPECT_TRUE(Near(Hips().localPosition(), {0, 7, 0}));
    animator->Play("Handstand");  // the same state again starts over
    animator->Update(0);
    EXPECT_FLOAT_EQ(animator->stateTime(), 0);
    EXPECT_TRUE(Near(Hips().localPosition(), {0, 5, 0}));

    animator->Play("NoSuchState");  // reported, changes nothing
    EXPECT_TRUE(animator->IsInState("Handstand"));
}

TEST_F(AnimatorTest, DisabledAnimatorDoesNothingButKeepsParametersAndPlay) {
    animator->SetController(StayOrCrouch());
    // No clip here produces (7, 7, 7), so finding it unchanged later proves that nothing was
    // written.
    Hips().SetLocalPosition({7, 7, 7});
    animator->SetEnabled(false);
    animator->SetInteger("Step", 1);
    animator->Play("Stay");
    // Time must stand still on both routes, the direct update and the runtime's frame.
    animator->Update(0.5f);
    rt.Frame(1.0 / 60);
    EXPECT_TRUE(Near(Hips().localPosition(), {7, 7, 7}));
    EXPECT_FLOAT_EQ(animator->stateTime(), 0);
    EXPECT_TRUE(animator->IsInState("Stay"));
    EXPECT_EQ(animator->GetInteger("Step"), 1);

    // "Step" became 1 while the animator was disabled, so the first evaluation after enabling
    // leaves Stay for Crouch, which holds x at 3.
    animator->SetEnabled(true);
    animator->Update(0);
    EXPECT_TRUE(animator->IsInState("Crouch"));
    EXPECT_TRUE(Near(Hips().localPosition(), {3, 0, 0}));
}

// Covers each condition mode with one value that fires and one that does not. Greater and Less are
// strict: with a condition value of 2, a parameter of 3 satisfies Greater and 2 does not.
TEST_F(AnimatorTest, ConditionModesDecideWhetherTheTransitionFires) {
    // Each case starts from a parameter value on which the condition does not hold.
    struct Case {
        const char* type;
        const char* mode;
        int conditionValue;
        int startValue;
        int parameterValue;
        bool fires;
    } cases[] = {
        {"int", "Equals", 2, 0, 2, true},     {"int", "Equals", 2, 0, 3, false},
        {"int", "NotEquals", 2, 2, 3, true},  {"int", "NotEquals", 2, 2, 2, false},
        {"int", "Greater", 2, 0, 3, true},    {"int", "Greater", 2, 0, 2, false},
        {"int", "Less", 2, 5, 1, true},       {"int", "Less", 2, 5, 2, false},
        {"bool", "True", 0, 0, 1, true},      {"bool", "True", 0, 0, 0, false},
        {"bool", "False", 0, 1, 0, true},     {"bool", "False", 0, 1, 1, false},
    };
    for (const Case& c : cases) {
        bool isInt = std::string(c.type) == "int";
        nlohmann::json cond = {{"parameter", "P"}, {"mode", c.mode}};
        // True and False compare with nothing, so only int conditions get a value; conditionValue
        // is unused in the bool rows.
        if (isInt) cond["value"] = c.conditionValue;
        nlohmann::json param = {{"name", "P"}, {"type", c.type}};
        if (isInt)
            param["default"] = c.startValue;
        else
            param["default"] = c.startValue != 0;
        // A new controller for each case puts the state and the parameter back to their defaults.
        animator->SetController(Controller({{"parameters", {param}},
                                            {"states", {{{"name", "A"}}, {{"name", "B"}}}},
                                            {"transitions", {{{"from", "A"}, {"to", "B"}, {"conditions", {cond}}}}}}));
        animator->Update(0);
        // If the transition had fired already, being in B later would prove nothing about the new
        // value, so the test stops here.
        ASSERT_TRUE(animator->IsInState("A")) << c.mode << " fired on the default value";
        if (isInt)
            animator->SetInteger("P", c.parameterValue);
        else
            animator->SetBool("P", c.parameterValue != 0);
        animator->Update(0);
        EXPECT_EQ(animator->IsInState("B"), c.fires) << c.mode << " " << c.conditionValue << " with " << c.parameterValue;
    }
}

TEST_F(AnimatorTest, ParameterChangesWalkThroughStatesAndAnyStateNeverRestartsItself) {
    animator->SetController(Controller(
        {{"parameters", {{{"name", "Flip"}, {"type", "int"}}, {{"name", "Land"}, {"type", "bool"}}}},
         {"states",
          {{{"name", "Fly"}, {"loop", true}, {"clip", Slide({0, 0, 0}, {0, 1, 0})}},
           {{"name", "Trick"}, {"loop", true}, {"clip", Slide({1, 0, 0}, {2, 0, 0})}},
           {{"name", "Landing"}, {"clip", Slide({0, -1, 0}, {0, -1, 0})}}}},
         {"transitions",
          {{{"from", "*"}, {"to", "Trick"}, {"conditions", {{{"parameter", "Flip"}, {"mode", "Greater"}, {"value", 0}}}}},
           {{"from", "Trick"}, {"to", "Fly"}, {"conditions", {{{"parameter", "Flip"}, {"mode", "Equals"}, {"value", 0}}}}},
           {{"from", "Fly"}, {"to", "Landing"}, {"conditions", {{{"parameter", "Land"}, {"mode", "True"}}}}}}}}));
    animator->Update(0);
    EXPECT_TRUE(animator->IsInState("Fly")) << "the first state is the default";

    // Trick is entered through the "*" transition, whose condition goes on holding while "Flip" is
    // 3. It therefore matches again on each later update and must then be ignored.
    animator->SetInteger("Flip", 3);
    animator->Update(0.1f);
    EXPECT_TRUE(animator->IsInState("Trick"));
    animator->Update(0.25f);
    animator->Update(0.25f);
    // The three updates add up to 0.6, but the 0.1 step that made the change is not counted in
    // Trick, which starts at 0. The other two give 0.5, and the slide from x 1 to 2 is then at
    // 1.5.
    EXPECT_FLOAT_EQ(animator->stateTime(), 0.5f) << "the any-state transition must not restart the playing state";
    EXPECT_TRUE(Near(Hips().localPosition(), {1.5f, 0, 0}));

    // Both changes are made before one update: the first allows Trick to Fly and the second Fly to
    // Landing. Only one step may be taken per update, so Landing needs a second one.
    animator->SetInteger("Flip", 0);
    animator->SetBool("Land", true);
    animator->Update(0);
    EXPECT_TRUE(animator->IsInState("Fly")) << "one transition per evaluation";
    animator->Update(0);
    EXPECT_TRUE(animator->IsInState("Landing"));
    EXPECT_TRUE(Near(Hips().localPosition(), {0, -1, 0}));

    animator->SetInteger("NoSuchParameter", 1);  // reported, changes nothing
    // Had the call worked, "Flip" would no longer read 0.
    animator->SetBool("Flip", true);             // wrong type: reported, changes nothing
    EXPECT_EQ(animator->GetInteger("Flip"), 0);
}

// The exit time is a share of the clip, not seconds. Push lasts 0.5 s, so 0.3 s is 0.6 of it and
// too early, while 0.6 s is 1.2 of it and past the exit time of 1.0. Read as seconds, 0.6 would
// not be enough.
TEST_F(AnimatorTest, ExitTimeWaitsForTheSourceStateToReachIt) {
    animator->SetController(Controller({{"states",
                                         {{{"name", "Push"}, {"clip", Slide({0, 0, 0}, {1, 0, 0}, 0.5f)}},
                                          {{"name", "Fly"}, {"clip", Slide({9, 0, 0}, {9, 0, 0})}}}},
                                        {"transitions", {{{"from", "Push"}, {"to", "Fly"}, {"exitTime", 1.0}}}}}));
    animator->Update(0.3f);
    EXPECT_TRUE(animator->IsInState("Push"));
    EXPECT_NEAR(animator->normalizedTime(), 0.6f, 1e-5f);
    animator->Update(0.3f);
    EXPECT_TRUE(animator->IsInState("Fly"));
    EXPECT_TRUE(Near(Hips().localPosition(), {9, 0, 0}));
}

TEST_F(AnimatorTest, BlendMixesOutgoingAndIncomingPoses) {
    // A single key makes the rotation constant over the clip. The angle is given in degrees about
    // x.
    auto rotation = [](float x) {
        return nlohmann::json{{"path", "Hips/Spine"}, {"property", "localRotation"}, {"keys", {{{"time", 0}, {"value", {x, 0, 0}}}}}};
    };
    // Both clips stand still, so any movement during the transition comes from the blend weight
    // alone.
    nlohmann::json stay = Slide({0, 0, 0}, {0, 0, 0});
    stay["tracks"].push_back(rotation(0));
    nlohmann::json crouch = Slide({10, 0, 0}, {10, 0, 0});
    crouch["tracks"].push_back(rotation(90));
    crouch["tracks"].push_back({{"path", "Icon"}, {"property", "color"}, {"keys", {{{"time", 0}, {"value", "#ff0000"}}}}});
    animator->SetController(Controller(
        {{"parameters", {{{"name", "Step"}, {"type", "int"}}}},
         {"states", {{{"name", "Stay"}, {"clip", stay}}, {{"name", "Crouch"}, {"clip", crouch}}}},
         {"transitions",
          {{{"from", "Stay"},
            {"to", "Crouch"},
            {"duration", 0.2},
            {"conditions", {{{"parameter", "Step"}, {"mode", "Equals"}, {"value", 1}}}}}}}}));
    // Settles the animator in Stay first, so that the update after "Step" changes is exactly the
    // start of the blend.
    animator->Update(0);
    animator->SetInteger("Step", 1);
    animator->Update(0);
    ASSERT_TRUE(animator->isInTransition());
    EXPECT_EQ(animator->nextStateName(), "Crouch");
    EXPECT_TRUE(Near(Hips().localPosition(), {0, 0, 0})) << "a blend that has just begun shows the outgoing pose";

    // 0.1 s of a 0.2 s blend is half way: x lies at 5 between 0 and 10, and the spine at 45
    // degrees between 0 and 90.
    animator->Update(0.1f);
    EXPECT_NEAR(animator->transitionProgress(), 0.5f, 1e-5f);
    EXPECT_TRUE(Near(Hips().localPosition(), {5, 0, 0}));
    EXPECT_NEAR(math::Angle(spine->transform().localRotation(), math::Euler(45, 0, 0)), 0.0f, 0.05f);
    // Only the incoming state keys the colour: it fades from the colour the image had.
    EXPECT_NEAR(probe->color.g, 0.5f, 1e-4f);
    EXPECT_NEAR(probe->color.r, 1.0f, 1e-4f);

    animator->Update(0.1f);
    EXPECT_FALSE(animator->isInTransition());
    EXPECT_TRUE(animator->IsInState("Crouch"));
    EXPECT_TRUE(Near(Hips().localPosition(), {10, 0, 0}));
    EXPECT_NEAR(math::Angle(spine->transform().localRotation(), math::Euler(90, 0, 0)), 0.0f, 0.05f);
    EXPECT_EQ(probe->color, Color(1, 0, 0, 1));

    animator->Play("Stay");  // Play cancels a blend at once
    // With "Step" still at 1, the update below would start the blend to Crouch again.
    animator->SetInteger("Step", 0);
    animator->Update(0);
    EXPECT_FALSE(animator->isInTransition());
    EXPECT_TRUE(Near(Hips().localPosition(), {0, 0, 0}));
}

// The clip keys only Hips' position and Flag's active state. Scale, rotation and the spine get
// unusual values first, so a write of some default pose would show.
TEST_F(AnimatorTest, WritesOnlyWhatItsClipsKey) {
    nlohmann::json clip = Slide({1, 0, 0}, {1, 0, 0});
    clip["tracks"].push_back({{"path", "Flag"}, {"property", "active"},
                              {"keys", {{{"time", 0}, {"value", false}}, {{"time", 0.5}, {"value", true}}}}});
    animator->SetController(Controller({{"states", {{{"name", "Stay"}, {"clip", clip}}}}}));
    spine->transform().SetLocalPosition({4, 4, 4});
    Hips().SetLocalScale({2, 2, 2});
    Hips().SetLocalRotation(math::Euler(0, 30, 0));
    animator->Update(0);
    EXPECT_TRUE(Near(Hips().localPosition(), {1, 0, 0}));
    EXPECT_TRUE(Near(Hips().localScale(), {2, 2, 2}));
    EXPECT_NEAR(math::Angle(Hips().localRotation(), math::Euler(0, 30, 0)), 0.0f, 1e-3f);
    EXPECT_TRUE(Near(spine->transform().localPosition(), {4, 4, 4}));
    EXPECT_EQ(probe->writes, 0);
    EXPECT_FALSE(flag->activeSelf());
    // The key that switches the flag on lies at 0.5. The time is now 0.49, and the next step of
    // 0.02 takes it to 0.51.
    animator->Update(0.49f);
    EXPECT_FALSE(flag->activeSelf()) << "the active flag holds each key until the next";
    animator->Update(0.02f);
    EXPECT_TRUE(flag->activeSelf());
}

// Both states use the same slide and the same 1.25 s. The looping one wraps to 0.25 and shows 4 *
// 0.25 = 1; the other stays at its end value of 4.
TEST_F(AnimatorTest, LoopingStatesWrapAndOthersHoldTheirLastKey) {
    animator->SetController(Controller({{"states",
                                         {{{"name", "Loop"}, {"loop", true}, {"clip", Slide({0, 0, 0}, {4, 0, 0})}},
                                          {{"name", "Once"}, {"clip", Slide({0, 0, 0}, {4, 0, 0})}}}}}));
    animator->Play("Loop");
    animator->Update(1.25f);
    EXPECT_TRUE(Near(Hips().localPosition(), {1, 0, 0}));
    animator->Play("Once");
    animator->Update(1.25f);
    EXPECT_TRUE(Near(Hips().localPosition(), {4, 0, 0}));
}

// A state held at its end is not sampled again, but its pose is still written over what code did
// to the targets; a state left and entered again gives its own values, not the other state's.
TEST_F(AnimatorTest, HeldStatesStillWriteTheirPoseAndReenteredStatesTheirOwn) {
    nlohmann::json turn = Slide({0, 0, 0}, {4, 0, 0});
    turn["tracks"].push_back({{"path", "Hips/Spine"},
                              {"property", "localRotation"},
                              {"keys", {{{"time", 0}, {"value", {0, 0, 0}}}, {{"time", 1}, {"value", {0, 90, 0}}}}}});
    animator->SetController(Controller({{"states",
                                         {{{"name", "Turn"}, {"clip", turn}},
                                          {{"name", "Lift"}, {"clip", Slide({0, 0, 0}, {0, 3, 0})}}}}}));
    Transform& spineT = spine->transform();
    const Quaternion turned = math::Euler(Vector3(0, 90, 0));
    animator->Play("Turn");
    // 1.5 s is past the end of the one-second clip, so the state is held from here on.
    animator->Update(1.5f);
    ASSERT_TRUE(Near(Hips().localPosition(), {4, 0, 0}));
    // Two rounds show that the pose is written on each update and not just once after the end is
    // reached.
    for (int frame = 0; frame < 2; ++frame) {
        SCOPED_TRACE(frame);
        Hips().SetLocalPosition({9, 9, 9});
        // This is the identity rotation, far from the 90 degrees the clip ends with.
        spineT.SetLocalRotation(Quaternion(1, 0, 0, 0));
        animator->Update(0.1f);
        EXPECT_TRUE(Near(Hips().localPosition(), {4, 0, 0}));
        // A quaternion and its negative are the same rotation, so the absolute dot product is
        // compared with 1.
        EXPECT_NEAR(glm::abs(glm::dot(spineT.localRotation(), turned)), 1.0f, 1e-5f);
    }
    // Lift ends at (0, 3, 0). Values kept from it must not appear when Turn is played and held
    // again below.
    animator->Play("Lift");
    animator->Update(1.5f);
    EXPECT_TRUE(Near(Hips().localPosition(), {0, 3, 0}));
    animator->Play("Turn");
    animator->Update(1.5f);
    EXPECT_TRUE(Near(Hips().localPosition(), {4, 0, 0}));
}

// Effects move nothing but pictures: headless nobody watches, so their poses are not written, while
// their state and time go on; once watched, the next update writes the whole current pose.
TEST_F(AnimatorTest, PicturesOnlyAnimatorsWriteOnlyWhilePicturesAreWatched) {
    animator->SetController(StayOrCrouch());
    animator->SetPicturesOnly(true);
    ASSERT_FALSE(rt.picturesWatched()) << "a runtime without a renderer watches nothing";
    Hips().SetLocalPosition({7, 7, 7});
    animator->Play("Stay");
    animator->Update(0.5f);
    rt.Frame(1.0 / 60);
    EXPECT_TRUE(Near(Hips().localPosition(), {7, 7, 7}));
    EXPECT_TRUE(animator->IsInState("Stay"));
    // The half second of the direct update and the frame's 1/60 both count, though neither wrote a
    // pose.
    EXPECT_NEAR(animator->stateTime(), 0.5f + 1.0f / 60, 1e-6f) << "time goes on unwatched";

    rt.SetPicturesWatched(true);
    // Brings the state time to exactly 0.75, where the slide to y 2 stands at 1.5.
    animator->Update(0.25f - 1.0f / 60);
    EXPECT_TRUE(Near(Hips().localPosition(), {0, 1.5f, 0}));

    rt.SetPicturesWatched(false);
    animator->SetInteger("Step", 1);
    animator->Update(0.1f);
    EXPECT_TRUE(animator->IsInState("Crouch")) << "transitions still fire unwatched";
    // The picture still shows the last pose written while watched, although the state has already
    // changed to Crouch.
    EXPECT_TRUE(Near(Hips().localPosition(), {0, 1.5f, 0}));
    rt.SetPicturesWatched(true);
    animator->Update(0);
    EXPECT_TRUE(Near(Hips().localPosition(), {3, 0, 0})) << "the state reached meanwhile is written whole";

    animator->SetPicturesOnly(false);
    rt.SetPicturesWatched(false);
    // Needed before Play, or the update would go straight on to Crouch and hide what is being
    // tested.
    animator->SetInteger("Step", 0);
    animator->Play("Stay");
    animator->Update(0.5f);
    EXPECT_TRUE(Near(Hips().localPosition(), {0, 1, 0})) << "other animators write watched or not";
}

// A state sampled again later reads only its moving tracks; the still ones must keep being written
// over what code did to their targets, with exactly the values a fresh sample gives.
TEST_F(AnimatorTest, StillTracksOfAMovingStateAreStillWrittenExactly) {
    // Only the position track moves. The rotation has two equal keys and the colour a single one,
    // which are the two ways a track can be still.
    nlohmann::json clip = Slide({0, 0, 0}, {4, 0, 0});
    clip["tracks"].push_back({{"path", "Hips/Spine"}, {"property", "localRotation"},
                              {"keys", {{{"time", 0}, {"value", {10, 30, 5}}}, {{"time", 0.5}, {"value", {10, 30, 5}}}}}});
    clip["tracks"].push_back({{"path", "Icon"}, {"property", "color"}, {"keys", {{{"time", 0}, {"value", "#336699"}}}}});
    animator->SetController(Controller({{"states", {{{"name", "Slide"}, {"clip", clip}}}}}));
    Transform& spineT = spine->transform();
    // Normalized because the comparison in the loop is exact, with no tolerance.
    const Quaternion still = glm::normalize(math::Euler(Vector3(10, 30, 5)));
    const float tintGreen = 0x66 / 255.0f;
    animator->Update(0.25f);
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(frame);
        // Each round starts 0.25 s later than the one before, and a quarter of the slide to 4 is
        // 1, so x goes 1, 2, 3.
        EXPECT_TRUE(Near(Hips().localPosition(), {1.0f + static_cast<float>(frame), 0, 0}));
        EXPECT_EQ(spineT.localRotation(), still);
        EXPECT_NEAR(probe->color.g, tintGreen, 1e-6f);
        // Spoiling the rotation and colour after each check means that the next round can pass
        // only if both were written again.
        spineT.SetLocalRotation(Quaternion(1, 0, 0, 0));
        probe->color = Color(0, 0, 0, 1);
        animator->Update(0.25f);
    }
}

// Sample returns the index of the key whose value it gives, or -1 for a mixture of two keys. The
// position track has keys at 0.5 and 1.5: time 1.0 gives (1 + 3) / 2 = 2 and -1, while times
// before the first or after the last key give that key. The active track never mixes, so 1.5 still
// gives key 1.
TEST(AnimationTrackTest, SamplingTellsWhichKeyAValueIs) {
    AnimationTrack move{"", AnimatedProperty::LocalPosition, {{0.5f, Vector4(1, 0, 0, 0)}, {1.5f, Vector4(3, 0, 0, 0)}}};
    AnimationTrack flag{"", AnimatedProperty::Active,
                        {{0, Vector4(0)}, {1, Vector4(1, 0, 0, 0)}, {2, Vector4(0)}}};
    struct Case {
        const AnimationTrack* track;
        float time;
        int key;
        float x;
    };
    const Case cases[] = {
        {&move, 0.0f, 0, 1},   {&move, 0.5f, 0, 1}, {&move, 1.0f, -1, 2}, {&move, 1.5f, 1, 3},
        {&move, 9.0f, 1, 3},   {&flag, 0.5f, 0, 0}, {&flag, 1.5f, 1, 1},  {&flag, 2.5f, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << AnimatedPropertyName(c.track->property) << " at " << c.time);
        // No key holds -7, so a call that left the output untouched would be noticed.
        Vector4 v(-7);
        EXPECT_EQ(c.track->Sample(c.time, v), c.key);
        EXPECT_FLOAT_EQ(v.x, c.x);
        EXPECT_EQ(v, c.track->Sample(c.time));
    }
}

TEST(AnimationClipTest, KnowsItsMovingTracksAndItsKeysAsRotations) {
    // Track 1 has two equal keys and track 0 only one, so neither moves. In track 3 the keys 0 and
    // -0 compare equal as floats, yet the track must be listed as moving.
    AnimationClip clip("clip", {{"A", AnimatedProperty::LocalRotation, {{0, Vector4(0, 90, 0, 0)}}},
                                {"A", AnimatedProperty::LocalPosition, {{0, Vector4(1)}, {1, Vector4(1)}}},
                                {"B", AnimatedProperty::LocalRotation, {{0, Vector4(0)}, {1, Vector4(45, 0, 0, 0)}}},
                                {"B", AnimatedProperty::LocalPosition, {{0, Vector4(0.0f)}, {1, Vector4(-0.0f)}}}});
    EXPECT_EQ(clip.varyingTracks(), (std::vector<std::uint32_t>{2, 3})) << "a -0 key is not the same as a 0 key";
    EXPECT_EQ(clip.keyRotation(0, 0), math::Euler(Vector3(0, 90, 0)));
    // The arguments are track and key: the second key of track 2 is 45 degrees about x.
    EXPECT_EQ(clip.keyRotation(2, 1), math::Euler(Vector3(45, 0, 0)));
}

// Tracks with the same key times find their place among the keys once; interleaved with tracks of
// other times (as a burst's pieces are), each must still get exactly what sampling it alone gives.
TEST_F(AnimatorTest, TracksSharingKeyTimesGetExactlyTheirOwnValues) {
    auto track = [](const char* path, const char* property, std::vector<std::pair<float, nlohmann::json>> keys) {
        nlohmann::json k = nlohmann::json::array();
        for (auto& [time, value] : keys) k.push_back({{"time", time}, {"value", value}});
        return nlohmann::json{{"path", path}, {"property", property}, {"keys", k}};
    };
    // Tracks 0 and 2 share the key times 0 and 1, tracks 1, 3 and 4 share 0, 0.3 and 1, and track
    // 5 has times of its own. Listing them interleaved means that a place found for one group must
    // not be used for another.
    const nlohmann::json clip = {
        {"tracks",
         {track("Hips", "localPosition", {{0, {0, 0, 0}}, {1, {3, 1, 2}}}),
          track("Hips", "localRotation", {{0, {0, 0, 0}}, {0.3f, {10, 80, 5}}, {1, {0, 200, 30}}}),
          track("Hips/Spine", "localRotation", {{0, {5, 0, 0}}, {1, {-40, 10, 0}}}),
          track("Flag", "active", {{0, true}, {0.3f, false}, {1, true}}),
          track("Icon", "color", {{0, "#ff000080"}, {0.3f, "#00ff00"}, {1, "#0000ff"}}),
          track("Hips/Spine", "localPosition", {{0, {1, 1, 1}}, {0.6f, {2, 0, -1}}, {1, {0, 0, 0}}})}}};
    animator->SetController(Controller({{"states", {{{"name", "Burst"}, {"clip", clip}}}}}));
    // Refers into the controller held by the animator, so it stays valid only while that
    // controller is set.
    const AnimationClip& parsed = *animator->controller()->states()[0].clip;
    Transform& spineT = spine->transform();
    float time = 0;
    // The running times are about 0, 0.1, 0.3, 0.3, 0.55, 0.85 and 1.35. They cover the start, a
    // shared key time, a repeated time, points between keys and a time past the end.
    for (float dt : {0.0f, 0.1f, 0.2f, 0.0f, 0.25f, 0.3f, 0.5f}) {
        time += dt;
        SCOPED_TRACE(testing::Message() << "at " << time);
        animator->Update(dt);
        const auto& tr = parsed.tracks();
        auto quat = [](const Vector4& euler) { return math::Euler(Vector3(euler)); };
        // The state does not loop, so anything past one second shows the last keys.
        const float t = std::min(time, 1.0f);
        EXPECT_EQ(Hips().localPosition(), Vector3(tr[0].Sample(t)));
        EXPECT_EQ(Hips().localRotation(), glm::normalize(quat(tr[1].Sample(t))));
        EXPECT_EQ(spineT.localRotation(), glm::normalize(quat(tr[2].Sample(t))));
        // An active track is sampled as a number, and 0.5 or more means on.
        EXPECT_EQ(flag->activeSelf(), tr[3].Sample(t).x >= 0.5f);
        const Vector4 c = tr[4].Sample(t);
        EXPECT_EQ(probe->color, Color(c.x, c.y, c.z, c.w));
        EXPECT_EQ(spineT.localPosition(), Vector3(tr[5].Sample(t)));
    }
    EXPECT_EQ(parsed.keyTimesGroup(0), parsed.keyTimesGroup(2));
    EXPECT_NE(parsed.keyTimesGroup(0), parsed.keyTimesGroup(1));
    // Tracks are grouped by equal key times, and both the groups and the tracks inside them keep
    // the order of the clip: 0 and 2, then 1, 3 and 4, then 5.
    EXPECT_EQ(parsed.varyingTracksByKeyTimes(), (std::vector<std::uint32_t>{0, 2, 1, 3, 4, 5}));
}

TEST_F(AnimatorTest, SystemRunsAnimatorsAfterUpdateAndBeforeLateUpdate) {
    nlohmann::json clip = Slide({0, 0, 0}, {6, 0, 0});
    clip["tracks"].push_back({{"path", "Hips/Spine"}, {"property", "localScale"}, {"keys", {{{"time", 0}, {"value", {2, 2, 2}}}}}});
    animator->SetController(Controller({{"states", {{{"name", "Stay"}, {"speed", 2}, {"clip", clip}}}}}));
    auto* frameProbe = rig->AddComponent<FrameProbe>();
    frameProbe->bone = &Hips();
    // The time scale is static and not part of this fixture's runtime, so the test sets the value
    // its numbers rely on.
    Time::SetTimeScale(1);
    rt.Frame(0.1);
    // The probe writes -5 in Update, so reading the clip's value in LateUpdate means that the
    // animator ran in between.
    EXPECT_TRUE(Near(frameProbe->seenInLateUpdate, {1.2f, 0, 0}));  // 0.1 s at speed 2 of a 1 s clip over 6

    rig->SetActive(false);  // an inactive animator is skipped
    rt.Frame(0.1);
    // State time includes the speed: the one active frame of 0.1 s at speed 2 gave 0.2, and the
    // inactive frame added nothing.
    EXPECT_FLOAT_EQ(animator->stateTime(), 0.2f);
    rig->SetActive(true);

    // The clip keys Spine's scale, so the animator has been writing to the object destroyed here.
    rt.Destroy(spine);  // no dangling target once an animated object is gone
    rt.Frame(0.1);
    EXPECT_EQ(system->animatorCount(), 1u);
    rt.Destroy(rig);
    rt.Frame(0.1);
    EXPECT_EQ(system->animatorCount(), 0u);
}

// Hips/Tail names no object, and Flag exists but has nothing that takes a colour. Each is reported
// with its path and property, while the good track of the same clip is still written.
TEST_F(AnimatorTest, MissingTargetsAreReportedAndSkipped) {
    nlohmann::json clip = Slide({1, 0, 0}, {1, 0, 0});
    clip["tracks"].push_back({{"path", "Hips/Tail"}, {"property", "localScale"}, {"keys", {{{"time", 0}, {"value", {3, 3, 3}}}}}});
    clip["tracks"].push_back({{"path", "Flag"}, {"property", "color"}, {"keys", {{{"time", 0}, {"value", "#00ff00"}}}}});
    animator->SetController(Controller({{"states", {{{"name", "Stay"}, {"clip", clip}}}}}));
    animator->Update(0);
    EXPECT_TRUE(Near(Hips().localPosition(), {1, 0, 0}));
    ASSERT_EQ(animator->missingTargets().size(), 2u);
    EXPECT_EQ(animator->missingTargets()[0], "Hips/Tail (localScale)");
    EXPECT_EQ(animator->missingTargets()[1], "Flag (color)");
}

TEST_F(AnimatorTest, EvaluatingAHumanoidBlendAllocatesNothing) {
    // 20 bones keyed by two states, blending.
    std::vector<Object*> bones;
    Object* parent = rig;
    // Each bone becomes the child of the one before, so the paths grow as B0, B0/B1 and so on,
    // which the clip builder below repeats.
    for (int i = 0; i < 20; ++i) parent = rt.CreateObject("B" + std::to_string(i), parent), bones.push_back(parent);
    auto clipFor = [&](float angle) {
        nlohmann::json tracks = nlohmann::json::array();
        std::string path;
        for (int i = 0; i < 20; ++i) {
            path += (i ? "/B" : "B") + std::to_string(i);
            tracks.push_back({{"path", path}, {"property", "localRotation"},
                              {"keys", {{{"time", 0}, {"value", {0, 0, 0}}}, {{"time", 1}, {"value", {angle, 0, 0}}}}}});
        }
        return nlohmann::json{{"tracks", tracks}};
    };
    // The blend lasts 100 s and the counted updates cover only half a second, so all of them run
    // inside the transition.
    animator->SetController(Controller({{"parameters", {{{"name", "Go"}, {"type", "bool"}}}},
                                        {"states", {{{"name", "A"}, {"loop", true}, {"clip", clipFor(40)}},
                                                    {{"name", "B"}, {"loop", true}, {"clip", clipFor(-40)}}}},
                                        {"transitions", {{{"from", "A"}, {"to", "B"}, {"duration", 100},
                                                          {"conditions", {{{"parameter", "Go"}, {"mode", "True"}}}}}}}}));
    animator->Update(0);  // binds once
    animator->SetBool("Go", true);
    // Counting starts after the controller is built and the targets are bound, but before the
    // update that begins the blend, so starting a transition must not allocate either.
    AllocationCounter allocations;
    for (int i = 0; i < 30; ++i) animator->Update(1.0f / 60);
    EXPECT_TRUE(animator->isInTransition());
    EXPECT_EQ(allocations.count(), 0u);
}
