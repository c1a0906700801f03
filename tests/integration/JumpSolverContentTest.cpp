// Every authored jump can be landed in its zone at skill level 0 with the default stance.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Harness.h"
#include "engine/platform/EngineSetup.h"
#include "engine/platform/Preferences.h"
#include "game/data/GameDatabase.h"
#include "game/data/GameLevelData.h"
#include "game/level/JumpSolver.h"
#include "game/level/LevelBoot.h"

using namespace salto;

namespace {

struct LevelCase {
    GameMode mode;
    int level;
};

// One case per level the content may hold; cases past the content's end are skipped, and a test
// below fails when the content grows past these, so no level goes unsolved.
constexpr int CLASSIC_LEVEL_CASES = 20;
constexpr int FREEDOM_LEVEL_CASES = 12;

std::vector<LevelCase> AllLevelCases() {
    std::vector<LevelCase> out;
    for (int l = 0; l < CLASSIC_LEVEL_CASES; ++l) out.push_back({GameMode::Standard, l});
    for (int l = 0; l < FREEDOM_LEVEL_CASES; ++l) out.push_back({GameMode::Freedom, l});
    return out;
}

std::string Name(const ::testing::TestParamInfo<LevelCase>& info) {
    return std::string(info.param.mode == GameMode::Freedom ? "Freedom" : "Classic") + std::to_string(info.param.level + 1);
}

class AuthoredJumps : public ::testing::TestWithParam<LevelCase> {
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

}  // namespace

TEST_P(AuthoredJumps, EveryJumpCanBeLandedAtSkillZero) {
    Harness h;
    SetUpEngine(h.runtime(), {});
    ASSERT_EQ(BootGame(h.runtime(), h.assets()), "");
    const auto& list = GetParam().mode == GameMode::Freedom ? GameDatabase::gameLevelsFreedom() : GameDatabase::gameLevels();
    if (GetParam().level >= static_cast<int>(list.size())) GTEST_SKIP() << "the content has fewer levels";
    const auto& data = *list[static_cast<std::size_t>(GetParam().level)].data;
    ASSERT_EQ(LoadLevelLocation(h.runtime(), data), "");
    JumpSolver solver(h);
    for (int j = 0; j < data.levelJumpCount(); ++j) {
        int attempts = 0;
        auto found = solver.Solve(data.GetJumpData(j), 0, false, &attempts);
        EXPECT_TRUE(found.has_value()) << "jump " << j + 1 << " cannot be landed (" << attempts << " tries)";
    }
}

INSTANTIATE_TEST_SUITE_P(Content, AuthoredJumps, ::testing::ValuesIn(AllLevelCases()), Name);

TEST(AuthoredJumpsCoverage, EveryLevelOfTheContentHasACase) {
    Preferences::Use(nullptr);
    GameDatabase::ResetForTests();
    {
        Harness h;
        SetUpEngine(h.runtime(), {});
        ASSERT_EQ(BootGame(h.runtime(), h.assets()), "");
        EXPECT_LE(GameDatabase::gameLevels().size(), static_cast<std::size_t>(CLASSIC_LEVEL_CASES));
        EXPECT_LE(GameDatabase::gameLevelsFreedom().size(), static_cast<std::size_t>(FREEDOM_LEVEL_CASES));
    }
    GameDatabase::ResetForTests();
    Preferences::Use(nullptr);
}
