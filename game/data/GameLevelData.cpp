#include "game/data/GameLevelData.h"

namespace salto {

void GameLevelData::Reflect(Reflector& r) {
    r.Required("_locationNumber", _locationNumber);
    r.Required("_levelCompletedCountPrice", _levelCompletedCountPrice);
    // The authored name of this list has no underscore.
    r.Required("jumps", _jumps);
}

}  // namespace salto
