// Recording one frame of a 20-part character, and replaying one: goal under 2 us each, no allocation.
#include <benchmark/benchmark.h>

#include "bench/BenchAllocations.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <new>
#include <nlohmann/json.hpp>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Runtime.h"
#include "game/level/JumpRecord.h"
#include "game/level/JumpRecorder.h"


using namespace salto;
namespace fs = std::filesystem;

namespace {

struct Bone {
    const char* name;
    int parent;  // index into the table, -1 for the model root
};

// 20 parts, parents before children: pelvis, spine chain, head, two arms, two legs.
const Bone BONES[] = {
    {"Hips", -1},     {"Spine", 0},       {"Chest", 1},      {"Neck", 2},       {"Head", 3},
    {"ShoulderL", 2}, {"UpperArmL", 5},   {"LowerArmL", 6},  {"HandL", 7},      {"ShoulderR", 2},
    {"UpperArmR", 9}, {"LowerArmR", 10},  {"HandR", 11},     {"UpperLegL", 0},  {"LowerLegL", 13},
    {"FootL", 14},    {"ToesL", 15},      {"UpperLegR", 0},  {"LowerLegR", 17}, {"FootR", 18},
};
constexpr int PART_COUNT = sizeof(BONES) / sizeof(BONES[0]);

std::string PathOf(int i) { return BONES[i].parent < 0 ? BONES[i].name : PathOf(BONES[i].parent) + "/" + BONES[i].name; }

nlohmann::json Skeleton(int i) {
    nlohmann::json o = {{"name", BONES[i].name}, {"position", {0, i == 0 ? 1.0f : 0.2f, 0}}, {"children", nlohmann::json::array()}};
    for (int c = 0; c < PART_COUNT; ++c)
        if (BONES[c].parent == i) o["children"].push_back(Skeleton(c));
    return o;
}

// A character with its recorder, built by the real loader in a scratch content directory.
class Rig {
public:
    Rig() {
        _dir = fs::temp_directory_path() / ("salto_bench_recorder_" + std::to_string(::getpid()));
        fs::create_directories(_dir / "audio");
        fs::create_directories(_dir / "fx");
        Write("audio/cue.json", {{"layers", {{{"wave", "sine"}, {"frequency", 440}, {"duration", 0.2}}}}});
        Write("fx/smoke.json", {{"parameters", nlohmann::json::array()},
                                {"defaultState", "SmokeEffect"},
                                {"states", {{{"name", "SmokeEffect"}, {"clip", {{"length", 1}, {"tracks", nlohmann::json::array()}}}}}}});
        nlohmann::json model = {{"name", "Model"}, {"children", {Skeleton(0)}}};
        nlohmann::json ragdoll = {{"name", "Ragdoll"}, {"children", nlohmann::json::array()}};
        nlohmann::json parts = nlohmann::json::array(), ragdollParts = nlohmann::json::array();
        for (int i = 0; i < PART_COUNT; ++i) {
            parts.push_back({{"ref", "Model/" + PathOf(i)}});
            ragdoll["children"].push_back({{"name", BONES[i].name}});
            ragdollParts.push_back({{"ref", std::string("Ragdoll/") + BONES[i].name}});
        }
        nlohmann::json source = {{"name", "Source"},
                                 {"components",
                                  {{{"type", "AudioSource"}},
                                   {{"type", "SoundSourceController"},
                                    {"_targetAudioSource", {{"ref", "Source"}}},
                                    {"_sounds", {{{"Clip", "audio/cue.json"}}}}}}}};
        nlohmann::json smoke = {{"name", "Smoke"},
                                {"components",
                                 {{{"type", "Animator"}, {"controller", "fx/smoke.json"}},
                                  {{"type", "SmokeAnimationSystem"}, {"_currentAnimator", {{"ref", "Smoke"}}}}}}};
        Write("rig.json", {{"root",
                            {{"name", "Rig"},
                             {"components",
                              {{{"type", "JumpRecorder"},
                                {"_characterTransformParts", parts},
                                {"_characterRagdollTransformParts", ragdollParts},
                                {"_gameplaySoundSources", {{{"ref", "Source"}}}},
                                {"_landingEffect", {{"ref", "Smoke"}}}}}},
                             {"children", {model, ragdoll, source, smoke}}}}});

        _db = std::make_unique<AssetDatabase>(_dir.string());
        _runtime = std::make_unique<Runtime>();
        std::string error;
        Object* rig = SceneLoader::Instantiate(*_runtime, *_db, "rig.json", nullptr, &error);
        if (!rig) {
            std::fprintf(stderr, "bench_recorder: %s\n", error.c_str());
            std::abort();
        }
        recorder = rig->GetComponent<JumpRecorder>();
        recorder->Init();
        for (int i = 0; i < PART_COUNT; ++i) model_.push_back(rig->transform().Find("Model/" + PathOf(i)));
    }
    ~Rig() {
        _runtime.reset();
        std::error_code ec;
        fs::remove_all(_dir, ec);
    }

    // What an animator does each frame: every part turns, so every world pose must be recomputed.
    void Animate(int frame) {
        const float a = static_cast<float>(frame % 360);
        model_[0]->SetLocalPositionAndRotation({0.01f * static_cast<float>(frame % 100), 1, 0}, math::Euler({0, 0, a}));
        for (int i = 1; i < PART_COUNT; ++i) model_[static_cast<std::size_t>(i)]->SetLocalEulerAngles({a * 0.1f, 0, static_cast<float>(i)});
    }

    JumpRecorder* recorder = nullptr;
    std::vector<Transform*> model_;

private:
    void Write(const std::string& path, const nlohmann::json& j) { std::ofstream(_dir / path) << j.dump(); }
    fs::path _dir;
    std::unique_ptr<AssetDatabase> _db;
    std::unique_ptr<Runtime> _runtime;
};

void ReportAllocations(benchmark::State& state, long before) {
    state.counters["allocations"] = static_cast<double>(bench::gAllocations.load() - before);
}

// The sample itself: the world pose is already known (no part moved since the last read).
void BM_RecordFrame_StillPose(benchmark::State& state) {
    Rig rig;
    JumpRecord& record = *rig.recorder->jumpRecord();
    rig.recorder->StartRecording({}, 0, {});
    const long before = bench::gAllocations.load();
    for (auto _ : state) {
        if (record.recordedFrameCount() >= JumpRecord::MAX_FRAME_COUNT) record.Clear();
        record.RecordFrame();
        benchmark::ClobberMemory();
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_RecordFrame_StillPose);

// As in play: the pose has changed since the last frame, so the sample recomputes the 20 world
// poses. Turning the pelvis is enough to make the whole body stale; its cost is part of the figure.
void BM_RecordFrame_AnimatedPose(benchmark::State& state) {
    Rig rig;
    JumpRecord& record = *rig.recorder->jumpRecord();
    rig.recorder->StartRecording({}, 0, {});
    rig.Animate(7);
    Transform* pelvis = rig.model_[0];
    float angle = 0;
    const long before = bench::gAllocations.load();
    for (auto _ : state) {
        angle += 0.5f;
        pelvis->SetLocalRotation(math::Euler({0, 0, angle}));
        if (record.recordedFrameCount() >= JumpRecord::MAX_FRAME_COUNT) record.Clear();
        record.RecordFrame();
        benchmark::ClobberMemory();
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_RecordFrame_AnimatedPose);

// One replayed frame: the pelvis placed and all 20 world rotations set. ShowLastRecord shows the
// first frame at once, so calling it measures exactly one frame (plus resetting three counters).
void BM_ReplayFrame(benchmark::State& state) {
    Rig rig;
    rig.recorder->StartRecording({}, 0, {});
    JumpRecord& record = *rig.recorder->jumpRecord();
    for (int f = 0; f < 10; ++f) {
        rig.Animate(f * 37);
        record.RecordFrame();
    }
    rig.recorder->StopRecording();
    const long before = bench::gAllocations.load();
    for (auto _ : state) {
        rig.recorder->ShowLastRecord();
        benchmark::ClobberMemory();
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_ReplayFrame);

}  // namespace

BENCHMARK_MAIN();
