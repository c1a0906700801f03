// Writing a kept jump's file and reading it back, for a 20-part character and a jump of five
// seconds at 60 frames: median time of each, and the file's size per second of flight (goal: at
// most 30 KB per second). The offers measure what a landed jump costs the game's thread when the
// archive keeps it (a better score) and when it refuses it (not better).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/math/Math.h"
#include "game/level/BestJumpArchive.h"
#include "game/level/JumpFile.h"
#include "game/level/JumpRecord.h"

using namespace salto;

namespace {

constexpr int PARTS = 20;
constexpr int FRAMES_PER_SECOND = 60;
constexpr int FRAMES = 5 * FRAMES_PER_SECOND;

// A flip: the pelvis on a parabola, every part turning steadily at its own rate, as in flight.
struct Flight {
    Runtime rt;
    std::vector<Transform*> parts;
    JumpRecord record{PARTS};
    JumpFileInfo info;
    Flight() {
        for (int i = 0; i < PARTS; ++i) parts.push_back(&rt.CreateObject("part" + std::to_string(i))->transform());
        record.SetTargetTransformParts(parts);
        for (int f = 0; f < FRAMES; ++f) {
            const float t = static_cast<float>(f) / FRAMES_PER_SECOND;
            parts[0]->SetPosition({6.0f * t, 3.0f + 5.0f * t - 4.9f * t * t, 0.0f});
            for (int i = 0; i < PARTS; ++i)
                parts[static_cast<std::size_t>(i)]->SetRotation(
                    math::Euler(360.0f * t * 1.3f, static_cast<float>(i) * 7.0f, 20.0f * std::sin(t * 6.0f + static_cast<float>(i))));
            record.RecordFrame();
        }
        info.score = 1500;
    }
};

void BM_WriteJumpFile(benchmark::State& state) {
    Flight flight;
    const std::string path =
        (std::filesystem::temp_directory_path() / ("salto_bench_jump_" + std::to_string(::getpid()) + ".jump")).string();
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string err = JumpFile::Write(path, flight.info, flight.record);
        if (!err.empty()) state.SkipWithError(err.c_str());
        bytes = std::filesystem::file_size(path);
    }
    const double seconds = static_cast<double>(FRAMES) / FRAMES_PER_SECOND;
    state.counters["KB_per_s_of_flight"] = static_cast<double>(bytes) / 1024.0 / seconds;
    std::filesystem::remove(path);
}
BENCHMARK(BM_WriteJumpFile)->Unit(benchmark::kMicrosecond);

void BM_EncodeJumpFile(benchmark::State& state) {
    Flight flight;
    for (auto _ : state) benchmark::DoNotOptimize(JumpFile::Encode(flight.info, flight.record));
}
BENCHMARK(BM_EncodeJumpFile)->Unit(benchmark::kMicrosecond);

void BM_ReadJumpFile(benchmark::State& state) {
    Flight flight;
    const std::string path =
        (std::filesystem::temp_directory_path() / ("salto_bench_jump_read_" + std::to_string(::getpid()) + ".jump")).string();
    if (!JumpFile::Write(path, flight.info, flight.record).empty()) state.SkipWithError("cannot write");
    JumpRecord target(PARTS);
    for (auto _ : state) {
        JumpFileInfo info;
        std::string err = JumpFile::Read(path, info, &target);
        if (!err.empty()) state.SkipWithError(err.c_str());
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_ReadJumpFile)->Unit(benchmark::kMicrosecond);

std::filesystem::path ArchiveDirectory() {
    auto dir = std::filesystem::temp_directory_path() / ("salto_bench_archive_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    return dir;
}

void BM_OfferBetterJump(benchmark::State& state) {
    Flight flight;
    const auto dir = ArchiveDirectory();
    BestJumpArchive::SetDirectory(dir.string());
    for (auto _ : state) {
        ++flight.info.score;
        if (BestJumpArchive::Offer(flight.info, flight.record) != BestJumpArchive::OfferResult::Kept)
            state.SkipWithError("not kept");
        // The file itself is written off this thread; one offer at a time, as jumps come.
        state.PauseTiming();
        BestJumpArchive::Flush();
        state.ResumeTiming();
    }
    BestJumpArchive::SetDirectory("");
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_OfferBetterJump)->Unit(benchmark::kMicrosecond);

void BM_OfferNotBetterJump(benchmark::State& state) {
    Flight flight;
    const auto dir = ArchiveDirectory();
    BestJumpArchive::SetDirectory(dir.string());
    flight.info.score = 1000000;
    BestJumpArchive::Offer(flight.info, flight.record);
    BestJumpArchive::Flush();
    flight.info.score = 1;
    for (auto _ : state)
        if (BestJumpArchive::Offer(flight.info, flight.record) != BestJumpArchive::OfferResult::NotBetter)
            state.SkipWithError("kept");
    BestJumpArchive::SetDirectory("");
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_OfferNotBetterJump)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
