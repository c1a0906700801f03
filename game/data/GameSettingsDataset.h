#pragma once
#include "game/data/DayTime.h"

namespace salto {

struct GameSettingsDataset {
    // Set once the tutorial has been started.
    bool isTutorialCompleted = false;
    DayTime selectedDayTime = DayTime::Day;
};

}  // namespace salto
