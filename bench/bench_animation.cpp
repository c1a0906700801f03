// Evaluating a 20-bone humanoid with a blend in progress: goal under 10 us, no allocation.
#include <benchmark/benchmark.h>

#include "bench/BenchAllocations.h"

#include <atomic>
#include <cstdlib>
#include <new>
#include <nlohmann/json.hpp>

#include "engine/animation/Animator.h"
#include "engine/core/Runtime.h"


using namespace salto;

namespace {

struct Bone {
    const char* name;
    int parent;  // index into the table, -1 for the rig
};

// 20 bones: pelvis, spine chain, head, two arms, two legs.
const Bone BONES[] = {
    {"Hips", -1},     {"Spine", 0},       {"Chest", 1},      {"Neck", 2},       {"Head", 3},
    {"ShoulderL", 2}, {"UpperArmL", 5},   {"LowerArmL", 6},  {"HandL", 7},      {"ShoulderR", 2},
    {"UpperArmR", 9}, {"LowerArmR", 10},  {"HandR", 11},     {"UpperLegL", 0},  {"LowerLegL", 13},
    {"FootL", 14},    {"ToesL", 15},      {"UpperLegR", 0},  {"LowerLegR", 17}, {"FootR", 18},
};
constexpr int BONE_COUNT = sizeof(BONES) / sizeof(BONES[0]);

std::string PathOf(int i) { return BONES[i].parent < 0 ? BONES[i].name : PathOf(BONES[i].parent) + "/" + BONES[i].name; }

nlohmann::json Clip(float amplitude) {
    nlohmann::json tracks = nlohmann::json::array();
    for (int i = 0; i < BONE_COUNT; ++i) {
        nlohmann::json keys = nlohmann::json::array();
        for (int k = 0; k <= 4; ++k) {
            float a = amplitude * static_cast<float>((k % 2) ? 1 : -1) * static_cast<float>(i % 5 + 1);
            keys.push_back({{"time", 0.25 * k}, {"value", {a, a * 0.5f, a * 0.25f}}});
        }
        tracks.push_back({{"path", PathOf(i)}, {"property", "localRotation"}, {"keys", keys}});
    }
    tracks.push_back({{"path", "Hips"}, {"property", "localPosition"},
                      {"keys", {{{"time", 0}, {"value", {0, 1, 0}}}, {{"time", 1}, {"value", {0, 0.8f * amplitude, 0}}}}}});
    return {{"tracks", tracks}};
}

void BM_AnimatorHumanoidBlend(benchmark::State& state) {
    Runtime rt;
    Object* rig = rt.CreateObject("Character");
    std::vector<Object*> bones;
    for (int i = 0; i < BONE_COUNT; ++i)
        bones.push_back(rt.CreateObject(BONES[i].name, BONES[i].parent < 0 ? rig : bones[static_cast<std::size_t>(BONES[i].parent)]));
    auto* animator = rig->AddComponent<Animator>();
    nlohmann::json controller = {
        {"parameters", {{{"name", "Flip"}, {"type", "int"}}}},
        {"states", {{{"name", "Fly"}, {"loop", true}, {"clip", Clip(10)}}, {{"name", "Trick"}, {"loop", true}, {"clip", Clip(40)}}}},
        {"transitions",
         {{{"from", "Fly"}, {"to", "Trick"}, {"duration", 1e9},
           {"conditions", {{{"parameter", "Flip"}, {"mode", "Equals"}, {"value", 1}}}}}}}};
    animator->SetController(AnimatorController::Parse(controller, "bench/humanoid.json", nullptr));
    animator->Update(0);
    animator->SetInteger("Flip", 1);
    animator->Update(1.0f / 60);
    if (!animator->isInTransition()) state.SkipWithError("no blend in progress");

    long before = bench::gAllocations.load();
    for (auto _ : state) {
        animator->Update(1.0f / 60);
        benchmark::DoNotOptimize(bones[4]->transform().localRotation());
    }
    long allocations = bench::gAllocations.load() - before;
    if (!animator->isInTransition()) state.SkipWithError("the blend ended during the run");
    state.counters["allocs_per_eval"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_AnimatorHumanoidBlend);

}  // namespace

BENCHMARK_MAIN();
