#pragma once
// The move of the scene flow in progress (Coordinator): what is shown once the fade-out has
// completed and the location is loaded.
#include <cstdint>

namespace salto {

enum class GameLoadTarget : std::int32_t { None = 0, Level = 1, Tutorial = 2, Menu = 3, FastMenu = 4 };

}  // namespace salto
