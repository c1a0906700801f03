// Start-up of the real game: the `salto` binary started as a player starts it, timed from just before
// the process is made to its first presented frame (windowed: the first buffer swap; headless: the
// end of the first frame). The game reports that moment through its start-up trace
// (SALTO_STARTUP_TRACE=1), on the monotonic clock this program reads too, so the process's exit is
// not counted. Run under xvfb-run (or a desktop): the windowed cases are skipped without a display.
//   BM_Startup/windowed_warm   a data directory the game has started in before (caches filled)
//   BM_Startup/windowed_cold   a new player: a fresh data directory and an empty driver shader cache
//   BM_Startup/headless_warm   --headless on a used data directory
// Counters (ms, per run), the parts of the time in order: before_main (exec and the dynamic loader),
// to_engine (main to the engine's systems set up: preference store, display connection), to_content
// (the content database and the start scene loaded, while the GL driver loads), to_window (the rest
// of the driver's loading, the window, context and renderer), first_frame (to presented).
// Goals: windowed 0.4 s, headless 0.15 s. SALTO_BENCH_GAME=path times another build of the game.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/core/StartupTrace.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Run {
    std::string error;
    double totalMs = 0;
    std::map<std::string, double> marks;  // what -> ms since main
    double mainNs = 0;                    // monotonic time of main
};

// Starts the game, reads its trace from stderr and waits for it to end.
Run StartGame(const std::vector<std::string>& args, const std::vector<std::string>& extraEnv) {
    Run run;
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "SALTO_STARTUP_TRACE=", 20) != 0 && std::strncmp(*e, "MESA_SHADER_CACHE_DIR=", 22) != 0)
            env.emplace_back(*e);
    env.emplace_back("SALTO_STARTUP_TRACE=1");
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
    std::vector<char*> envp, argv;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    const char* other = std::getenv("SALTO_BENCH_GAME");
    std::string binary = other && *other ? other : SALTO_GAME_BINARY;
    argv.push_back(binary.data());
    std::vector<std::string> argsCopy = args;
    for (auto& a : argsCopy) argv.push_back(a.data());
    argv.push_back(nullptr);

    int err[2];
    if (pipe(err) != 0) return {"pipe failed"};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, err[0]);
    posix_spawn_file_actions_addclose(&actions, err[1]);
    const std::int64_t started = salto::StartupTrace::Now();
    pid_t pid = 0;
    int rc = posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(err[1]);
    if (rc != 0) {
        close(err[0]);
        return {"cannot start " + binary + ": " + std::strerror(rc)};
    }
    std::string output;
    char buf[4096];
    for (ssize_t n; (n = read(err[0], buf, sizeof buf)) != 0;) {
        if (n < 0) {
            if (errno == EINTR) continue;
            break;
        }
        output.append(buf, static_cast<std::size_t>(n));
    }
    close(err[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {"the game failed:\n" + output};

    const std::string prefix = "salto: startup ";
    std::int64_t first = 0;
    for (std::size_t at = 0; (at = output.find(prefix, at)) != std::string::npos;) {
        const std::size_t end = output.find('\n', at);
        const std::string line = output.substr(at + prefix.size(), end - at - prefix.size());
        at = end;
        long long ns = 0;
        double ms = 0;
        int used = 0;
        if (std::sscanf(line.c_str(), "%lld +%lf %n", &ns, &ms, &used) < 2) continue;
        const std::string what = line.substr(static_cast<std::size_t>(used));
        run.marks[what] = ms;
        if (what == "main") run.mainNs = static_cast<double>(ns);
        if (what == "first frame presented" || what == "first frame done") first = ns;
    }
    if (first == 0) return {"the game printed no first frame:\n" + output};
    run.totalMs = static_cast<double>(first - started) / 1e6;
    run.marks["before main"] = (run.mainNs - static_cast<double>(started)) / 1e6;
    return run;
}

std::string MakeTempDir() {
    std::string pattern = (fs::temp_directory_path() / "salto-bench-startup-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return {};
    return pattern;
}

constexpr const char* WINDOW_OPEN = "window open (headless: nothing to open)";

double Mark(const Run& r, const char* what) {
    auto it = r.marks.find(what);
    return it == r.marks.end() ? 0 : it->second;
}

enum class Kind { WindowedWarm, WindowedCold, HeadlessWarm };

void BM_Startup(benchmark::State& state, Kind kind) {
    const bool windowed = kind != Kind::HeadlessWarm;
    if (windowed && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        state.SkipWithError("no display (run under xvfb-run)");
        return;
    }
    const std::string scratch = MakeTempDir();
    if (scratch.empty()) {
        state.SkipWithError("cannot make a scratch directory");
        return;
    }
    auto args = [&](const std::string& dataDir) {
        std::vector<std::string> a = {"--data-dir", dataDir, "--frames", "1"};
        if (windowed) a.insert(a.end(), {"--screen", "1280x720"});
        else a.push_back("--headless");
        return a;
    };
    const std::string warmDir = scratch + "/warm", warmShaders = scratch + "/warm-driver-cache";
    const std::vector<std::string> warmEnv = {"MESA_SHADER_CACHE_DIR=" + warmShaders};
    if (kind != Kind::WindowedCold) {
        // One start first, so the caches hold what a second start finds.
        fs::create_directories(warmDir);
        Run r = StartGame(args(warmDir), warmEnv);
        if (!r.error.empty()) {
            state.SkipWithError(r.error.c_str());
            return;
        }
    }
    double beforeMain = 0, toEngine = 0, toContent = 0, toWindow = 0, firstFrame = 0;
    int n = 0;
    for (auto _ : state) {
        std::string dir = warmDir;
        std::vector<std::string> env = warmEnv;
        if (kind == Kind::WindowedCold) {
            dir = scratch + "/cold-" + std::to_string(n);
            fs::create_directories(dir);
            env = {"MESA_SHADER_CACHE_DIR=" + dir + "-driver-cache"};
        }
        Run r = StartGame(args(dir), env);
        if (!r.error.empty()) {
            state.SkipWithError(r.error.c_str());
            break;
        }
        state.SetIterationTime(r.totalMs / 1000.0);
        const double before = Mark(r, "before main"), engine = Mark(r, "engine set up"),
                     content = Mark(r, "content and start scene loaded"), window = Mark(r, WINDOW_OPEN);
        beforeMain += before;
        toEngine += engine;
        toContent += content - engine;
        toWindow += window - content;
        firstFrame += r.totalMs - before - window;
        ++n;
    }
    std::error_code ec;
    fs::remove_all(scratch, ec);
    if (n == 0) return;
    state.counters["before_main"] = beforeMain / n;
    state.counters["to_engine"] = toEngine / n;
    state.counters["to_content"] = toContent / n;
    state.counters["to_window"] = toWindow / n;
    state.counters["first_frame"] = firstFrame / n;
}

}  // namespace

BENCHMARK_CAPTURE(BM_Startup, windowed_warm, Kind::WindowedWarm)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);
BENCHMARK_CAPTURE(BM_Startup, windowed_cold, Kind::WindowedCold)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);
BENCHMARK_CAPTURE(BM_Startup, headless_warm, Kind::HeadlessWarm)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);

BENCHMARK_MAIN();
