#pragma once
// Where the command line asks the game to start instead of its first screen: skipping the logo,
// straight into a level, the tutorial or the menu. The Initializer holds it; the Coordinator goes there.
#include "game/core/GameMode.h"

namespace salto {

struct GameStartShortcut {
    enum class Target { None, Level, Tutorial, Menu };
    Target target = Target::None;
    int levelIndex = 0;  // into the mode's level list
    GameMode gameMode = GameMode::Standard;
};

}  // namespace salto
