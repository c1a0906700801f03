/*
 * Pins down the small value types that describe a jump: the defaults of a new character, the
 * numbers behind the enumerations, the conversion from a level's jump type to a character's, and
 * the delivery of a jump result through the success event. The enumeration and conversion tests
 * belong together, since the two jump type enumerations share names but not all numbers. A failure
 * here means that stored content or code on the other side of an event would read a different
 * jump.
 */
#include <gtest/gtest.h>

#include <tuple>

#include "game/core/CharacterSettings.h"
#include "game/core/GameMode.h"
#include "game/core/JumpEnums.h"
#include "game/core/JumpEvents.h"
#include "game/core/JumpSettings.h"

namespace salto {
namespace {

TEST(JumpModel, FreshCharacterSettingsAreBackflipFacingBackAtUnitFactors) {
    CharacterSettings s;
    EXPECT_EQ(s.lookDirection, LookDirection::Back);
    EXPECT_EQ(s.flipType, FlipType::Backflip);
    EXPECT_FLOAT_EQ(s.jumpPower, 1.0f);
    EXPECT_FLOAT_EQ(s.flipSpeed, 1.0f);
}

// Values are stored in content and passed between parts, so each must match exactly.
TEST(JumpModel, EnumerationValuesAreFixed) {
    // Both jump type enumerations are listed because they diverge: Straight is 2 in JumpType but 3
    // in CharacterJumpType. Inserting an enumerator in the middle would shift the later values and
    // change the meaning of content already saved as numbers.
    const std::tuple<int, int> cases[] = {
        {static_cast<int>(CharacterJumpType::Standard), 0},  {static_cast<int>(CharacterJumpType::HorizontalBar), 1},
        {static_cast<int>(CharacterJumpType::FromHands), 2}, {static_cast<int>(CharacterJumpType::Straight), 3},
        {static_cast<int>(JumpType::Standard), 0},           {static_cast<int>(JumpType::HorizontalBar), 1},
        {static_cast<int>(JumpType::Straight), 2},           {static_cast<int>(JumpState::Prepare), 0},
        {static_cast<int>(JumpState::Fly), 1},               {static_cast<int>(JumpState::Ended), 2},
        {static_cast<int>(LookDirection::Front), 0},         {static_cast<int>(LookDirection::Back), 1},
        {static_cast<int>(FlipType::Backflip), 0},           {static_cast<int>(FlipType::Frontflip), 1},
        {static_cast<int>(FootSide::Left), 0},               {static_cast<int>(FootSide::Right), 1},
        {static_cast<int>(JumpDirection::Left), 0},          {static_cast<int>(JumpDirection::Right), 1},
        {static_cast<int>(GameMode::Standard), 0},           {static_cast<int>(GameMode::Freedom), 1},
        {static_cast<int>(GameMode::Tutorial), 2},
    };
    for (auto [actual, expected] : cases) EXPECT_EQ(actual, expected);
}

TEST(JumpModel, LevelJumpTypeMapsByNameNotNumber) {
    struct Case {
        JumpType in;
        bool fromHands;
        CharacterJumpType out;
    };
    // The fromHands flag matters only for Standard, where it selects FromHands. HorizontalBar and
    // Straight give the same result with the flag on or off, so both settings are listed for each
    // type.
    const Case cases[] = {
        {JumpType::Standard, false, CharacterJumpType::Standard},
        {JumpType::Standard, true, CharacterJumpType::FromHands},
        {JumpType::HorizontalBar, false, CharacterJumpType::HorizontalBar},
        {JumpType::HorizontalBar, true, CharacterJumpType::HorizontalBar},
        // A numeric cast would give FromHands (2) here.
        {JumpType::Straight, false, CharacterJumpType::Straight},
        {JumpType::Straight, true, CharacterJumpType::Straight},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CharacterJumpTypeFor(c.in, c.fromHands), c.out)
            << "jump type " << static_cast<int>(c.in) << " fromHands " << c.fromHands;
    }
}

TEST(JumpModel, SuccessEventDeliversTheResultByValue) {
    JumpSuccessfulDelegate jumpSuccessful;
    JumpResult seen;
    // The handler captures seen by reference and copies the result into it. The checks right after
    // Raise rely on handlers having run before Raise returns.
    jumpSuccessful += [&](JumpResult r) { seen = r; };
    JumpResult sent;
    sent.flipCount = 3;
    sent.height = 1.5f;
    sent.landingPoint = Vector3(4, 0.03f, 0);
    jumpSuccessful.Raise(sent);
    EXPECT_EQ(seen.flipCount, 3);
    EXPECT_FLOAT_EQ(seen.height, 1.5f);
    EXPECT_TRUE(math::Equal(seen.landingPoint, Vector3(4, 0.03f, 0)));
}

}  // namespace
}  // namespace salto
