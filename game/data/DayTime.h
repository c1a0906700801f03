/*
 * Day or night, numbered as GameDatabase stores them: 0 and 1.
 */
#pragma once
#include <cstdint>

namespace salto {

enum class DayTime : std::int32_t { Day = 0, Night = 1 };

}  // namespace salto
