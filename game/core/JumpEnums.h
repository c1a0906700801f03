#pragma once
// Small enumerations shared by the level side and the jumping character. The numeric values are
// stored in content files and passed between parts, so they never change.
#include <cstdint>
#include <string>

#include "engine/assets/Reflect.h"

namespace salto {

// How the character takes off.
enum class CharacterJumpType : std::int32_t { Standard = 0, HorizontalBar = 1, FromHands = 2, Straight = 3 };

// The kind of a jump as authored in a level. Not numerically interchangeable with
// CharacterJumpType: convert with CharacterJumpTypeFor.
enum class JumpType : std::int32_t { Standard = 0, HorizontalBar = 1, Straight = 2 };

enum class JumpState : std::int32_t { Prepare = 0, Fly = 1, Ended = 2 };

// Relative to the jump direction; Back is the usual backflip stance.
enum class LookDirection : std::int32_t { Front = 0, Back = 1 };

enum class FlipType : std::int32_t { Backflip = 0, Frontflip = 1 };

enum class FootSide : std::int32_t { Left = 0, Right = 1 };

// Travel along x (Left towards -x). Also used as a world facing.
enum class JumpDirection : std::int32_t { Left = 0, Right = 1 };

// A level jump's kind to the character's take-off. By name, never by number: Straight is 2 on one
// side and 3 on the other, and a numeric cast would turn it into a handstand jump.
constexpr CharacterJumpType CharacterJumpTypeFor(JumpType jumpType, bool fromHands) {
    switch (jumpType) {
        case JumpType::HorizontalBar:
            return CharacterJumpType::HorizontalBar;
        case JumpType::Straight:
            return CharacterJumpType::Straight;
        case JumpType::Standard:
        default:
            return fromHands ? CharacterJumpType::FromHands : CharacterJumpType::Standard;
    }
}

// Content stores these as integers. A value outside the enumeration is a content error naming the
// field, not a jump type nobody handles. Declared here, next to the types, so every reflected field
// of these types uses the checked reader.
template <class E, int COUNT>
struct BoundedEnumCodec {
    static void Read(LoadContext& ctx, const nlohmann::json& j, E& v) {
        if (!j.is_number_integer()) ctx.Fail("expected an integer enumeration value, found " + detail::TypeOf(j));
        const long long n = detail::ReadInteger<long long>(ctx, j);
        if (n < 0 || n >= COUNT)
            ctx.Fail("value " + std::to_string(n) + " is not one of 0 to " + std::to_string(COUNT - 1));
        v = static_cast<E>(n);
    }
};

template <>
struct FieldCodec<CharacterJumpType> : BoundedEnumCodec<CharacterJumpType, 4> {};
template <>
struct FieldCodec<JumpType> : BoundedEnumCodec<JumpType, 3> {};
template <>
struct FieldCodec<JumpState> : BoundedEnumCodec<JumpState, 3> {};
template <>
struct FieldCodec<LookDirection> : BoundedEnumCodec<LookDirection, 2> {};
template <>
struct FieldCodec<FlipType> : BoundedEnumCodec<FlipType, 2> {};
template <>
struct FieldCodec<FootSide> : BoundedEnumCodec<FootSide, 2> {};
template <>
struct FieldCodec<JumpDirection> : BoundedEnumCodec<JumpDirection, 2> {};

}  // namespace salto
