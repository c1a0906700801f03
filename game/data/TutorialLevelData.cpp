/*
 * Binds the tutorial's location index and jump list, both required.
 */
#include "game/data/TutorialLevelData.h"

namespace salto {

void TutorialLevelData::Reflect(Reflector& r) {
    r.Required("_locationIndex", _locationIndex);
    r.Required("_jumps", _jumps);
}

}  // namespace salto
