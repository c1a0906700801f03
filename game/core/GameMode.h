/*
 * The three modes of play as fixed 32-bit integer values.
 */
#pragma once
#include <cstdint>

namespace salto {

enum class GameMode : std::int32_t { Standard = 0, Freedom = 1, Tutorial = 2 };

}  // namespace salto
