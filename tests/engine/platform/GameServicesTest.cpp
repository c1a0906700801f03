// The local game-services stand-in: its settings, its answers on its own thread after the latency,
// and its score table in the progress store's file.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/AdKitTestEnvironment.h"
#include "engine/platform/SqlitePreferenceStore.h"
#include "engine/platform/TempDir.h"
#include "engine/platform/ads/AdKitThread.h"
#include "engine/platform/services/GameServicesPlatform.h"
#include "engine/platform/services/GameServicesSettings.h"
#include "engine/platform/services/SqliteScoreTable.h"

namespace salto {
namespace {

constexpr const char* BOARD = "board";

TEST(GameServicesSettingsTest, OverridesAreAppliedAllOrNothing) {
    struct Case {
        std::vector<std::string> args;
        std::string error;  // "" when applied
        bool accept;
        bool offline;
        float latency;
    } cases[] = {
        {{"--services-signin", "refuse", "--level", "2"}, "", false, false, 1.0f},
        {{"--services-signin=accept", "--services-offline", "--services-latency=0.25"}, "", true, true, 0.25f},
        {{"--services-offline", "--services-signin", "maybe"}, "--services-signin is accept or refuse, got \"maybe\"",
         true, false, 1.0f},
        {{"--services-latency", "-1"}, "--services-latency expects seconds from 0 to 600, got \"-1\"", true, false, 1.0f},
        {{"--services-signin"}, "--services-signin needs a value", true, false, 1.0f},
        {{"--services-offline=yes"}, "--services-offline takes no value, got \"yes\"", true, false, 1.0f},
    };
    // Each row is applied to fresh settings and compared field by field. A refused row must leave
    // the defaults (accept, online, 1 second) untouched even when an earlier argument was valid:
    // in the third, --services-offline comes before the bad "maybe", yet offline stays false.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.front());
        // The settings are shared, so without this the offline flag and the 0.25 latency of the
        // second row would show up in the third.
        GameServicesSettings::Reset();
        EXPECT_EQ(ApplyGameServicesOverrides(c.args), c.error);
        const GameServicesSettings& s = GameServicesSettings::current();
        EXPECT_EQ(s.acceptSignIn, c.accept);
        EXPECT_EQ(s.offline, c.offline);
        EXPECT_FLOAT_EQ(s.latencySeconds, c.latency);
    }
    GameServicesSettings::Reset();
}

// Answers a request once, remembering whether it came on the stand-in's thread.
struct Answer {
    std::atomic<bool> done{false};
    std::atomic<bool> success{false};
    std::atomic<bool> onStandInThread{false};
    GameServicesPlatform::ResultCallback Callback() {
        // The callback keeps a pointer to this Answer, so the object must outlive the request.
        return [this](bool ok) {
            onStandInThread = GameServicesPlatform::thread().isCurrentThread();
            success = ok;
            // Set last, so a test that sees done as true also sees the final success and thread
            // flag.
            done = true;
        };
    }
};

// Starts each test from a reset platform with default settings, a 2-second latency and an
// activated service, and resets both again afterwards. SignIn and Report turn an asynchronous
// request into a plain result by advancing the test clock by exactly that latency.
class GameServicesPlatformTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameServicesPlatform::ResetForTests();
        GameServicesSettings::Reset();
        GameServicesSettings::current().latencySeconds = LATENCY;
        GameServicesPlatform::Activate();
    }
    void TearDown() override {
        GameServicesPlatform::ResetForTests();
        GameServicesSettings::Reset();
    }
    static bool SignIn() {
        Answer a;
        GameServicesPlatform::Authenticate(a.Callback());
        test::AdKitTestEnvironment::Advance(LATENCY);
        EXPECT_TRUE(a.done);
        return a.success;
    }
    // Gives nullopt when no answer came within the latency, so a silent request fails a comparison
    // with false instead of passing as a refusal.
    static std::optional<bool> Report(std::int64_t score) {
        Answer a;
        GameServicesPlatform::ReportScore(score, BOARD, a.Callback());
        test::AdKitTestEnvironment::Advance(LATENCY);
        if (!a.done) return std::nullopt;
        return a.success.load();
    }

    static constexpr float LATENCY = 2.0f;
    // As a member it exists before SetUp runs and until after TearDown, which spans the calls to
    // Advance.
    test::AdKitTestEnvironment kits;
};

TEST_F(GameServicesPlatformTest, SignInIsAnsweredOnTheStandInsThreadAfterTheLatency) {
    Answer a;
    GameServicesPlatform::Authenticate(a.Callback());
    // At 1.5 of the 2 seconds nothing may have arrived; the next 0.5 completes the latency.
    test::AdKitTestEnvironment::Advance(LATENCY - 0.5);
    EXPECT_FALSE(a.done);
    test::AdKitTestEnvironment::Advance(0.5);
    ASSERT_TRUE(a.done);
    EXPECT_TRUE(a.success);
    EXPECT_TRUE(a.onStandInThread);
    EXPECT_TRUE(GameServicesPlatform::isAuthenticated());
}

TEST_F(GameServicesPlatformTest, SignInFailsWhenRefusedOfflineOrNotActivated) {
    struct Case {
        const char* name;
        bool accept;
        bool offline;
        bool activated;
    } cases[] = {{"refused", false, false, true}, {"offline", true, true, true}, {"not activated", true, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the activation made by SetUp or the previous row. The third row then has settings
        // that would accept, so its failure can come from the missing Activate alone.
        GameServicesPlatform::ResetForTests();
        GameServicesSettings::current().acceptSignIn = c.accept;
        GameServicesSettings::current().offline = c.offline;
        if (c.activated) GameServicesPlatform::Activate();
        EXPECT_FALSE(SignIn());
        EXPECT_FALSE(GameServicesPlatform::isAuthenticated());
    }
}

TEST_F(GameServicesPlatformTest, ReportsNeedASignedInPlayerAndAConnection) {
    EXPECT_EQ(Report(100), false) << "not signed in";
    ASSERT_TRUE(SignIn());
    GameServicesSettings::current().offline = true;
    EXPECT_EQ(Report(100), false) << "offline";
    // The player stays signed in through the offline spell: the next report succeeds without
    // another SignIn.
    GameServicesSettings::current().offline = false;
    EXPECT_EQ(Report(100), true);
}

TEST_F(GameServicesPlatformTest, TheLeaderboardHoldsTheBestReportedScoreAmongTheRoster) {
    ASSERT_TRUE(SignIn());
    ASSERT_EQ(Report(20000), true);
    ASSERT_EQ(Report(12000), true);  // lower: the best stays
    std::vector<ScoreRow> rows;
    std::atomic<bool> done{false};
    // rows is filled before done is set, and the test reads it once done is true, so the vector
    // needs no lock.
    GameServicesPlatform::LoadScores(BOARD, [&](bool ok, std::vector<ScoreRow> r) {
        EXPECT_TRUE(ok);
        rows = std::move(r);
        done = true;
    });
    test::AdKitTestEnvironment::Advance(LATENCY);
    ASSERT_TRUE(done);
    // One row for each roster member plus one for the local player, whose two reports must share a
    // single row.
    ASSERT_EQ(rows.size(), GameServicesPlatform::roster().size() + 1);
    int local = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i > 0) {
            EXPECT_GE(rows[i - 1].score, rows[i].score);
        }
        if (rows[i].player == GameServicesPlatform::LOCAL_PLAYER_NAME) {
            ++local;
            EXPECT_EQ(rows[i].score, 20000);
        }
    }
    EXPECT_EQ(local, 1);
}

TEST(SqliteScoreTableTest, ScoresPersistInTheProgressStoreFileWhichStaysAUsableStore) {
    test::TempDir dir;
    std::filesystem::path file;
    {
        // The store and the table are destroyed at the end of this scope, so the values checked
        // below come from the file and not from live objects.
        SqlitePreferenceStore prefs(dir.path());
        ASSERT_TRUE(prefs.persistent());
        prefs.SetInt("coins", 12);
        file = prefs.path();
        SqliteScoreTable table(file);
        EXPECT_TRUE(table.Submit(BOARD, "You", 300));
        EXPECT_TRUE(table.Submit(BOARD, "You", 200));
        EXPECT_TRUE(table.Submit(BOARD, "Other", 500));
        EXPECT_TRUE(table.Submit("elsewhere", "You", 900));
    }
    // Both open again: the extra table does not make the store look damaged.
    SqlitePreferenceStore prefs(dir.path());
    EXPECT_EQ(prefs.warning(), "");
    EXPECT_TRUE(prefs.movedAsidePath().empty());
    EXPECT_EQ(prefs.GetInt("coins", 0), 12);
    SqliteScoreTable table(file);
    const std::vector<ScoreRow> rows = table.Best(BOARD);
    // Two rows from three submissions to this board: the 200 neither replaced the 300 nor added a
    // row.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].player, "Other");
    EXPECT_EQ(rows[0].score, 500);
    EXPECT_EQ(rows[1].player, "You");
    EXPECT_EQ(rows[1].score, 300);
}

TEST(SqliteScoreTableTest, AMissingFileIsNeverCreatedAndWritesReportFailure) {
    test::TempDir dir;
    const std::filesystem::path file = dir.path() / SqlitePreferenceStore::FILE_NAME;
    // No store has been opened in this directory, so the file is absent and the table has nothing
    // to attach to.
    SqliteScoreTable table(file);
    EXPECT_FALSE(table.Submit(BOARD, "You", 300));
    EXPECT_TRUE(table.Best(BOARD).empty());
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_NE(table.lastError(), "");
}

}  // namespace
}  // namespace salto
