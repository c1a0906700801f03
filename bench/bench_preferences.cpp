// Main-thread cost of one preference write (a WAL commit with synchronous=NORMAL: kept when the
// process is killed right after), on a store in a fresh temporary directory on the same file system
// as the system temp directory. Wall time is what the frame waits for.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/platform/SqlitePreferenceStore.h"

namespace {

void BM_SqliteSetInt(benchmark::State& state) {
    std::string pattern = (std::filesystem::temp_directory_path() / "salto-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        state.SkipWithError("mkdtemp failed");
        return;
    }
    const std::filesystem::path dir = pattern;
    {
        salto::SqlitePreferenceStore store(dir);
        if (!store.persistent()) {
            state.SkipWithError(store.warning().c_str());
        } else {
            int value = 0;
            for (auto _ : state) store.SetInt("best_score", ++value);
            benchmark::DoNotOptimize(store.GetInt("best_score", 0));
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_SqliteSetInt)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
