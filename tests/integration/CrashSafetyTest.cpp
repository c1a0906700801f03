// A child process plays classic level 1 through the pages on the real SQLite store and is killed at
// chosen and at random points. The store must reopen and hold exactly what some prefix of the
// game's write groups produced: a game event (a level result) is there whole or not at all.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Harness.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/platform/Device.h"
#include "engine/platform/EngineSetup.h"
#include "engine/platform/MemoryPreferenceStore.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/SqlitePreferenceStore.h"
#include "engine/platform/TempDir.h"
#include "engine/ui/UITestInput.h"
#include "game/data/GameDatabase.h"
#include "game/data/SettingsManager.h"
#include "game/data/StoredValue.h"
#include "game/level/GameLevelCoordinator.h"
#include "game/level/LevelBoot.h"
#include "game/level/PagePlayer.h"
#include "game/world/LocationLoader.h"
#include "integration/FlowBoot.h"
#include "integration/SolvedLevel0.h"

namespace salto {
namespace {

namespace fs = std::filesystem;
using State = std::map<std::string, int>;

constexpr const char* NEXT_LEVEL_BUTTON = "Game/GamePages/ResultPageCompleted/Card/NextLevelButton";

// One write of the game: a value set, or a key removed.
struct Write {
    std::string key;
    std::optional<int> value;
};
// What reaches the disk at once: a single write, or a whole batch.
using Group = std::vector<Write>;

// Forwards to a store and notes the groups as they are committed; counts every write.
class RecordingStore final : public IPreferenceStore {
public:
    explicit RecordingStore(IPreferenceStore& inner) : _inner(inner) {}
    int GetInt(std::string_view key, int defaultValue) override { return _inner.GetInt(key, defaultValue); }
    bool HasKey(std::string_view key) override { return _inner.HasKey(key); }
    void SetInt(std::string_view key, int value) override {
        _inner.SetInt(key, value);
        Note({std::string(key), value});
    }
    void DeleteKey(std::string_view key) override {
        _inner.DeleteKey(key);
        Note({std::string(key), std::nullopt});
    }
    void BeginBatch() override {
        _inner.BeginBatch();
        ++_depth;
    }
    void CommitBatch() override {
        _inner.CommitBatch();
        if (--_depth == 0 && !_open.empty()) groups.push_back(std::move(_open)), _open.clear();
    }

    std::vector<Group> groups;
    // Called after each write has returned, with its number (from 1).
    std::function<void(int)> afterWrite;

private:
    void Note(Write w) {
        if (_depth > 0)
            _open.push_back(std::move(w));
        else
            groups.push_back({std::move(w)});
        ++_writes;
        if (afterWrite) afterWrite(_writes);
    }
    IPreferenceStore& _inner;
    int _depth = 0;
    int _writes = 0;
    Group _open;
};

void Apply(State& state, const Group& group) {
    for (const Write& w : group) {
        if (w.value)
            state[w.key] = *w.value;
        else
            state.erase(w.key);
    }
}

// Everything in a store file, read with SQLite itself (which replays the WAL a kill left behind).
State ReadStoreFile(const fs::path& dir) {
    SqlitePreferenceStore reopen(dir);  // the game's own open: checks the file, keeps it usable
    EXPECT_EQ(reopen.warning(), "");
    State state;
    sqlite3* db = nullptr;
    if (sqlite3_open((dir / SqlitePreferenceStore::FILE_NAME).c_str(), &db) != SQLITE_OK) return state;
    sqlite3_exec(
        db, "SELECT key, value FROM preferences",
        [](void* out, int, char** values, char**) {
            (*static_cast<State*>(out))[values[0]] = std::atoi(values[1]);
            return 0;
        },
        &state, nullptr);
    sqlite3_close(db);
    return state;
}

// Classic level 1 from a fresh start, every jump landed through the page's buttons, then on to the
// next level. Returns "" or what went wrong.
std::string PlayLevelThroughThePages(IPreferenceStore& store, const std::vector<JumpInput>& landings) {
    // Every run the same: the reference in this process and the children forked later.
    Random::Seed(1);
    Device::SetScreenSize(1920, 1080);
    Preferences::Use(&store);
    GameDatabase::ResetForTests();
    SettingsManager::ResetForTests();
    StoredValue::ResetForTests();
    std::string error;
    {
        Harness h;
        SetUpEngine(h.runtime(), {});
        // Through the scene flow, as the app starts a level, so the next-level button goes the real way.
        LevelBootResult started;
        started.coordinator = test::BootIntoLevel(h, 0, GameMode::Standard);
        if (!started.coordinator) error = "the level did not start";
        for (std::size_t j = 0; error.empty() && j < landings.size(); ++j) {
            h.Step(3);
            PagePlayer(h, *started.coordinator->character()).PlayJump(landings[j]);
            if (started.coordinator->currentJumpIndex() != static_cast<int>(j) + 1)
                error = "jump " + std::to_string(j + 1) + " did not land";
            else if (!h.StepUntil([&] { return started.coordinator->loadTarget() == GameplayLoadTarget::None; }, 600))
                error = "the post-jump delay did not end";
        }
        if (error.empty()) {
            UITestInput::Click(h.runtime(), NEXT_LEVEL_BUTTON);
            if (!h.StepUntil([&] { return started.coordinator->currentGameLevelIndex() == 1; }, 300))
                error = "the next level did not start";
        }
    }
    GameDatabase::ResetForTests();
    SettingsManager::ResetForTests();
    AdsManager::ResetForTests();
        SocialSystemManager::ResetForTests();
    LocationLoader::ResetForTests();
    Preferences::Use(nullptr);
    Device::Reset();
    Time::SetTimeScale(1.0f);
    return error;
}

int ThreadCount() {
    std::error_code ec;
    int n = 0;
    for (auto it = fs::directory_iterator("/proc/self/task", ec); !ec && it != fs::directory_iterator(); ++it) ++n;
    return n;
}

// A child that plays on the SQLite store in `dir`, killing itself after write `killAfter` (0: never).
// Exits 0 when it played to the end.
pid_t StartChild(const fs::path& dir, const std::vector<JumpInput>& landings, int killAfter) {
    const pid_t pid = fork();
    if (pid != 0) return pid;
    if (std::freopen("/dev/null", "w", stderr) == nullptr) _exit(90);
    SqlitePreferenceStore sqlite(dir);
    if (!sqlite.persistent()) _exit(91);
    RecordingStore store(sqlite);
    store.afterWrite = [killAfter](int n) {
        if (n == killAfter) raise(SIGKILL);
    };
    _exit(PlayLevelThroughThePages(store, landings).empty() ? 0 : 92);
}

struct Outcome {
    bool killed = false;
    int exitCode = -1;
};

Outcome Wait(pid_t pid) {
    int status = 0;
    Outcome o;
    if (waitpid(pid, &status, 0) != pid) return o;
    o.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    if (WIFEXITED(status)) o.exitCode = WEXITSTATUS(status);
    return o;
}

// The states the groups produce one after the other, starting from the empty store.
std::vector<State> PrefixStates(const std::vector<Group>& groups) {
    std::vector<State> states(1);
    for (const Group& g : groups) {
        states.push_back(states.back());
        Apply(states.back(), g);
    }
    return states;
}

std::string Describe(const State& s) {
    std::string out;
    for (const auto& [k, v] : s) out += k + "=" + std::to_string(v) + " ";
    return out;
}

int EnvInt(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v != nullptr && *v != '\0' ? std::atoi(v) : fallback;
}

TEST(CrashSafety, AKilledGameKeepsSomePrefixOfItsWritesAndNoHalfOfALevelResult) {
    const Solved& solved = SolvedLevel0();
    ASSERT_EQ(solved.error, "");

    // The reference: the same play on an in-memory store, its write groups in order.
    MemoryPreferenceStore memory;
    RecordingStore reference(memory);
    ASSERT_EQ(PlayLevelThroughThePages(reference, solved.landings), "");
    const std::vector<Group>& groups = reference.groups;
    int totalWrites = 0;
    int resultFirstWrite = 0;  // number of the first write of the level result batch
    int resultGroup = -1;      // its index among the groups
    std::size_t resultSize = 0;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        for (const Write& w : groups[i])
            if (groups[i].size() > 1 && w.key == "LevelCompletedCount") {
                resultFirstWrite = totalWrites + 1;
                resultGroup = static_cast<int>(i);
                resultSize = groups[i].size();
            }
        totalWrites += static_cast<int>(groups[i].size());
    }
    ASSERT_GT(resultSize, 1u) << "the level result is not one batch";

    // Kill points: none (the child plays to the end), just before the level result, after each of
    // its writes (the last one still uncommitted), and random ones; children run side by side.
    // Forking needs a process of one thread.
    ASSERT_EQ(ThreadCount(), 1) << "fork would copy a process with other threads";
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    std::vector<int> killPoints = {0, resultFirstWrite - 1};
    for (std::size_t i = 0; i < resultSize; ++i) killPoints.push_back(resultFirstWrite + static_cast<int>(i));
    const int randomKills = EnvInt("SALTO_CRASH_RANDOM_KILLS", 3);
    for (int i = 0; i < randomKills; ++i) killPoints.push_back(std::uniform_int_distribution<int>(1, totalWrites)(random));

    struct Child {
        int killAfter;
        std::unique_ptr<test::TempDir> dir;
        pid_t pid;
    };
    std::vector<Child> children;
    for (int k : killPoints) {
        auto dir = std::make_unique<test::TempDir>();
        const pid_t pid = StartChild(dir->path(), solved.landings, k);
        ASSERT_GT(pid, 0);
        children.push_back({k, std::move(dir), pid});
    }
    // Kills from outside at random moments, wherever the child is (inside a commit, an fsync).
    const int timedKills = EnvInt("SALTO_CRASH_TIMED_KILLS", 2);
    for (int i = 0; i < timedKills; ++i) {
        auto dir = std::make_unique<test::TempDir>();
        const pid_t pid = StartChild(dir->path(), solved.landings, 0);
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(50, 1500)(random)));
        kill(pid, SIGKILL);
        children.push_back({-1, std::move(dir), pid});
    }

    const std::vector<State> states = PrefixStates(groups);
    for (Child& c : children) {
        const Outcome o = Wait(c.pid);
        SCOPED_TRACE(c.killAfter < 0 ? std::string("killed from outside") : "killed after write " + std::to_string(c.killAfter));
        if (c.killAfter == 0) {
            EXPECT_EQ(o.exitCode, 0) << "the unkilled child did not play to the end";
        } else if (c.killAfter > 0) {
            EXPECT_TRUE(o.killed);
        }
        const State found = ReadStoreFile(c.dir->path());
        EXPECT_NE(std::find(states.begin(), states.end(), found), states.end())
            << "the store holds no prefix of the game's writes: " << Describe(found);
        if (c.killAfter == 0) {
            EXPECT_EQ(found, states.back()) << Describe(found);
        }
        if (c.killAfter >= resultFirstWrite - 1 && c.killAfter < resultFirstWrite + static_cast<int>(resultSize)) {
            // Killed between the writes of the result: the level stays locked and the coins unpaid.
            EXPECT_EQ(found.count("LevelCompletedCount"), 0u) << Describe(found);
            EXPECT_EQ(found, states[static_cast<std::size_t>(resultGroup)]) << Describe(found);
        }
    }
}

}  // namespace
}  // namespace salto
