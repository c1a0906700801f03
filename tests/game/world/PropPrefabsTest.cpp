/*
 * Loads the shipped effect, flag, coin and camera prefabs into a headless runtime and checks what
 * a player would see or touch. Each test instantiates its prefab through the fixture, drives the
 * components found on it, moves time on with the harness and then reads the scene back. Visibility
 * is judged by counting drawn sprites, contacts by a probe component on a moving body. Time passes
 * only through the harness calls, so the order of play, advance and check decides what each
 * expectation sees.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Harness.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/SpriteRenderer.h"
#include "game/character/CameraController.h"
#include "game/world/CoinCollectedAnimationSystem.h"
#include "game/world/Flag.h"
#include "game/world/FlagCrackerEffectSystem.h"
#include "game/world/SmokeAnimationSystem.h"

using namespace salto;

// The shipped prop prefabs, booted headless from the real content directory.
namespace {

class PropPrefabsFixture : public ::testing::Test {
protected:
    // Runs before each test body, so both systems are in place before any prefab is loaded.
    void SetUp() override {
        harness.runtime().AddSystem<PhysicsWorld>();
        harness.runtime().AddSystem<AnimationSystem>();
        harness.runtime().SetPicturesWatched(true);  // these look at what the effects show
    }
    // Gives a root object, or null with the loader's message recorded as a failure. ASSERT macros
    // need a void function, so this one only expects, and callers must stop on null themselves.
    Object* Load(const std::string& path) {
        std::string error;
        Object* o = SceneLoader::Instantiate(harness.runtime(), harness.assets(), path, nullptr, &error);
        EXPECT_NE(o, nullptr) << error;
        return o;
    }
    // Pieces of an effect that are drawn now: shown and not fully transparent.
    static int VisiblePieces(Object* effect) {
        std::vector<SpriteRenderer*> sprites;
        effect->GetComponentsInChildren(sprites, true);
        int n = 0;
        // The alpha threshold lets a piece that has all but faded out count as hidden.
        for (SpriteRenderer* s : sprites)
            if (s->gameObject()->activeInHierarchy() && s->color().a > 0.01f) ++n;
        return n;
    }

    Harness harness;
};

// Records the trigger contacts of the body it sits on.
class TriggerProbe : public Component {
public:
    // Adds one entry per call, so a repeated contact shows up as a second tag.
    void OnTriggerEnter(Collider& other) override { tags.push_back(other.tag()); }
    std::vector<std::string> tags;
};

}  // namespace

TEST_F(PropPrefabsFixture, EffectsBurstFromTheStartAndEndHidden) {
    struct Case {
        const char* prefab;
        const char* state;
        float length;
    } cases[] = {
        {"prefabs/effects/cracker_effect.json", "CrackerEffect", 1.4f},
        {"prefabs/effects/coin_collected_effect.json", "CoinCollectedEffect", 0.8f},
        {"prefabs/effects/smoke_effect.json", "SmokeEffect", 1.3f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prefab);
        Object* effect = Load(c.prefab);
        ASSERT_NE(effect, nullptr);
        auto* animator = effect->GetComponent<Animator>();
        ASSERT_NE(animator, nullptr);
        EXPECT_TRUE(animator->picturesOnly()) << "headless play would spend its frames on the effect";
        harness.Step(2);
        // The streamed message is evaluated only when the expectation fails, so front() is never
        // called on an empty list.
        EXPECT_TRUE(animator->missingTargets().empty()) << animator->missingTargets().front();
        // Shown but not played: nothing to see.
        EXPECT_EQ(VisiblePieces(effect), 0);

        // The table mixes three kinds of effect; the null checks let one loop body start whichever
        // system the prefab carries.
        if (auto* e = effect->GetComponent<FlagCrackerEffectSystem>()) e->PlayAnimation();
        if (auto* e = effect->GetComponent<CoinCollectedAnimationSystem>()) e->PlayAnimation();
        if (auto* e = effect->GetComponent<SmokeAnimationSystem>()) e->PlayAnimation();
        EXPECT_EQ(animator->currentStateName(), c.state);
        harness.Advance(0.2);
        EXPECT_GE(VisiblePieces(effect), 5);
        // Comes on top of the 0.2 s above, so the cracker is checked 1.6 s after its start, 0.2 s
        // past its 1.4 s.
        harness.Advance(c.length);
        EXPECT_EQ(VisiblePieces(effect), 0);
        harness.runtime().Destroy(effect);
        harness.Step();
    }
}

TEST_F(PropPrefabsFixture, FlagFiresItsOwnCracker) {
    Object* flagObject = Load("prefabs/flag.json");
    ASSERT_NE(flagObject, nullptr);
    Object* cracker = flagObject->transform().Find("CrackerEffect")->gameObject();
    harness.Step();
    EXPECT_FALSE(cracker->activeSelf());
    flagObject->GetComponent<Flag>()->PlayCrackerAnimation();
    harness.Advance(0.2);
    EXPECT_TRUE(cracker->activeSelf());
    EXPECT_GE(VisiblePieces(cracker), 5);
    flagObject->GetComponent<Flag>()->StopCrackerAnimation();
    // No step runs after the stop, so the pieces must be gone as soon as the call returns.
    EXPECT_EQ(VisiblePieces(cracker), 0);
}

TEST_F(PropPrefabsFixture, CoinIsATriggerTaggedCoin) {
    Object* coin = Load("prefabs/coin.json");
    ASSERT_NE(coin, nullptr);
    coin->transform().SetPosition({0, 2, 0});
    auto* collider = coin->GetComponent<SphereCollider>();
    ASSERT_NE(collider, nullptr);
    EXPECT_TRUE(collider->isTrigger());
    EXPECT_EQ(collider->tag(), "Coin");

    // A body flying through the coin touches it once and passes on.
    Object* body = harness.runtime().CreateObject("Body");
    body->transform().SetPosition({-2, 2, 0});
    body->AddComponent<SphereCollider>();
    auto* rb = body->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    auto* probe = body->AddComponent<TriggerProbe>();
    harness.Step();
    // At 4 units a second from x = -2, the body reaches the coin's centre after about 0.5 s and x
    // = 4 after 1.5 s, well past the 2 checked below.
    rb->AddForce({4, 0, 0}, ForceMode::VelocityChange);
    harness.Advance(1.5);
    // Comparing the whole list fails on a missed contact as well as on a double one.
    EXPECT_EQ(probe->tags, std::vector<std::string>{"Coin"});
    EXPECT_GT(body->transform().position().x, 2.0f);
}

TEST_F(PropPrefabsFixture, GameCameraFollowsFromItsPrefab) {
    Object* cameraObject = Load("prefabs/game_camera.json");
    ASSERT_NE(cameraObject, nullptr);
    auto* controller = cameraObject->GetComponent<CameraController>();
    ASSERT_NE(controller, nullptr);
    Object* pelvis = harness.runtime().CreateObject("Pelvis");
    pelvis->transform().SetPosition({2, 5, 0});
    controller->SetJumpLandingPoint({10, 1, 3});
    controller->SetOffset({0, 0, -12});
    controller->SetTarget(&pelvis->transform());
    controller->SetTargetWithFastTranslate();
    // Checked without a step, so the call itself must move the camera. x and y are midway between
    // pelvis and landing point: (2 + 10) / 2 = 6 and (5 + 1) / 2 = 3. z is the offset's -12 with
    // its sign turned; the landing point's z of 3 leaves no trace.
    EXPECT_TRUE(math::Equal(cameraObject->transform().position(), {6, 3, 12}));
}
