#pragma once
#include <cstdint>

namespace salto {

// Classes of height / width; the interface chooses its canvas reference width from them.
enum class ScreenAspectRatio : std::int32_t { r19_5_9 = 0, r19_5_8 = 1, r16_9 = 2, r4_3 = 3 };

}  // namespace salto
