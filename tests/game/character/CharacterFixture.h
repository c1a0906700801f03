#pragma once
// The real character prefab in a headless runtime with physics and animation, a level object to
// stand on, and helpers to play a jump in physics steps or frames.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Harness.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "game/character/Character.h"
#include "game/character/CollisionController.h"
#include "game/character/RagdollController.h"

namespace salto::test {

class CharacterFixture : public ::testing::Test {
protected:
    static constexpr int LEVEL_LAYER = 9;
    // One frame is exactly one physics step, so frame counts and step counts agree.
    static constexpr double STEP = 0.02;

    std::unique_ptr<Harness> harness;
    PhysicsWorld* physics = nullptr;
    Object* level = nullptr;
    Object* characterObject = nullptr;
    Character* character = nullptr;
    CharacterSettings settings;

    // What the character reported, in order.
    std::vector<JumpResult> successes;
    std::vector<Vector3> failures;
    int jumped = 0;
    int coins = 0;

    void SetUp() override {
        harness = std::make_unique<Harness>(SALTO_CONTENT_DIR, STEP);
        physics = harness->runtime().AddSystem<PhysicsWorld>();
        harness->runtime().AddSystem<AnimationSystem>();
        Time::SetTimeScale(1.0f);
        level = harness->runtime().CreateObject("Level");
        std::string error;
        characterObject = SceneLoader::Instantiate(harness->runtime(), harness->assets(), "prefabs/character.json",
                                                   level, &error);
        ASSERT_NE(characterObject, nullptr) << error;
        character = characterObject->GetComponent<Character>();
        ASSERT_NE(character, nullptr);
        character->JumpSuccessful += [this](JumpResult r) { successes.push_back(r); };
        character->JumpFailed += [this](Vector3 p) { failures.push_back(p); };
        character->OnJumped += [this] { ++jumped; };
        character->OnCoinCollected += [this] { ++coins; };
    }

    void TearDown() override { Time::SetTimeScale(1.0f); }

    // A box on the level layer; `top` is the y of its upper face.
    Object* AddBlock(const std::string& name, Vector3 topCenter, Vector3 size, const std::string& tag = "ObstacleType0") {
        Object* o = harness->runtime().CreateObject(name);
        o->SetLayer(LEVEL_LAYER);
        o->SetTag(tag);
        o->transform().SetPosition(topCenter - Vector3(0.0f, size.y * 0.5f, 0.0f));
        auto* box = o->AddComponent<BoxCollider>();
        box->SetSize(size);
        return o;
    }

    void Init() { character->Init(settings); }

    void Start(CharacterJumpType type, JumpDirection direction, Vector3 start = Vector3(0.0f)) {
        if (!character->isInit()) Init();
        JumpSettings s;
        s.jumpType = type;
        s.jumpDirection = direction;
        s.startPosition = start;
        character->StartJump(s);
    }

    void Frames(int n) { harness->Step(n); }
    // Steps until the predicate holds; false when it never did within maxFrames.
    bool FramesUntil(const std::function<bool()>& pred, int maxFrames = 2000) { return harness->StepUntil(pred, maxFrames); }

    // Frames stepped until the predicate held (0 when it already did), or -1.
    int CountFrames(const std::function<bool()>& pred, int maxFrames = 2000) {
        for (int i = 0; i <= maxFrames; ++i) {
            if (pred()) return i;
            if (i < maxFrames) Frames(1);
        }
        return -1;
    }

    // A standing take-off released at once, stepped into the flight.
    void Launch(CharacterJumpType type = CharacterJumpType::Standard, JumpDirection direction = JumpDirection::Right) {
        Start(type, direction);
        character->JumpButtonTouch();
        character->JumpButtonTouch();
        ASSERT_GE(CountFrames([this] { return character->jumpState() == JumpState::Fly; }), 0);
    }

    // Physics stops moving the body, so a test can pose it by hand; the character's own logic
    // runs as in flight.
    void Freeze() { body().SetIsKinematic(true); }

    Collider* ColliderAt(const std::string& path) {
        Object* o = characterObject->transform().Find(path) ? characterObject->transform().Find(path)->gameObject() : nullptr;
        return o ? o->GetComponent<Collider>() : nullptr;
    }

    Animator& animator() { return *character->characterAnimator(); }
    Rigidbody& body() { return *character->mainRigidbody(); }
    Transform& pelvis() { return *character->GetMainPelvisTransform(); }
};

}  // namespace salto::test
