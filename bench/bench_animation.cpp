// Evaluating a 20-bone humanoid with a blend in progress: goal under 10 us, no allocation.
// Playing a burst of 26 tinted pieces (shown, moved, turned and faded by their own keys, as the
// landing effects do), one frame at a time through the whole burst: no allocation.
#include <benchmark/benchmark.h>

#include "bench/BenchAllocations.h"

#include <atomic>
#include <cstdlib>
#include <new>
#include <nlohmann/json.hpp>

#include "engine/animation/Animator.h"
#include "engine/animation/IColorTarget.h"
#include "engine/core/Runtime.h"


using namespace salto;

namespace {

// One row of a skeleton stored as a flat table. A parent must stand above its children, because
// the rig is built in a single pass that looks up the parent's object by this index.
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

// Climbs to the bone without a parent and joins the names on the way back: index 2 gives
// "Hips/Spine/Chest". The rig's own name is left out, as the paths start below the object that
// carries the Animator.
std::string PathOf(int i) { return BONES[i].parent < 0 ? BONES[i].name : PathOf(BONES[i].parent) + "/" + BONES[i].name; }

// Gives each bone five rotation keys over one second. The sign alternates, so no stretch between
// keys stands still, and the first and last keys are equal, so the rotation loops without a jump.
// With amplitude 10, bone 2 swings between -30 and 30 on the first axis. Both clips come from here
// and so drive the same tracks, which gives the blend two values to mix for each.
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
    // One position track on top of the 20 rotations; the path equals PathOf(0).
    tracks.push_back({{"path", "Hips"}, {"property", "localPosition"},
                      {"keys", {{{"time", 0}, {"value", {0, 1, 0}}}, {{"time", 1}, {"value", {0, 0.8f * amplitude, 0}}}}}});
    return {{"tracks", tracks}};
}

// Measures Update while two clips are mixed. Building the rig, entering the first state and
// starting the blend all happen before the count begins.
void BM_AnimatorHumanoidBlend(benchmark::State& state) {
    Runtime rt;
    Object* rig = rt.CreateObject("Character");
    std::vector<Object*> bones;
    for (int i = 0; i < BONE_COUNT; ++i)
        bones.push_back(rt.CreateObject(BONES[i].name, BONES[i].parent < 0 ? rig : bones[static_cast<std::size_t>(BONES[i].parent)]));
    auto* animator = rig->AddComponent<Animator>();
    // The transition's duration of 1e9 keeps the blend from finishing during the run, and both
    // states loop so that neither clip runs out.
    nlohmann::json controller = {
        {"parameters", {{{"name", "Flip"}, {"type", "int"}}}},
        {"states", {{{"name", "Fly"}, {"loop", true}, {"clip", Clip(10)}}, {{"name", "Trick"}, {"loop", true}, {"clip", Clip(40)}}}},
        {"transitions",
         {{{"from", "Fly"}, {"to", "Trick"}, {"duration", 1e9},
           {"conditions", {{{"parameter", "Flip"}, {"mode", "Equals"}, {"value", 1}}}}}}}};
    animator->SetController(AnimatorController::Parse(controller, "bench/humanoid.json", nullptr));
    // Runs once with Flip still at its default, so the animator starts in Fly; setting Flip to 1
    // then meets the transition's condition at the next Update.
    animator->Update(0);
    animator->SetInteger("Flip", 1);
    animator->Update(1.0f / 60);
    if (!animator->isInTransition()) state.SkipWithError("no blend in progress");

    // The counter covers the whole program, so the difference around the loop is what matters, not
    // its value.
    long before = bench::gAllocations.load();
    for (auto _ : state) {
        animator->Update(1.0f / 60);
        // Reading a bone at the end of a five-deep chain keeps the compiler from treating the
        // result as unused.
        benchmark::DoNotOptimize(bones[4]->transform().localRotation());
    }
    long allocations = bench::gAllocations.load() - before;
    // Checked again, because an average that included updates after the blend would look too good.
    if (!animator->isInTransition()) state.SkipWithError("the blend ended during the run");
    // kAvgIterations divides the total by the iterations, so even one allocation in 1000 updates
    // shows up, as 0.001.
    state.counters["allocs_per_eval"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_AnimatorHumanoidBlend);

// The least a "color" track can write to: it stores the value and draws nothing, so the timing
// stays with the animator.
class Tint : public Component, public IColorTarget {
public:
    Color GetColor() const override { return color; }
    void SetColor(const Color& c) override { color = c; }
    Color color{1, 1, 1, 1};
};

constexpr int PIECE_COUNT = 26;
constexpr float BURST_SECONDS = 1.4f;

// Each piece: shown for the burst, thrown along four keys, spun about two axes, faded out at the end.
nlohmann::json Burst() {
    nlohmann::json tracks = nlohmann::json::array();
    for (int i = 0; i < PIECE_COUNT; ++i) {
        const std::string path = "Piece" + std::to_string(i);
        // Runs from 0 to 25/26, so the pieces differ in path, spin and tint. Piece 13 has f = 0.5:
        // its x goes 0, 0, 0.1, 0.2 and its z angle turns from 40 to 90.
        const float f = static_cast<float>(i) / PIECE_COUNT;
        tracks.push_back({{"path", path}, {"property", "active"},
                          {"keys", {{{"time", 0}, {"value", true}}, {{"time", BURST_SECONDS}, {"value", false}}}}});
        tracks.push_back({{"path", path}, {"property", "localPosition"},
                          {"keys", {{{"time", 0}, {"value", {0, 0, 0}}},
                                    {{"time", 0.22}, {"value", {f - 0.5f, 1.7f, -0.3f}}},
                                    {{"time", 0.55}, {"value", {f - 0.4f, 2.0f, -0.4f}}},
                                    {{"time", BURST_SECONDS}, {"value", {f - 0.3f, 0.8f, -0.45f}}}}}});
        tracks.push_back({{"path", path}, {"property", "localRotation"},
                          {"keys", {{{"time", 0}, {"value", {0, 0, 80 * f}}},
                                    {{"time", BURST_SECONDS}, {"value", {520 * f, 0, 540 - 900 * f}}}}}});
        // Alpha holds at 1 until 0.9 s and reaches 0 at 1.4 s, the same moment the "active" track
        // switches the piece off.
        tracks.push_back({{"path", path}, {"property", "color"},
                          {"keys", {{{"time", 0}, {"value", {f, 0.2f, 0.22f, 1}}},
                                    {{"time", 0.9}, {"value", {f, 0.2f, 0.22f, 1}}},
                                    {{"time", BURST_SECONDS}, {"value", {f, 0.2f, 0.22f, 0}}}}}});
    }
    return {{"length", BURST_SECONDS}, {"tracks", tracks}};
}

void BM_AnimatorEffectBurst(benchmark::State& state) {
    Runtime rt;
    Object* effect = rt.CreateObject("Effect");
    // Names and nesting must match the paths made in Burst(); the check for missing targets below
    // stops the run if they do not.
    for (int i = 0; i < PIECE_COUNT; ++i) rt.CreateObject("Piece" + std::to_string(i), effect)->AddComponent<Tint>();
    auto* animator = effect->AddComponent<Animator>();
    nlohmann::json controller = {{"states", {{{"name", "Burst"}, {"clip", Burst()}}}}};
    animator->SetController(AnimatorController::Parse(controller, "bench/burst.json", nullptr));
    if (!animator->missingTargets().empty()) state.SkipWithError("a piece is missing");
    constexpr float FRAME = 1.0f / 60;
    // The float quotient falls just under 84 and is cut to 83, so Play restarts the burst after
    // about 1.38 of its 1.4 seconds and no measured Update is spent on a finished clip.
    const int framesPerBurst = static_cast<int>(BURST_SECONDS / FRAME);
    animator->Update(0);

    long before = bench::gAllocations.load();
    int frame = 0;
    for (auto _ : state) {
        // The restart lies inside the measured loop, so an allocation made by Play counts as well.
        if (++frame == framesPerBurst) {
            frame = 0;
            animator->Play("Burst");
        }
        animator->Update(FRAME);
        benchmark::DoNotOptimize(effect->transform().children()[0]->localRotation());
    }
    long allocations = bench::gAllocations.load() - before;
    state.counters["allocs_per_eval"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_AnimatorEffectBurst);

}  // namespace

BENCHMARK_MAIN();
