// Loading a location scene into a booted game, with a fresh asset database each time, so its meshes,
// materials and pictures are read from disk (argument: the location's index; goal under 200 ms).
// A whole classic level simulated headless, played through the gameplay page with the solver's
// sequences: game seconds simulated per wall second (counter "game_s_per_s"; goal at least 3,000).
#include <benchmark/benchmark.h>

#include "engine/core/Harness.h"
#include "engine/platform/EngineSetup.h"
#include "engine/platform/Preferences.h"
#include "game/character/Character.h"
#include "game/data/GameDatabase.h"
#include "game/data/GameLevelData.h"
#include "game/data/LocationData.h"
#include "game/level/GameLevelCoordinator.h"
#include "game/level/JumpSolver.h"
#include "game/level/LevelBoot.h"
#include "game/level/PagePlayer.h"
#include "game/world/LocationLoader.h"

using namespace salto;


static void BM_ClassicLevelHeadless(benchmark::State& state) {
    Preferences::Use(nullptr);
    std::vector<JumpInput> inputs;
    for (const auto& in : JumpSolver::SolveLevel(GameMode::Standard, 0, JumpSolver::LandsInZone))
        inputs.push_back(in.value_or(JumpInput{}));
    double gameSeconds = 0;
    int completed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        GameDatabase::ResetForTests();
        Preferences::Use(nullptr);
        auto h = std::make_unique<Harness>();
        SetUpEngine(h->runtime(), {});
        std::string bootError = BootGame(h->runtime(), h->assets());
        LevelBootResult r = bootError.empty() ? StartLevel(h->runtime(), 0, GameMode::Standard) : LevelBootResult{};
        if (!bootError.empty() || !r.error.empty() || !r.coordinator) {
            state.SkipWithError(("the level does not start: " + bootError + r.error).c_str());
            return;
        }
        GameLevelCoordinator* level = r.coordinator;
        state.ResumeTiming();
        double start = Time::time();
        PagePlayer player(*h, *level->character());
        for (const auto& in : inputs) {
            h->Step(3);
            player.PlayJump(in);
            h->StepUntil([&] { return level->loadTarget() == GameplayLoadTarget::None; }, 60 * 10);
        }
        gameSeconds += Time::time() - start;
        completed += h->runtime().Find("Game/GamePages/ResultPageCompleted")->activeSelf() ? 1 : 0;
        state.PauseTiming();
        h.reset();
        state.ResumeTiming();
    }
    state.counters["game_s_per_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
    state.counters["completed"] = completed;
}
// Twenty plays: one takes about 5 ms, and the first few run slower while caches and pools warm up, so
// three gave a figure that moved by a third from run to run.
BENCHMARK(BM_ClassicLevelHeadless)->Unit(benchmark::kMillisecond)->Iterations(20);

static void BM_LocationSceneLoad(benchmark::State& state) {
    const int location = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        GameDatabase::ResetForTests();
        Preferences::Use(nullptr);
        auto h = std::make_unique<Harness>();
        SetUpEngine(h->runtime(), {});
        BootGame(h->runtime(), h->assets());
        if (location >= static_cast<int>(GameDatabase::locations().size())) {
            state.SkipWithError("no such location");
            break;
        }
        state.ResumeTiming();
        const std::string err = LocationLoader::LoadLocationNow(location);
        state.PauseTiming();
        if (!err.empty()) state.SkipWithError(err.c_str());
        h.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LocationSceneLoad)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3)
    ->ReportAggregatesOnly(true);

BENCHMARK_MAIN();
