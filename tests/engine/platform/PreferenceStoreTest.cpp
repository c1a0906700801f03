// Behaviour every preference store shares, run against both, plus the facade.
#include <gtest/gtest.h>

#include <climits>
#include <memory>

#include "TempDir.h"
#include "engine/platform/MemoryPreferenceStore.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/SqlitePreferenceStore.h"

namespace salto {
namespace {

// Each maker gives the typed suite a store through the same Make call; this one has no use for the
// directory.
struct MemoryMaker {
    std::unique_ptr<IPreferenceStore> Make(const test::TempDir&) { return std::make_unique<MemoryPreferenceStore>(); }
};
struct SqliteMaker {
    std::unique_ptr<IPreferenceStore> Make(const test::TempDir& dir) {
        auto store = std::make_unique<SqlitePreferenceStore>(dir.path());
        // A store that fell back to memory could pass the shared tests without touching its file,
        // so that is reported here.
        EXPECT_TRUE(store->persistent());
        EXPECT_EQ(store->warning(), "");
        return store;
    }
};

template <typename Maker>
class PreferenceStoreTest : public ::testing::Test {
protected:
    // Declared before _store because Make needs it; members are destroyed in reverse, so the store
    // goes before its directory.
    test::TempDir _dir;
    std::unique_ptr<IPreferenceStore> _store = Maker().Make(_dir);
};

using Makers = ::testing::Types<MemoryMaker, SqliteMaker>;
class MakerNames {
public:
    template <typename T>
    static std::string GetName(int) {
        return std::is_same_v<T, MemoryMaker> ? "Memory" : "Sqlite";
    }
};
TYPED_TEST_SUITE(PreferenceStoreTest, Makers, MakerNames);

TYPED_TEST(PreferenceStoreTest, MissingKeyGivesDefaultUntilSetAndAfterDelete) {
    IPreferenceStore& s = *this->_store;
    EXPECT_FALSE(s.HasKey("level"));
    EXPECT_EQ(s.GetInt("level", 7), 7);
    // A read must not store its default: the 7 of the previous call would come back here instead
    // of -3.
    EXPECT_EQ(s.GetInt("level", -3), -3);

    s.SetInt("level", 0);  // zero is a value, not "absent"
    EXPECT_TRUE(s.HasKey("level"));
    EXPECT_EQ(s.GetInt("level", 7), 0);

    s.SetInt("level", 12);
    EXPECT_EQ(s.GetInt("level", 7), 12);
    EXPECT_FALSE(s.HasKey("Level"));  // keys are case-sensitive

    s.DeleteKey("level");
    EXPECT_FALSE(s.HasKey("level"));
    EXPECT_EQ(s.GetInt("level", 7), 7);
    s.DeleteKey("never-set");  // harmless
}

TYPED_TEST(PreferenceStoreTest, HoldsTheWholeIntRangeAndOddKeys) {
    IPreferenceStore& s = *this->_store;
    const std::pair<std::string, int> cases[] = {
        {"max", INT_MAX}, {"min", INT_MIN}, {"neg", -1}, {"", 5}, {"ünïcode ключ", 9}, {"it's \"quoted\"", 11},
    };
    // All keys are written before any is read, so two keys mistaken for one another would show as
    // a wrong value.
    for (const auto& [key, value] : cases) s.SetInt(key, value);
    for (const auto& [key, value] : cases) {
        EXPECT_TRUE(s.HasKey(key)) << key;
        EXPECT_EQ(s.GetInt(key, 0), value) << key;
    }
}

TEST(PreferencesFacade, RoutesToTheInstalledStoreAndFallsBackToAnEmptyOne) {
    Preferences::Use(nullptr);
    Preferences::SetInt("coins", 3);
    EXPECT_EQ(Preferences::GetInt("coins"), 3);

    MemoryPreferenceStore installed;
    Preferences::Use(&installed);
    // The 3 written to the fallback is not carried over into the installed store.
    EXPECT_FALSE(Preferences::HasKey("coins"));
    Preferences::SetInt("coins", 40);
    EXPECT_EQ(installed.GetInt("coins", 0), 40);
    EXPECT_EQ(&Preferences::store(), &installed);

    Preferences::Use(nullptr);
    EXPECT_NE(&Preferences::store(), &installed);
    EXPECT_FALSE(Preferences::HasKey("coins"));  // fallback restarts empty
    EXPECT_EQ(Preferences::GetInt("coins", 1), 1);
    // Deletes from the fallback, so the 40 in the store installed before stays.
    Preferences::DeleteKey("coins");
    EXPECT_EQ(installed.GetInt("coins", 0), 40);
}

}  // namespace
}  // namespace salto
