/*
 * Checks the burst effects played by an Animator, both on their own and through the flag that owns
 * a cracker. Small controllers and prefabs are written as JSON into scratch content, instantiated,
 * and stepped through time. The scale of a child called Piece serves as the clock: it grows evenly
 * from 0 to 1 in one second, so its value tells how long the current burst has run. A shared log
 * of activation changes shows whether the flag hides the cracker before showing it again. The last
 * test feeds the loader prefabs with unusable references and reads the error text.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Runtime.h"
#include "game/world/CoinCollectedAnimationSystem.h"
#include "game/world/Flag.h"
#include "game/world/FlagCrackerEffectSystem.h"
#include "game/world/ScratchContent.h"
#include "game/world/SmokeAnimationSystem.h"

using namespace salto;

namespace {

// A one-second burst: the piece grows from nothing to full size; "Idle" shows nothing.
std::string BurstController(const std::string& state) {
    // The controller has no parameters and no transitions, so the burst state is entered only when
    // code plays it by name. Idle writes a zero scale itself, which keeps Piece invisible until
    // then. The state argument must equal the name the effect component plays.
    return R"({"parameters": [], "defaultState": "Idle", "states": [
        {"name": "Idle", "clip": {"length": 0.1, "tracks": [
            {"path": "Piece", "property": "localScale", "keys": [{"time": 0, "value": [0, 0, 0]}]}]}},
        {"name": ")" + state + R"(", "clip": {"length": 1, "tracks": [
            {"path": "Piece", "property": "localScale",
             "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [1, 1, 1]}]}]}}]})";
}

std::string EffectPrefab(const std::string& component, const std::string& controller) {
    // The reference "." resolves to the root, which carries both the Animator and the effect
    // component.
    return R"({"root": {"name": "Effect", "components": [
        {"type": "Animator", "controller": ")" + controller + R"("},
        {"type": ")" + component + R"(", "_currentAnimator": {"ref": "."}}],
      "children": [{"name": "Piece"}]}})";
}

// Records the effect object's activation changes.
std::vector<std::string> gActivations;
// The log is a global because the runtime creates and owns the probe, while the test needs to read
// and clear the entries from outside it.
class ActivationProbe : public Component {
public:
    void OnEnable() override { gActivations.push_back("shown"); }
    void OnDisable() override { gActivations.push_back("hidden"); }
};

class FlagEffectsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        gActivations.clear();
        content.Write("fx/cracker.json", BurstController("CrackerEffect"));
        content.Write("fx/sparkle.json", BurstController("CoinCollectedEffect"));
        content.Write("fx/smoke.json", BurstController("SmokeEffect"));
        content.Write("prefabs/cracker.json", EffectPrefab("FlagCrackerEffectSystem", "fx/cracker.json"));
        content.Write("prefabs/sparkle.json", EffectPrefab("CoinCollectedAnimationSystem", "fx/sparkle.json"));
        content.Write("prefabs/smoke.json", EffectPrefab("SmokeAnimationSystem", "fx/smoke.json"));
        // The cracker is nested as an inactive child, so the flag has to activate it before its
        // burst can be seen.
        content.Write("prefabs/flag.json", R"({"root": {"name": "Flag", "components": [
            {"type": "Flag", "_flagCrackerEffectSystem": {"ref": "Cracker"}}],
          "children": [{"name": "Cracker", "active": false, "prefab": "prefabs/cracker.json"}]}})");
    }

    // The keys scale the three axes alike, so x stands for the whole size.
    float PieceScale(Object* effect) { return effect->transform().Find("Piece")->localScale().x; }

    test::ScratchContent content;
};

// Wraps the call in a plain function of one signature, so that three component types can share the
// function pointer in the case table. The object must carry an Effect, as the lookup is not
// checked.
template <class Effect>
void PlayEffect(Object* o) {
    o->GetComponent<Effect>()->PlayAnimation();
}

}  // namespace

TEST_F(FlagEffectsFixture, PlayAnimationStartsTheNamedStateFromItsStart) {
    struct Case {
        const char* prefab;
        const char* state;
        void (*play)(Object*);
    } cases[] = {
        {"prefabs/cracker.json", "CrackerEffect", &PlayEffect<FlagCrackerEffectSystem>},
        {"prefabs/sparkle.json", "CoinCollectedEffect", &PlayEffect<CoinCollectedAnimationSystem>},
        {"prefabs/smoke.json", "SmokeEffect", &PlayEffect<SmokeAnimationSystem>},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        Object* effect = content.Instantiate(c.prefab);
        ASSERT_NE(effect, nullptr);
        auto* animator = effect->GetComponent<Animator>();
        // A few frames without a play show that the effect does not start by itself.
        content.harness().Step(3);
        EXPECT_EQ(animator->currentStateName(), "Idle");

        c.play(effect);
        // The state has changed by the time the call returns, before another frame runs.
        EXPECT_EQ(animator->currentStateName(), c.state);
        EXPECT_EQ(animator->stateTime(), 0.0f);
        content.harness().Advance(0.5);
        EXPECT_NEAR(PieceScale(effect), 0.5f, 0.05f);

        // A second play while the burst runs starts it over, and its first pose shows at once.
        c.play(effect);
        EXPECT_EQ(animator->stateTime(), 0.0f);
        EXPECT_EQ(PieceScale(effect), 0.0f);
        content.harness().Advance(0.25);
        // Had the second play been ignored, the first burst would stand at 0.5 + 0.25 = 0.75 here.
        EXPECT_NEAR(PieceScale(effect), 0.25f, 0.05f);
    }
}

TEST_F(FlagEffectsFixture, TwoLandingsInARowRestartTheCracker) {
    Object* flagObject = content.Instantiate("prefabs/flag.json");
    ASSERT_NE(flagObject, nullptr);
    auto* flag = flagObject->GetComponent<Flag>();
    Object* cracker = flagObject->transform().Find("Cracker")->gameObject();
    auto* animator = cracker->GetComponent<Animator>();
    // The probe is added while the cracker is inactive, and the log is cleared before each play
    // whose entries are checked.
    cracker->AddComponent<ActivationProbe>();
    content.harness().Step();
    ASSERT_FALSE(cracker->activeSelf());

    flag->PlayCrackerAnimation();
    EXPECT_TRUE(cracker->activeSelf());
    EXPECT_EQ(animator->currentStateName(), "CrackerEffect");
    content.harness().Advance(0.6);
    EXPECT_NEAR(PieceScale(cracker), 0.6f, 0.05f);

    gActivations.clear();
    flag->PlayCrackerAnimation();
    // Hidden and shown again, and back at the start rather than finishing the first burst.
    EXPECT_EQ(gActivations, (std::vector<std::string>{"hidden", "shown"}));
    EXPECT_TRUE(cracker->activeSelf());
    EXPECT_EQ(animator->stateTime(), 0.0f);
    EXPECT_EQ(PieceScale(cracker), 0.0f);
    content.harness().Advance(0.3);
    // A burst that had simply gone on would show 0.6 + 0.3 = 0.9.
    EXPECT_NEAR(PieceScale(cracker), 0.3f, 0.05f);

    flag->StopCrackerAnimation();
    EXPECT_FALSE(cracker->activeSelf());
    // Stopping a hidden cracker leaves it hidden; firing it from hidden needs no hide first.
    flag->StopCrackerAnimation();
    EXPECT_FALSE(cracker->activeSelf());
    // Drops the "hidden" entry left by the stop, so the log holds only what the next play does.
    gActivations.clear();
    flag->PlayCrackerAnimation();
    EXPECT_EQ(gActivations, (std::vector<std::string>{"shown"}));
    EXPECT_EQ(animator->stateTime(), 0.0f);
}

// A required reference fails the whole load, both when the field is left out and when it points at
// an object that lacks the needed component.
TEST_F(FlagEffectsFixture, MissingReferencesStopTheLoadNamingTheField) {
    struct Case {
        const char* prefab;
        const char* field;
    } cases[] = {
        {R"({"root": {"name": "C", "components": [{"type": "Coin"}]}})", "_coinTransform"},
        {R"({"root": {"name": "F", "components": [{"type": "Flag"}]}})", "_flagCrackerEffectSystem"},
        {R"({"root": {"name": "E", "components": [{"type": "FlagCrackerEffectSystem"}]}})", "_currentAnimator"},
        {R"({"root": {"name": "E", "components": [{"type": "CoinCollectedAnimationSystem"}]}})",
         "_currentAnimator"},
        {R"({"root": {"name": "E", "components": [{"type": "SmokeAnimationSystem"}]}})", "_currentAnimator"},
        // A flag pointing at an object without a cracker.
        {R"({"root": {"name": "F", "components": [{"type": "Flag", "_flagCrackerEffectSystem": {"ref": "."}}]}})",
         "_flagCrackerEffectSystem"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prefab);
        content.Write("prefabs/broken.json", c.prefab);
        // The cases reuse one path, so the cached prefab of the case before must go or its text
        // would be loaded again.
        content.harness().assets().ClearCache();
        std::string error;
        // The loader is called directly here to receive the error text as well as the null result.
        Object* o = SceneLoader::Instantiate(content.runtime(), content.harness().assets(), "prefabs/broken.json",
                                             nullptr, &error);
        EXPECT_EQ(o, nullptr);
        EXPECT_NE(error.find("prefabs/broken.json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.field), std::string::npos) << error;
    }
}
