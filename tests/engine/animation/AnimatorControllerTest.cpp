/*
 * Covers the way from controller JSON to a playing animator, and the errors on that way. The first
 * test writes clip, controller and scene files to a temporary directory and boots them in a
 * harness. The second calls AnimatorController::Parse directly on a table of bad controllers and
 * checks the text of each ContentError. The last shows that such an error also comes out of a
 * scene load, as the string Boot returns.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Harness.h"
#include "engine/platform/TempDir.h"

using namespace salto;
using salto::test::TempDir;
using salto::test::WriteFile;

namespace {

// Builds one key of a clip track. The value is a list of numbers for a vector property, or a
// single value for one such as "active".
nlohmann::json Key(float t, nlohmann::json v) { return {{"time", t}, {"value", std::move(v)}}; }

}  // namespace

// One controller refers to Crouch's clip by path and holds Stay's clip inline, so both forms must
// work in the same load. Two objects use that controller file, one active from the start and one
// inactive.
TEST(AnimatorControllerTest, LoadsClipFilesAndInlineClipsThroughTheAssetDatabaseIntoAScene) {
    TempDir dir;
    std::filesystem::create_directories(dir.path() / "anim");
    std::filesystem::create_directories(dir.path() / "scenes");
    WriteFile(dir.path() / "anim/crouch.json",
              nlohmann::json{{"tracks", {{{"path", "Hips"}, {"property", "localPosition"},
                                          {"keys", {Key(0, {0, 0, 0}), Key(1, {0, -1, 0})}}}}}}
                  .dump());
    // Crouch is listed first but defaultState names Stay, so finding the rig in Stay after one
    // step proves that the field is obeyed.
    nlohmann::json controller = {
        {"parameters", {{{"name", "JumpPrepareStep"}, {"type", "int"}, {"default", 0}}}},
        {"defaultState", "Stay"},
        {"states",
         {{{"name", "Crouch"}, {"clip", "anim/crouch.json"}},
          {{"name", "Stay"}, {"loop", true},
           {"clip", {{"tracks", {{{"path", "Hips"}, {"property", "localPosition"}, {"keys", {Key(0, {0, 2, 0})}}}}}}}}}},
        {"transitions",
         {{{"from", "Stay"}, {"to", "Crouch"},
           {"conditions", {{{"parameter", "JumpPrepareStep"}, {"mode", "Equals"}, {"value", 1}}}}}}}};
    WriteFile(dir.path() / "anim/rig.json", controller.dump());
    WriteFile(dir.path() / "scenes/a.json",
              nlohmann::json{{"objects",
                              {{{"name", "Rig"},
                                {"components", {{{"type", "Animator"}, {"controller", "anim/rig.json"}}}},
                                {"children", {{{"name", "Hips"}}}}},
                               {{"name", "Effect"},
                                {"active", false},
                                {"components", {{{"type", "Animator"}, {"controller", "anim/rig.json"}}}},
                                {"children", {{{"name", "Hips"}}}}}}}}
                  .dump());

    Harness h(dir.path().string());
    // With the system in the runtime, Step and Advance drive the animators; the test never calls
    // Update itself.
    h.runtime().AddSystem<AnimationSystem>();
    ASSERT_EQ(h.Boot({"scenes/a.json"}), "");
    auto* animator = h.Get<Animator>("Rig");
    ASSERT_NE(animator, nullptr);
    ASSERT_NE(animator->controller(), nullptr);
    // Both states key Hips' position: one binding.
    EXPECT_EQ(animator->controller()->bindings().size(), 1u);
    h.Step();
    EXPECT_TRUE(animator->IsInState("Stay"));
    EXPECT_FLOAT_EQ(h.Find("Rig/Hips")->transform().localPosition().y, 2.0f);
    animator->SetInteger("JumpPrepareStep", 1);
    // Crouch slides Hips from 0 to -1 in one second, so half a second brings it to about -0.5. The
    // looser limit of -0.3 leaves room for the frame in which the transition fires.
    h.Advance(0.5);
    EXPECT_TRUE(animator->IsInState("Crouch"));
    EXPECT_LT(h.Find("Rig/Hips")->transform().localPosition().y, -0.3f);

    // Calls made before an inactive animator first wakes are kept.
    auto* effect = h.Get<Animator>("Effect");
    effect->Play("Crouch");
    // The value 2 does not meet the condition "Equals 1", so only the remembered Play call can
    // bring this animator into Crouch.
    effect->SetInteger("JumpPrepareStep", 2);
    h.Find("Effect")->SetActive(true);
    h.Step();
    EXPECT_TRUE(effect->IsInState("Crouch"));
    EXPECT_EQ(effect->GetInteger("JumpPrepareStep"), 2);
}

// Each case holds one mistake, and the message must give the file, the path of the field and the
// reason, so that a content author can find the spot.
TEST(AnimatorControllerTest, BadControllersNameTheFileAndTheField) {
    const nlohmann::json stay = {{"name", "Stay"}};
    // Wraps a transition in an otherwise valid controller with an int parameter, a bool parameter
    // and two states. The transition is the only possible source of an error, and its path starts
    // with transitions[0].
    auto withTransition = [&](nlohmann::json t) {
        return nlohmann::json{{"parameters", {{{"name", "Flip"}, {"type", "int"}}, {{"name", "Land"}, {"type", "bool"}}}},
                              {"states", {stay, {{"name", "Trick"}}}},
                              {"transitions", {std::move(t)}}};
    };
    // Does the same for a clip, whose path then starts with states[0].clip.
    auto withClip = [&](nlohmann::json clip) {
        return nlohmann::json{{"states", {{{"name", "Stay"}, {"clip", std::move(clip)}}}}};
    };
    struct Case {
        nlohmann::json controller;
        // Indexes in the path count from zero: of two states named "Stay" the second is blamed, as
        // states[1], and a key at 0.5 after one at 1 is blamed as keys[1].time.
        std::string field;
        std::string message;
    } cases[] = {
        {{{"states", nlohmann::json::array()}}, "field 'states'", "at least one state"},
        {{{"states", {stay}}, {"speed", 1}}, "field 'speed'", "unknown field"},
        {{{"states", {stay, stay}}}, "field 'states[1]'", "a second state named 'Stay'"},
        {{{"states", {{{"name", "Stay"}, {"speed", -1}}}}}, "field 'states[0].speed'", "negative"},
        {{{"states", {stay}}, {"defaultState", "Fly"}}, "field 'defaultState'", "no state named 'Fly'"},
        {{{"parameters", {{{"name", "Flip"}, {"type", "float"}}}}, {"states", {stay}}}, "field 'parameters[0].type'",
         "\"int\" or \"bool\""},
        {withTransition({{"from", "Stay"}, {"to", "Fly"}, {"conditions", {{{"parameter", "Flip"}, {"mode", "Equals"}, {"value", 1}}}}}),
         "field 'transitions[0].to'", "no state named 'Fly'"},
        {withTransition({{"from", "Stay"}, {"to", "Trick"}}), "field 'transitions[0]'", "conditions or an exit time"},
        {withTransition({{"from", "Stay"}, {"to", "Trick"}, {"conditions", {{{"parameter", "Land"}, {"mode", "Equals"}, {"value", 1}}}}}),
         "field 'transitions[0].conditions[0].mode'", "does not apply to the bool parameter 'Land'"},
        {withTransition({{"from", "Stay"}, {"to", "Trick"}, {"conditions", {{{"parameter", "Flip"}, {"mode", "Equals"}}}}}),
         "field 'transitions[0].conditions[0].value'", "required field is missing"},
        {withTransition({{"from", "*"}, {"to", "Trick"}, {"conditions", {{{"parameter", "Spin"}, {"mode", "True"}}}}}),
         "field 'transitions[0].conditions[0].parameter'", "no parameter named 'Spin'"},
        {withClip({{"tracks", {{{"path", "Hips"}, {"property", "rotation"}, {"keys", {Key(0, {0, 0, 0})}}}}}}),
         "field 'states[0].clip.tracks[0].property'", "unknown property 'rotation'"},
        {withClip({{"tracks", {{{"path", "Hips"}, {"property", "localPosition"}, {"keys", {Key(1, {0, 0, 0}), Key(0.5f, {0, 0, 0})}}}}}}),
         "field 'states[0].clip.tracks[0].keys[1].time'", "time order"},
        {withClip({{"tracks", {{{"path", "Hips"}, {"property", "localPosition"}, {"keys", {Key(0, {0, 0})}}}}}}),
         "field 'states[0].clip.tracks[0].keys[0].value'", "list of 3 numbers"},
        {withClip({{"tracks", {{{"path", "Hips"}, {"property", "active"}, {"keys", {Key(0, 1)}}}}}}),
         "field 'states[0].clip.tracks[0].keys[0].value'", "true or false"},
        {withClip("anim/missing.json"), "field 'states[0].clip'", "cannot load 'anim/missing.json'"},
    };
    TempDir dir;
    // The directory is empty, so the clip path in the last case cannot be found.
    AssetDatabase db(dir.path().string());
    for (const Case& c : cases) {
        try {
            // Parse must throw. If it returns, the failure is recorded with the controller's text
            // and the loop goes on to the next case.
            AnimatorController::Parse(c.controller, "anim/bad.json", &db);
            ADD_FAILURE() << "accepted: " << c.controller.dump();
        } catch (const ContentError& e) {
            std::string m = e.what();
            // Searching backwards from position 0 can match only there, so the message has to
            // begin with the file name.
            EXPECT_EQ(m.rfind("anim/bad.json", 0), 0u) << m;
            EXPECT_NE(m.find(c.field), std::string::npos) << m;
            EXPECT_NE(m.find(c.message), std::string::npos) << m;
        }
    }
}

TEST(AnimatorControllerTest, ABrokenControllerStopsTheSceneLoadWithTheFileNamed) {
    TempDir dir;
    std::filesystem::create_directories(dir.path() / "anim");
    // The loop field holds the number 1 where a bool is expected, and a number must not pass as
    // true.
    WriteFile(dir.path() / "anim/rig.json", R"({"states": [{"name": "Stay", "loop": 1}]})");
    WriteFile(dir.path() / "scene.json",
              R"({"objects": [{"name": "Rig", "components": [{"type": "Animator", "controller": "anim/rig.json"}]}]})");
    // No animation system is added: the mistake has to be found while loading, before any animator
    // runs.
    Harness h(dir.path().string());
    std::string err = h.Boot({"scene.json"});
    EXPECT_NE(err.find("anim/rig.json"), std::string::npos) << err;
    EXPECT_NE(err.find("states[0].loop"), std::string::npos) << err;
}
