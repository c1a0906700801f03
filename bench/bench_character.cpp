// One frame with one physics step of the real character in flight, twisting with trick 7 held:
// the trick's physics-step work, the flip counter, the animator pose and the compound body update.
// Goal: under 50 microseconds.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/animation/AnimationSystem.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Harness.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/character/Character.h"

using namespace salto;

namespace {

// Placed, launched straight up, and in the air with the twist turning.
void LaunchWithTwist(Harness& harness, Character& character) {
    JumpSettings s;
    s.jumpType = CharacterJumpType::Straight;
    s.jumpDirection = JumpDirection::Right;
    s.startPosition = Vector3(0.0f, 20.0f, 0.0f);
    character.StartJump(s);
    character.JumpButtonTouch();
    character.JumpButtonTouch();
    while (character.jumpState() != JumpState::Fly) harness.Step();
    character.DoTrick(7);
}

}  // namespace

static void BM_CharacterFrameInFlightWithTrick(benchmark::State& state) {
    // A frame time of one fixed step: exactly one physics step per frame.
    Harness harness(SALTO_CONTENT_DIR, 0.02);
    harness.runtime().AddSystem<PhysicsWorld>();
    harness.runtime().AddSystem<AnimationSystem>();
    Object* ground = harness.runtime().CreateObject("Ground");
    ground->SetLayer(9);
    ground->SetTag("ObstacleType0");
    ground->AddComponent<BoxCollider>()->SetSize(Vector3(40.0f, 1.0f, 10.0f));
    std::string error;
    Object* o = SceneLoader::Instantiate(harness.runtime(), harness.assets(), "prefabs/character.json", nullptr, &error);
    if (!o) {
        state.SkipWithError(error.c_str());
        return;
    }
    auto* character = o->GetComponent<Character>();
    CharacterSettings settings;
    character->Init(settings);
    LaunchWithTwist(harness, *character);

    int frames = 0;
    for (auto _ : state) {
        harness.Step();
        // About a second of flight, then the same jump again, off the clock.
        if (++frames == 50 || character->jumpState() != JumpState::Fly) {
            state.PauseTiming();
            LaunchWithTwist(harness, *character);
            frames = 0;
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_CharacterFrameInFlightWithTrick);

BENCHMARK_MAIN();
