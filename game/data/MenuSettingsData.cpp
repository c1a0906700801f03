/*
 * Ties the menu's fade speed and music settings to their authored names for loading.
 */
#include "game/data/MenuSettingsData.h"

namespace salto {

void MenuSettingsData::Reflect(Reflector& r) {
    r.Field("_obstructionPanelFadeSpeed", _obstructionPanelFadeSpeed);
    r.Field("_backgroundMusic", _backgroundMusic);
    r.Field("_backgroundMusicVolume", _backgroundMusicVolume);
}

}  // namespace salto
