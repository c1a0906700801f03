/*
 * Checks the level's rules as static functions of GameLevelCoordinator, with plain values in and
 * out and no runtime, scene or coordinator instance. The tests share no state and can run in any
 * order. Most are tables or lists of edge values, so a changed threshold, rounding or enum value
 * shows up as one failing row.
 */
#include <gtest/gtest.h>

#include "game/level/GameLevelCoordinator.h"

using namespace salto;

namespace {
// Only the x of the two landing points varies, and everything else in the result stays zero.
JumpResult Foot(float a, float b) {
    JumpResult r{};
    r.landingPointLeft = {a, 0, 0};
    r.landingPointRight = {b, 0, 0};
    return r;
}
}  // namespace

// The zone runs from 10 to 15 with both edges excluded. A foot from 8 to 17 has both ends outside,
// but its middle, 12.5, is inside and counts. From 9.5 to 10 the middle is 9.75, so nothing
// counts.
TEST(LevelRules, LandingZoneIsStrictOnEitherEndOrTheMiddle) {
    struct Case {
        float a, b;
        bool inside;
        const char* what;
    } cases[] = {
        {11.0f, 11.5f, true, "whole foot inside"},
        {9.8f, 10.3f, true, "across the left edge, toe inside"},
        {9.5f, 10.0f, false, "toe exactly on the left edge, middle outside"},
        {9.5f, 10.6f, true, "across the left edge with the middle inside"},
        {10.0f, 10.0f, false, "both ends on the edge"},
        {14.9f, 15.4f, true, "heel inside at the right edge"},
        {15.0f, 15.5f, false, "heel exactly on the right edge"},
        {16.0f, 16.5f, false, "beyond the zone"},
        {8.0f, 17.0f, true, "foot spanning the whole zone: the middle counts"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GameLevelCoordinator::IsInsideLandingZone(10.0f, 15.0f, Foot(c.a, c.b)), c.inside) << c.what;
}

TEST(LevelRules, JumpScoreFromHeightAndFlips) {
    EXPECT_EQ(GameLevelCoordinator::JumpScore(0.0f, 3.0f, 2), 1676);
    // The height part is (50 + 100) * 3 * 2 = 900, and the two flips add 1076.
    EXPECT_EQ(GameLevelCoordinator::JumpScore(50.0f, 3.0f, 2), 1976);
    EXPECT_EQ(GameLevelCoordinator::JumpScore(0.0f, 3.0f, 0), 600);  // no flip: height alone
    // Zero height removes the height part and leaves the 538 for one flip.
    EXPECT_EQ(GameLevelCoordinator::JumpScore(10.0f, 0.0f, 1), 538);
    // Truncated towards zero: (r + 100) * h * 2 = 100.5 * 1.25 * 2 = 251.25
    EXPECT_EQ(GameLevelCoordinator::JumpScore(0.5f, 1.25f, 0), 251);
}

TEST(LevelRules, CoinsFromScore) {
    struct Case {
        // The steps fall at 6667 and 10000. Zero and negative scores still give one coin, and high
        // scores stop at three.
        int score, coins;
    } cases[] = {{-5, 1}, {0, 1}, {1, 1}, {6666, 1}, {6667, 2}, {9999, 2}, {10000, 3}, {50000, 3}};
    for (const auto& c : cases) EXPECT_EQ(GameLevelCoordinator::CoinCountFromScore(c.score), c.coins) << c.score;
}

TEST(LevelRules, TrickButtonCycling) {
    // Tricks 0, 1 and 3 unlocked out of five.
    std::vector<bool> unlocked = {true, true, false, true, false};
    // Numbers are one above the trick's index, and the second argument is the other button's
    // number. From 1, number 2 is taken by the other button and 3 is locked, so 4 is next.
    EXPECT_EQ(GameLevelCoordinator::NextTrickNumber(1, 2, unlocked), 4);
    // Number 5 is locked, so the search wraps round to 1.
    EXPECT_EQ(GameLevelCoordinator::NextTrickNumber(4, 2, unlocked), 1);
    // The second button skips the first button's number.
    EXPECT_EQ(GameLevelCoordinator::NextTrickNumber(2, 4, unlocked), 1);
    // Only trick 0 unlocked: the first button keeps 1 (the fifth candidate is 1 again).
    std::vector<bool> onlyFirst = {true, false, false, false, false};
    EXPECT_EQ(GameLevelCoordinator::NextTrickNumber(1, 0, onlyFirst), 1);
    // No tricks at all: unchanged.
    EXPECT_EQ(GameLevelCoordinator::NextTrickNumber(3, 0, {}), 3);
}

TEST(LevelRules, LevelJumpTypesMapByName) {
    struct Case {
        JumpType type;
        bool handstand;
        CharacterJumpType expected;
    } cases[] = {
        {JumpType::Standard, false, CharacterJumpType::Standard},
        {JumpType::Standard, true, CharacterJumpType::FromHands},
        {JumpType::HorizontalBar, true, CharacterJumpType::HorizontalBar},
        {JumpType::Straight, false, CharacterJumpType::Straight},
        {JumpType::Straight, true, CharacterJumpType::Straight},
    };
    // The handstand flag changes the result only for Standard in these rows.
    for (const auto& c : cases)
        EXPECT_EQ(GameLevelCoordinator::ToCharacterJumpType(c.type, c.handstand), c.expected);
    // Pins the numeric value as well, so reordering the enumerators fails here.
    EXPECT_EQ(static_cast<int>(GameLevelCoordinator::ToCharacterJumpType(JumpType::Straight, false)), 3);
}

TEST(LevelRules, SkillFactorsInSinglePrecision) {
    // Index 0 already gives factors above 1.
    EXPECT_FLOAT_EQ(GameLevelCoordinator::JumpPowerFor(0), 1.15f);
    EXPECT_FLOAT_EQ(GameLevelCoordinator::FlipSpeedFor(0), 1.1f);
    EXPECT_FLOAT_EQ(GameLevelCoordinator::JumpPowerFor(6), 1.6f);
    EXPECT_FLOAT_EQ(GameLevelCoordinator::FlipSpeedFor(6), 1.95f);
}
