/*
 * Exercises the SQLite store against real files in a temporary directory: normal reopening,
 * crashes, damaged files, unusable or read-only locations and a full disk. A typical test prepares
 * the file, opens a store on it, then opens another or reads the raw bytes to see what reached the
 * disk. Damage is moved aside to a numbered copy, while trouble with the surroundings leaves files
 * alone and keeps values in memory. Cases that need a kill, a resource limit or other privileges
 * run in a forked child, which reports by exit code or signal.
 */
#include "engine/platform/SqlitePreferenceStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "TempDir.h"

namespace salto {
namespace {

namespace fs = std::filesystem;

class SqlitePreferenceStoreTest : public ::testing::Test {
public:
    fs::path dbPath() const { return _dir.path() / SqlitePreferenceStore::FILE_NAME; }
    // The first copy is aside(1), the database path with .damaged-1 appended; the number goes up
    // when a name is taken.
    fs::path aside(int n) const { return dbPath().string() + ".damaged-" + std::to_string(n); }

    // Runs SQL on the store's file through a connection of our own, to build files the store must judge.
    void RawSql(const std::string& sql) {
        sqlite3* db = nullptr;
        // SQLite creates a missing file, so a database with a foreign schema can be built from
        // nothing.
        ASSERT_EQ(sqlite3_open(dbPath().c_str(), &db), SQLITE_OK);
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
        sqlite3_free(error);
        sqlite3_close(db);
    }

    test::TempDir _dir;
};

TEST_F(SqlitePreferenceStoreTest, ValuesSurviveClosingAndReopening) {
    // None of these directories exist yet, so opening the store has to create the whole chain.
    const fs::path nested = _dir.path() / "does" / "not" / "exist";
    {
        SqlitePreferenceStore store(nested);
        ASSERT_TRUE(store.persistent()) << store.warning();
        store.SetInt("best", 10);
        store.SetInt("best", 25);  // overwrite
        store.SetInt("muted", 1);
        store.SetInt("gone", 3);
        store.DeleteKey("gone");
        store.SetInt("'); DROP TABLE preferences; --", 77);  // keys are bound, never spliced into SQL
    }
    EXPECT_TRUE(fs::exists(nested / "prefs.db"));

    auto [store, warning] = SqlitePreferenceStore::Open(nested);
    EXPECT_EQ(warning, "");
    EXPECT_EQ(store->GetInt("best", 0), 25);
    EXPECT_EQ(store->GetInt("muted", 0), 1);
    EXPECT_FALSE(store->HasKey("gone"));
    EXPECT_EQ(store->GetInt("'); DROP TABLE preferences; --", 0), 77);
    EXPECT_TRUE(store->movedAsidePath().empty());
}

TEST_F(SqlitePreferenceStoreTest, UsesWalJournalWithOneRowPerKey) {
    {
        SqlitePreferenceStore store(_dir.path());
        store.SetInt("a", 1);
        store.SetInt("b", 2);
        store.SetInt("a", 3);
    }
    // A plain SQLite connection looks at the file itself, once the store above is closed. WAL mode
    // is recorded in the database file, so this new connection reports it too.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(dbPath().c_str(), &db), SQLITE_OK);
    std::string mode;
    std::string rows;
    sqlite3_exec(
        db, "PRAGMA journal_mode",
        [](void* out, int, char** values, char**) {
            *static_cast<std::string*>(out) = values[0];
            return 0;
        },
        &mode, nullptr);
    sqlite3_exec(
        db, "SELECT key || '=' || value FROM preferences ORDER BY key",
        [](void* out, int, char** values, char**) {
            *static_cast<std::string*>(out) += std::string(values[0]) + ";";
            return 0;
        },
        &rows, nullptr);
    sqlite3_close(db);
    EXPECT_EQ(mode, "wal");
    EXPECT_EQ(rows, "a=3;b=2;");
}

TEST_F(SqlitePreferenceStoreTest, ValueWrittenJustBeforeTheProcessIsKilledIsKept) {
    // The kill has to hit another process, so a child writes and the parent inspects the same
    // directory afterwards.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // No destructor, no close: the process dies the moment SetInt has returned.
        auto* store = new SqlitePreferenceStore(_dir.path());
        // _exit skips destructors and exit handlers, so the child does not clean up what it
        // inherited as a copy from the parent, such as the temporary directory.
        if (!store->persistent()) _exit(2);
        store->SetInt("earlier", 1);
        store->SetInt("best", 4242);
        raise(SIGKILL);
        _exit(3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // An exit code of 2 or 3 fails here as well, since the child must have died from the signal.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;
    // The writes sit in the WAL, unmerged: this is the crash path, not a clean close.
    EXPECT_TRUE(fs::exists(dbPath().string() + "-wal"));

    SqlitePreferenceStore store(_dir.path());
    EXPECT_EQ(store.warning(), "");
    EXPECT_EQ(store.GetInt("best", 0), 4242);
    EXPECT_EQ(store.GetInt("earlier", 0), 1);
}

struct DamageCase {
    const char* name;
    std::function<void(SqlitePreferenceStoreTest&)> make;
};

std::string Garbage(std::size_t size) {
    std::mt19937 random(1234);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(random() & 0xff);
    return bytes;
}

void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

class SqliteDamageTest : public SqlitePreferenceStoreTest, public ::testing::WithParamInterface<DamageCase> {
public:
    using SqlitePreferenceStoreTest::dbPath;
    using SqlitePreferenceStoreTest::RawSql;
};

TEST_P(SqliteDamageTest, DamagedFileIsMovedAsideAndPlayStartsFromDefaults) {
    GetParam().make(*this);
    // Taken before Open, which moves the file; the copy set aside has to match byte for byte.
    const std::string damagedBytes = test::ReadFile(dbPath());
    const bool hadWal = fs::exists(dbPath().string() + "-wal");
    const std::string walBytes = hadWal ? test::ReadFile(dbPath().string() + "-wal") : "";

    ::testing::internal::CaptureStderr();
    auto [store, warning] = SqlitePreferenceStore::Open(_dir.path());
    const std::string err = ::testing::internal::GetCapturedStderr();

    EXPECT_NE(warning.find("damaged"), std::string::npos) << warning;
    EXPECT_NE(warning.find(aside(1).string()), std::string::npos) << warning;
    EXPECT_EQ(err, "salto: warning: " + warning + "\n");  // one line, the same message

    ASSERT_EQ(store->movedAsidePath(), aside(1));
    ASSERT_TRUE(fs::exists(aside(1)));
    EXPECT_TRUE(test::ReadFile(aside(1)) == damagedBytes) << "moved copy differs from the damaged file";
    if (hadWal) {
        EXPECT_TRUE(test::ReadFile(aside(1).string() + "-wal") == walBytes) << "moved WAL differs";
    }

    EXPECT_TRUE(store->persistent());
    EXPECT_FALSE(store->HasKey("best"));
    EXPECT_EQ(store->GetInt("best", 5), 5);
    // The replacement must be a working store: the 6 is written, the store is closed by reset, and
    // the reopened one finds it without a warning.
    store->SetInt("best", 6);
    store.reset();

    SqlitePreferenceStore reopened(_dir.path());
    EXPECT_EQ(reopened.warning(), "");
    EXPECT_EQ(reopened.GetInt("best", 0), 6);
    EXPECT_TRUE(test::ReadFile(aside(1)) == damagedBytes) << "moved copy differs from the damaged file";
}

const DamageCase DAMAGE_CASES[] = {
    {"GarbageBytesWithSideFiles",
     [](SqlitePreferenceStoreTest& t) {
         test::WriteFile(t.dbPath(), Garbage(8192));
         // Left behind, these would sit beside the new database under the names SQLite looks for.
         test::WriteFile(t.dbPath().string() + "-wal", Garbage(600));
         test::WriteFile(t.dbPath().string() + "-shm", Garbage(300));
     }},
    {"ShortText", [](SqlitePreferenceStoreTest& t) { test::WriteFile(t.dbPath(), "best=10\n"); }},
    {"TruncatedStore",
     [](SqlitePreferenceStoreTest& t) {
         {
             SqlitePreferenceStore store(t._dir.path());
             for (int i = 0; i < 2000; ++i) store.SetInt("a-rather-long-key-to-fill-many-pages-" + std::to_string(i), i);
         }
         // Closing the store has moved the log into the database, so halving the file keeps the
         // valid header and loses later pages.
         fs::resize_file(t.dbPath(), fs::file_size(t.dbPath()) / 2);
     }},
    {"SomeoneElsesDatabase", [](SqlitePreferenceStoreTest& t) { t.RawSql("CREATE TABLE scores(name TEXT, points INTEGER)"); }},
    {"WrongColumnTypes",
     [](SqlitePreferenceStoreTest& t) {
         t.RawSql("CREATE TABLE preferences(key TEXT PRIMARY KEY, value TEXT); INSERT INTO preferences VALUES('best','x')");
     }},
    {"TextValue",
     [](SqlitePreferenceStoreTest& t) {
         // SQLite keeps text it cannot convert even in an INTEGER column, so the schema looks
         // right and the stored value is what gives the damage away.
         t.RawSql("CREATE TABLE preferences(key TEXT PRIMARY KEY, value INTEGER); INSERT INTO preferences VALUES('best','high')");
     }},
    {"ValueBeyond32Bits",
     [](SqlitePreferenceStoreTest& t) {
         // 1099511627776 is 2 to the power 40: a valid SQLite integer, but far above the 32-bit
         // maximum of 2147483647.
         t.RawSql("CREATE TABLE preferences(key TEXT PRIMARY KEY, value INTEGER); INSERT INTO preferences VALUES('best', 1099511627776)");
     }},
};

INSTANTIATE_TEST_SUITE_P(Kinds, SqliteDamageTest, ::testing::ValuesIn(DAMAGE_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SqlitePreferenceStoreTest, EarlierDamagedCopiesAreNeverOverwritten) {
    test::WriteFile(aside(1), "first damaged copy");
    test::WriteFile(dbPath(), "second damage");
    ::testing::internal::CaptureStderr();
    SqlitePreferenceStore store(_dir.path());
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(store.movedAsidePath(), aside(2));
    EXPECT_EQ(test::ReadFile(aside(1)), "first damaged copy");
    EXPECT_EQ(test::ReadFile(aside(2)), "second damage");
    EXPECT_TRUE(store.persistent());
}

TEST_F(SqlitePreferenceStoreTest, EmptyFileIsAFreshStoreNotDamage) {
    // Zero bytes is what SQLite itself treats as a new database, so there is nothing to set aside.
    test::WriteFile(dbPath(), "");
    SqlitePreferenceStore store(_dir.path());
    EXPECT_EQ(store.warning(), "");
    EXPECT_TRUE(store.persistent());
    EXPECT_FALSE(fs::exists(aside(1)));
}

// A problem with the surroundings, not the file, must leave whatever is there alone.
TEST_F(SqlitePreferenceStoreTest, UnusableLocationKeepsValuesInMemoryAndTouchesNothing) {
    struct Case {
        const char* name;
        std::function<fs::path(const fs::path&)> prepare;  // returns the data directory to use
    };
    const Case cases[] = {
        {"data directory is a file",
         [](const fs::path& root) {
             test::WriteFile(root / "file", "not a directory");
             return root / "file";
         }},
        {"store path is a directory",
         [](const fs::path& root) {
             // The store's own path is taken by a directory, so SQLite cannot open it as a file.
             fs::create_directories(root / "dir" / "prefs.db");
             return root / "dir";
         }},
    };
    // Each place must give a memory-backed store: one warning that values will not be saved,
    // nothing moved aside, and the value 9 still readable in this run.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dataDir = c.prepare(_dir.path());
        ::testing::internal::CaptureStderr();
        SqlitePreferenceStore store(dataDir);
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_FALSE(store.persistent());
        EXPECT_NE(store.warning().find("will not be saved"), std::string::npos) << store.warning();
        EXPECT_EQ(err, "salto: warning: " + store.warning() + "\n");
        EXPECT_TRUE(store.movedAsidePath().empty());
        store.SetInt("best", 9);
        EXPECT_EQ(store.GetInt("best", 0), 9);
    }
    EXPECT_EQ(test::ReadFile(_dir.path() / "file"), "not a directory");
    EXPECT_TRUE(fs::is_directory(_dir.path() / "dir" / "prefs.db"));
    EXPECT_FALSE(fs::exists(_dir.path() / "dir" / "prefs.db.damaged-1"));
}

// Runs `body` in a child process that is killed (SIGKILL) when it returns, as a crash would.
void InKilledChild(const std::function<void()>& body) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        body();
        // SIGKILL cannot be caught and runs no cleanup, so a store left open by body is not
        // closed; the _exit is a backstop if raise fails.
        raise(SIGKILL);
        _exit(3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;
}

TEST_F(SqlitePreferenceStoreTest, ABatchIsStoredWholeOrNotAtAll) {
    const fs::path dir = _dir.path();
    // Killed inside an open batch (the nested one already closed): none of its writes survive,
    // the write before it does.
    InKilledChild([dir] {
        // Allocated and not deleted, so no destructor can close or commit the store as the body
        // returns.
        auto* store = new SqlitePreferenceStore(dir);
        store->SetInt("before", 1);
        store->BeginBatch();
        store->SetInt("CoinCount", 40);
        store->BeginBatch();
        store->SetInt("LevelCompletedCount", 2);
        // Nesting goes 1, 2 and back to 1 here, so the 40 and the 2 are still waiting for an outer
        // commit that does not come.
        store->CommitBatch();  // inner: nothing reaches the disk yet
        store->SetInt("GameLevels0BestScore", 900);
    });
    {
        // Reopening drops the unfinished transaction: before is 1 and the three batch keys are
        // absent.
        SqlitePreferenceStore store(dir);
        EXPECT_EQ(store.warning(), "");
        EXPECT_EQ(store.GetInt("before", 0), 1);
        for (const char* key : {"CoinCount", "LevelCompletedCount", "GameLevels0BestScore"})
            EXPECT_FALSE(store.HasKey(key)) << key;
    }
    // Killed right after the outermost commit returned: all of it is there.
    InKilledChild([dir] {
        auto* store = new SqlitePreferenceStore(dir);
        store->BeginBatch();
        store->SetInt("CoinCount", 40);
        EXPECT_EQ(store->GetInt("CoinCount", 0), 40);  // reads inside a batch see its writes
        store->SetInt("LevelCompletedCount", 2);
        store->DeleteKey("before");
        store->CommitBatch();
    });
    SqlitePreferenceStore store(dir);
    EXPECT_EQ(store.GetInt("CoinCount", 0), 40);
    EXPECT_EQ(store.GetInt("LevelCompletedCount", 0), 2);
    EXPECT_FALSE(store.HasKey("before"));
}

TEST_F(SqlitePreferenceStoreTest, FacadeBatchCommitsToTheStoreItBeganOn) {
    SqlitePreferenceStore store(_dir.path());
    Preferences::Use(&store);
    {
        // The batch's destructor ends it at the closing brace, after Use(nullptr) has already
        // swapped the current store.
        Preferences::Batch batch;
        Preferences::SetInt("a", 1);
        Preferences::Use(nullptr);  // the batch still ends where it began
    }
    Preferences::Use(nullptr);
    // A transaction still open would keep the reopened copy from seeing the row.
    SqlitePreferenceStore other(_dir.path());
    EXPECT_EQ(other.GetInt("a", 0), 1);
}

// A full disk: writes beyond a file-size limit fail (EFBIG), while writes that fit still pass.
// However failures and successes alternate, one warning of the kind is printed in the run.
TEST_F(SqlitePreferenceStoreTest, AFullDiskIsReportedOncePerRun) {
    const fs::path dir = _dir.path();
    const fs::path log = dir / "stderr.txt";
    { SqlitePreferenceStore fresh(dir); }
    // The size limit and the redirected stderr belong to the whole process, so they are confined
    // to a child.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        FILE* out = std::freopen(log.c_str(), "w", stderr);
        if (out == nullptr) _exit(2);
        SqlitePreferenceStore store(dir);
        if (!store.persistent()) _exit(4);
        // By default SIGXFSZ kills the process; ignored, a write past the limit fails with an
        // error the store can handle.
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{64 * 1024, 64 * 1024};
        // The limit comes after the store has opened persistently, so the failures below are
        // failed writes and not a failed open.
        setrlimit(RLIMIT_FSIZE, &limit);
        // 3000 keys of at least 41 characters come to over 120000 bytes, so they cannot fit a
        // database file of 65536.
        for (int i = 0; i < 3000; ++i) {
            // New keys grow the file until it is full; rewriting an early key may still fit.
            store.SetInt("a-long-key-that-fills-the-pages-quickly-" + std::to_string(i), i);
            store.SetInt("small", i);
            store.BeginBatch();
            store.SetInt("batched-" + std::to_string(i), i);
            store.CommitBatch();
        }
        std::fflush(stderr);
        // 2999 is the last long key, written after the space has run out; finding it shows that
        // values whose write failed stay readable from memory. Otherwise the child exits with 5.
        _exit(store.GetInt("a-long-key-that-fills-the-pages-quickly-2999", 0) == 2999 ? 0 : 5);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0) << "values must stay in memory when the disk is full";
    const std::string err = test::ReadFile(log);
    std::vector<std::string> lines;
    for (std::size_t start = 0, end; (end = err.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(err.substr(start, end - start));
    ASSERT_FALSE(lines.empty()) << "a full disk must be reported";
    EXPECT_LE(lines.size(), 3u) << err.substr(0, 2000);
    // A kind of warning is recognised by its first 40 characters. With three lines the pairs
    // compared are 0-1, 0-2 and 1-2.
    for (std::size_t i = 0; i < lines.size(); ++i)
        for (std::size_t j = i + 1; j < lines.size(); ++j)
            EXPECT_NE(lines[i].substr(0, 40), lines[j].substr(0, 40)) << "the same kind twice:\n" << err;
}

// Runs `body` in a child process without the privileges of root (which writes whatever the file
// modes say), its stderr going to `log`; returns the body's result, or -1 when the child died.
int RunUnprivileged(const fs::path& log, const std::function<int()>& body) {
    const pid_t child = fork();
    if (child < 0) return -1;
    if (child == 0) {
        // Opened before the privileges are dropped, since the unprivileged user may not be allowed
        // to create the log.
        if (std::freopen(log.c_str(), "w", stderr) == nullptr) _exit(100);
        constexpr uid_t NOBODY = 65534;
        // The group goes first: once setuid has given up root, setgid would be refused. A process
        // that is not root skips both.
        if (geteuid() == 0 && (setgid(NOBODY) != 0 || setuid(NOBODY) != 0)) _exit(101);
        const int result = body();
        std::fflush(stderr);
        _exit(result);
    }
    int status = 0;
    // Codes 100 and 101 mean the child could not be set up, apart from the body's own results; -1
    // means there is no exit code to return.
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

TEST_F(SqlitePreferenceStoreTest, AReadOnlyStoreIsReadAndPlayedFromWithNothingSaved) {
    const fs::path dir = _dir.path() / "data";
    { SqlitePreferenceStore store(dir); store.SetInt("CoinCount", 77); }
    // The newest value still in the WAL, as a killed run leaves it.
    InKilledChild([dir] { (new SqlitePreferenceStore(dir))->SetInt("GameLevels0BestScore", 5); });
    // Without a leftover WAL the 5 would already be in the main file and the test would prove
    // less.
    ASSERT_TRUE(fs::exists(dbPath().parent_path() / "data" / "prefs.db-wal"));
    const fs::path file = dir / SqlitePreferenceStore::FILE_NAME;
    const std::string before = test::ReadFile(file);
    // The unprivileged child must be able to pass through the parent directory to reach the store.
    fs::permissions(_dir.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                     fs::perms::others_read | fs::perms::others_exec);
    const fs::perms readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    for (const char* suffix : {"", "-wal", "-shm"}) fs::permissions(file.string() + suffix, readOnly);
    // Without write permission on the directory, SQLite cannot create missing side files either.
    // The execute bits stay so that files inside can be opened.
    fs::permissions(dir, readOnly | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec);

    const fs::path log = _dir.path() / "stderr.txt";
    // Result 1 means the store claimed to be persistent, 2 and 3 that a saved value was not read
    // (3 is the one from the WAL), and 4 that the new value was lost in memory.
    const int result = RunUnprivileged(log, [dir] {
        SqlitePreferenceStore store(dir);
        if (store.persistent()) return 1;
        if (store.GetInt("CoinCount", 0) != 77) return 2;
        if (store.GetInt("GameLevels0BestScore", 0) != 5) return 3;
        store.SetInt("CoinCount", 80);  // played on in memory
        store.BeginBatch();
        store.SetInt("LevelCompletedCount", 2);
        store.CommitBatch();
        return store.GetInt("CoinCount", 0) == 80 ? 0 : 4;
    });
    const std::string err = test::ReadFile(log);
    // Permissions are given back before the checks, so the reopened store below can read and write
    // as usual.
    fs::permissions(dir, fs::perms::owner_all);
    for (const char* suffix : {"", "-wal", "-shm"}) fs::permissions(file.string() + suffix, fs::perms::owner_all);

    EXPECT_EQ(result, 0) << err;
    EXPECT_NE(err.find("is read-only"), std::string::npos) << err;
    EXPECT_NE(err.find("nothing will be saved"), std::string::npos) << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_TRUE(test::ReadFile(file) == before) << "the read-only store was changed";
    EXPECT_FALSE(fs::exists(file.string() + ".damaged-1"));
    SqlitePreferenceStore reopened(dir);
    // Still 77: the 80 lived in the child's memory alone.
    EXPECT_EQ(reopened.GetInt("CoinCount", 0), 77);
    EXPECT_EQ(reopened.GetInt("GameLevels0BestScore", 0), 5);
}

TEST_F(SqlitePreferenceStoreTest, AStoreThatCannotBeCreatedLeavesNoEmptyFile) {
    const fs::path dir = _dir.path();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (std::freopen("/dev/null", "w", stderr) == nullptr) _exit(2);
        signal(SIGXFSZ, SIG_IGN);
        const rlimit full{0, 0};  // no byte may be written: a full disk
        setrlimit(RLIMIT_FSIZE, &full);
        SqlitePreferenceStore store(dir);
        _exit(store.persistent() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // Creating a SQLite file and failing to fill it can leave an empty one, so neither the
    // database nor its log may remain.
    EXPECT_FALSE(fs::exists(dbPath()));
    EXPECT_FALSE(fs::exists(dbPath().string() + "-wal"));
}

}  // namespace
}  // namespace salto
