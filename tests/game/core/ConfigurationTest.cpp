/*
 * Checks the open-interval test of the math helper and the balance and service constants that
 * other game code relies on. The tests share no state and can run in any order. Expected numbers
 * are written out by hand, so changing a constant on the game side must be matched here.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "game/core/Configuration.h"
#include "game/core/GameServicesIds.h"
#include "game/core/Math.h"

namespace salto {
namespace {

TEST(InRange, BothBoundsAreExclusive) {
    struct Case {
        float number, min, max;
        bool expected;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // 0.44 and 0.494 equal a bound and are outside. NaN is outside too, because every ordered
    // comparison with it is false.
    const Case cases[] = {
        {0.44f, 0.44f, 0.494f, false}, {0.45f, 0.44f, 0.494f, true}, {0.494f, 0.44f, 0.494f, false},
        {0.3f, 0.44f, 0.494f, false},  {0.6f, 0.44f, 0.494f, false}, {nan, 0.44f, 0.494f, false},
        {-1.0f, -2.0f, 0.0f, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Korvel::Math::InRange(c.number, c.min, c.max), c.expected)
            << c.number << " in (" << c.min << ", " << c.max << ")";
    }
}

// The level side computes the skill factors this way in single precision.
TEST(Configuration, SkillStepsInSinglePrecision) {
    const float powerStep = (Configuration::JUMP_POWER_MAX_FACTOR - 1.0f) / Configuration::MAX_SKILL_POINTS;
    const float flipStep = (Configuration::FLIP_SPEED_MAX_FACTOR - 1.0f) / Configuration::MAX_SKILL_POINTS;
    // The comparison is exact: 0.07500001f and 0.075f are different floats, so computing in double
    // and rounding late could give another result.
    EXPECT_EQ(powerStep, 0.07500001f);
    EXPECT_EQ(flipStep, 0.14166667f);
    EXPECT_FLOAT_EQ(1.15f + 0 * powerStep, 1.15f);
    EXPECT_FLOAT_EQ(1.1f + 0 * flipStep, 1.1f);
    // At the full six points this is 1.15 + 6 * 0.075 = 1.6, and the flip line gives 1.1 + 0.85 =
    // 1.95.
    EXPECT_FLOAT_EQ(1.15f + Configuration::MAX_SKILL_POINTS * powerStep, 1.6f);
    EXPECT_FLOAT_EQ(1.1f + Configuration::MAX_SKILL_POINTS * flipStep, 1.95f);
}

TEST(Configuration, UpgradePricesRunTenToSixty) {
    const int expected[] = {10, 20, 30, 40, 50, 60};
    // The array needs one entry per skill point, as the loop indexes it up to MAX_SKILL_POINTS -
    // 1.
    for (int bought = 0; bought < Configuration::MAX_SKILL_POINTS; ++bought)
        EXPECT_EQ((bought + 1) * Configuration::SKILLS_PRICE_FACTOR, expected[bought]);
}

TEST(Configuration, ServiceSettings) {
    const std::string url = Configuration::PRIVACY_POLICY_URL;
    const std::string path = "/privacypolicy";
    // A shorter url would make the unsigned subtraction below wrap and substr throw, so the test
    // stops here instead.
    ASSERT_GT(url.size(), path.size());
    EXPECT_EQ(url.substr(url.size() - path.size()), path);
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    EXPECT_EQ(url.rfind("https://", 0), 0u);
    EXPECT_STREQ(GameServicesIds::leaderboard_total_score, Configuration::LEADERBOARD_ID_TOTAL_SCORE);
    EXPECT_NE(std::string(Configuration::LEADERBOARD_ID_TOTAL_SCORE), "");
}

}  // namespace
}  // namespace salto
