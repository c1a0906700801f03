// Every authored jump (classic, freedom, tutorial) can be landed in its zone at skill level 0 with the
// default stance, its timing margins are the ones recorded in JumpMargins.txt, and the recorded margins
// make the classic list harder from level to level.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <vector>

#include "engine/core/Harness.h"
#include "engine/platform/EngineSetup.h"
#include "engine/platform/Preferences.h"
#include "game/data/GameDatabase.h"
#include "game/data/GameLevelData.h"
#include "game/level/JumpMarginTable.h"
#include "game/level/JumpSolver.h"
#include "game/level/LevelBoot.h"

using namespace salto;

namespace {

struct LevelCase {
    MarginGroup group;
    int level;  // index
};

// One case per level the content may hold; cases past the content's end are skipped, and a test
// below fails when the content grows past these, so no level goes unsolved.
constexpr int CLASSIC_LEVEL_CASES = 20;
constexpr int FREEDOM_LEVEL_CASES = 12;
const std::string MARGIN_TABLE = std::string(SALTO_TESTS_DIR) + "/integration/JumpMargins.txt";
const std::string REMEASURE = "tools/jump_solver --margins --write tests/integration/JumpMargins.txt";

std::vector<LevelCase> AllLevelCases() {
    std::vector<LevelCase> out;
    for (int l = 0; l < CLASSIC_LEVEL_CASES; ++l) out.push_back({MarginGroup::Classic, l});
    for (int l = 0; l < FREEDOM_LEVEL_CASES; ++l) out.push_back({MarginGroup::Freedom, l});
    out.push_back({MarginGroup::Tutorial, 0});
    return out;
}

std::string Name(const ::testing::TestParamInfo<LevelCase>& info) {
    std::string group = MarginGroupName(info.param.group);
    group[0] = static_cast<char>(std::toupper(group[0]));
    return group + std::to_string(info.param.level + 1);
}

std::vector<JumpMarginRow> RecordedTable(std::string& error) {
    std::ifstream in(MARGIN_TABLE);
    if (!in) {
        error = "cannot read " + MARGIN_TABLE;
        return {};
    }
    std::stringstream text;
    text << in.rdbuf();
    auto rows = ParseMarginTable(text.str(), error);
    if (!error.empty()) error = MARGIN_TABLE + ": " + error;
    return rows;
}

class ContentBoot : public ::testing::Test {
protected:
    void SetUp() override {
        Preferences::Use(nullptr);
        GameDatabase::ResetForTests();
    }
    void TearDown() override {
        GameDatabase::ResetForTests();
        Preferences::Use(nullptr);
    }
};

class AuthoredJumps : public ContentBoot, public ::testing::WithParamInterface<LevelCase> {};

}  // namespace

TEST_P(AuthoredJumps, EveryJumpIsLandedAtSkillZeroWithTheRecordedMargins) {
    Harness h;
    SetUpEngine(h.runtime(), {});
    ASSERT_EQ(BootGame(h.runtime(), h.assets()), "");
    const LevelCase c = GetParam();
    if (c.level >= MarginGroupLevelCount(c.group)) GTEST_SKIP() << "the content has fewer levels";
    std::string error;
    auto measured = MeasureLevelMargins(h, c.group, c.level, error);
    ASSERT_EQ(error, "");
    auto recorded = RecordedTable(error);
    ASSERT_EQ(error, "");
    for (const auto& row : measured) {
        EXPECT_TRUE(row.solved) << "jump " << row.jump << " cannot be landed";
        auto it = std::find_if(recorded.begin(), recorded.end(), [&](const JumpMarginRow& r) {
            return r.group == row.group && r.level == row.level && r.jump == row.jump;
        });
        if (it == recorded.end()) {
            ADD_FAILURE() << "no recorded margins for \"" << row.Format() << "\"; run " << REMEASURE;
            continue;
        }
        EXPECT_TRUE(it->SameMeasure(row)) << "measured \"" << row.Format() << "\"\n recorded \"" << it->Format()
                                          << "\"\n the level changed: run " << REMEASURE;
    }
}

INSTANTIATE_TEST_SUITE_P(Content, AuthoredJumps, ::testing::ValuesIn(AllLevelCases()), Name);

TEST_F(ContentBoot, EveryLevelOfTheContentHasACaseAndRecordedMarginsForEachJump) {
    Harness h;
    SetUpEngine(h.runtime(), {});
    ASSERT_EQ(BootGame(h.runtime(), h.assets()), "");
    EXPECT_LE(GameDatabase::gameLevels().size(), static_cast<std::size_t>(CLASSIC_LEVEL_CASES));
    EXPECT_LE(GameDatabase::gameLevelsFreedom().size(), static_cast<std::size_t>(FREEDOM_LEVEL_CASES));
    std::string error;
    auto recorded = RecordedTable(error);
    ASSERT_EQ(error, "");
    // Recorded rows of levels the content no longer has would keep a stale curve alive.
    std::map<std::pair<MarginGroup, int>, int> jumpsPerLevel;
    for (const auto& r : recorded) ++jumpsPerLevel[{r.group, r.level}];
    std::map<std::pair<MarginGroup, int>, int> expected;
    for (int l = 0; l < MarginGroupLevelCount(MarginGroup::Classic); ++l)
        expected[{MarginGroup::Classic, l + 1}] = GameDatabase::gameLevels()[static_cast<std::size_t>(l)].data->levelJumpCount();
    for (int l = 0; l < MarginGroupLevelCount(MarginGroup::Freedom); ++l)
        expected[{MarginGroup::Freedom, l + 1}] =
            GameDatabase::gameLevelsFreedom()[static_cast<std::size_t>(l)].data->levelJumpCount();
    expected[{MarginGroup::Tutorial, 1}] = GameDatabase::tutorialLevelData()->levelJumpCount();
    EXPECT_EQ(jumpsPerLevel, expected) << "the table's levels and jump counts differ from the content; run " << REMEASURE;
}

namespace {
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n == 0 ? 0.0 : (n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2.0);
}

// The difficulty curve of the classic list, on the recorded margins (frames of slack in the narrower
// timing window; fewer is harder). A level's margin is the median of its jumps' margins. The rule:
//   - going down the list in groups of five levels (1-5, 6-10, ...), the median of a group's level
//     margins never grows: each place is at least as tight as the one before;
//   - no level after the first five has a wider margin than level 1, the first the player meets.
// Single levels inside a group may be easier than their neighbours (a breather after a hard one).
// Returns what breaks the rule, and the per-level margins in `summary`.
std::vector<std::string> CurveFaults(const std::vector<JumpMarginRow>& rows, std::string& summary) {
    constexpr int GROUP = 5;
    std::vector<std::string> faults;
    std::map<int, std::vector<double>> byLevel;
    for (const auto& r : rows) {
        if (!r.solved) faults.push_back("unsolved: " + r.Format());
        else if (r.group == MarginGroup::Classic) byLevel[r.level].push_back(r.margin.frames());
    }
    if (byLevel.empty()) {
        faults.push_back("no classic levels");
        return faults;
    }
    std::map<int, double> levelMargin;
    for (const auto& [level, margins] : byLevel) levelMargin[level] = Median(margins);
    std::ostringstream table;
    for (const auto& [level, m] : levelMargin) table << "classic " << level << ": median margin " << m << " frames\n";
    summary = table.str();

    const double first = levelMargin.begin()->second;
    std::map<int, std::vector<double>> byGroup;
    for (const auto& [level, m] : levelMargin) {
        byGroup[(level - 1) / GROUP].push_back(m);
        if (level > GROUP && m > first) faults.push_back("classic level " + std::to_string(level) + " is easier than level 1");
    }
    double previous = 0;
    for (const auto& [group, margins] : byGroup) {
        const double median = Median(margins);
        if (group > 0 && median > previous)
            faults.push_back("classic levels " + std::to_string(group * GROUP + 1) + "-" +
                             std::to_string((group + 1) * GROUP) + " are easier than the five before");
        previous = median;
    }
    return faults;
}

std::vector<JumpMarginRow> Parsed(const std::string& text) {
    std::string error;
    auto rows = ParseMarginTable(text, error);
    EXPECT_EQ(error, "");
    return rows;
}
}  // namespace

TEST(JumpMarginCurve, ClassicLevelsGetNoEasierDownTheList) {
    std::string error, summary;
    auto rows = RecordedTable(error);
    ASSERT_EQ(error, "");
    auto faults = CurveFaults(rows, summary);
    std::cout << summary;
    for (const auto& f : faults) ADD_FAILURE() << f << "\n" << summary;
}

TEST(JumpMarginCurve, TheRuleCatchesALevelOrAGroupThatGetsEasier) {
    // Six levels of one jump each: level 1 margin 6, levels 2-5 margin 4, level 6 as given.
    auto table = [](int level6) {
        std::string t;
        for (int l = 1; l <= 6; ++l) {
            int m = l == 1 ? 6 : l == 6 ? level6 : 4;
            t += "classic " + std::to_string(l) + " 1 standard release 70.." + std::to_string(69 + m) +
                 " trick none margin " + std::to_string(m) + "\n";
        }
        return t;
    };
    std::string summary;
    EXPECT_TRUE(CurveFaults(Parsed(table(3)), summary).empty());
    EXPECT_EQ(CurveFaults(Parsed(table(5)), summary),
              std::vector<std::string>{"classic levels 6-10 are easier than the five before"});
    EXPECT_EQ(CurveFaults(Parsed(table(7)), summary),
              (std::vector<std::string>{"classic level 6 is easier than level 1",
                                        "classic levels 6-10 are easier than the five before"}));
    EXPECT_EQ(CurveFaults(Parsed("classic 1 1 bar unsolved\n"), summary).front(), "unsolved: classic 1 1 bar unsolved");
}

TEST(JumpMarginTable, ABadLineIsNamedAndAWrittenRowReadsBack) {
    struct Case {
        const char* text;
        const char* error;  // "" when the text parses
    };
    const Case cases[] = {
        {"# comment\nclassic 2 3 bar release 40..52 trick 10..19 margin 10 | release at frame 45\n", ""},
        {"harbour 1 1 standard release 1..2 trick none margin 2\n", "line 1: expected classic, freedom or tutorial"},
        {"classic 1 1 standard release 1-2 trick none margin 2\n", "line 1: expected release FIRST..LAST"},
        {"classic 1 1 standard release 1..8 trick 3..4 margin 8\n", "line 1: the margin is not the narrower window"},
        {"classic 1 1 standard release 1..2 trick none margin 2 | jump at frame 3\n",
         "line 1: expected the landing after the bar"},
        {"classic 1 1 standard release 1..2 trick none margin 2 | release at frame 3, trick 1 from +0 to +4\n",
         "line 1: expected the landing after the bar"},
    };
    for (const auto& c : cases) {
        std::string error;
        auto rows = ParseMarginTable(c.text, error);
        EXPECT_EQ(error.substr(0, std::string(c.error).size()), c.error) << c.text;
        EXPECT_EQ(rows.empty(), *c.error != 0) << c.text;
    }
    std::string error;
    auto rows = ParseMarginTable(cases[0].text, error);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].margin.frames(), 10);
    auto again = ParseMarginTable(rows[0].Format(), error);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_TRUE(again[0].SameMeasure(rows[0]));

    // A rewritten table keeps the landings of the rows it did not measure again, word for word.
    for (const char* line : {"classic 1 1 standard release 70..77 trick 8..13 margin 6 | hold to take-off",
                             "classic 1 2 standard release 70..77 trick 8..13 margin 6 | release at frame 72, trick 1 from take-off +0 to +10",
                             "freedom 2 2 bar release 95..97 trick none margin 3 | release at frame 95, trick 3 from take-off +4 never released"}) {
        auto read = ParseMarginTable(line, error);
        ASSERT_EQ(read.size(), 1u) << line << ": " << error;
        EXPECT_EQ(read[0].Format(), line);
    }
}
