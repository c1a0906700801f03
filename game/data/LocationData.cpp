/*
 * Ties a location's scene, music, icons and two sets of styling to their authored names for the
 * reflector. The Day and Night blocks list the same nine values in the same order, so a new
 * styling value needs a line in both, plus its members and accessors in the header.
 */
#include "game/data/LocationData.h"

namespace salto {

void LocationData::Reflect(Reflector& r) {
    r.Field("_sceneIndex", _sceneIndex);
    r.Field("_backgroundMusic", _backgroundMusic);
    r.Field("_backgroundMusicVolume", _backgroundMusicVolume);
    r.Field("_iconDay", _iconDay);
    r.Field("_iconNight", _iconNight);

    r.Field("_fogColorDay", _fogColorDay);
    r.Field("_lightColorDay", _lightColorDay);
    r.Field("_lightIntensiveDay", _lightIntensiveDay);
    r.Field("_mountainsColorDay", _mountainsColorDay);
    r.Field("_mountainsSpriteDay", _mountainsSpriteDay);
    r.Field("_cloudsColorDay", _cloudsColorDay);
    r.Field("_skySpriteDay", _skySpriteDay);
    r.Field("_jumpResultNotificationScoreBackgroundDay", _jumpResultNotificationScoreBackgroundDay);
    r.Field("_grassColorDay", _grassColorDay);

    // The night names differ from the day ones only in their ending; a line copied from above must
    // change both the quoted name and the member, or night data would land in a day value.
    r.Field("_fogColorNight", _fogColorNight);
    r.Field("_lightColorNight", _lightColorNight);
    r.Field("_lightIntensiveNight", _lightIntensiveNight);
    r.Field("_mountainsColorNight", _mountainsColorNight);
    r.Field("_mountainsSpriteNight", _mountainsSpriteNight);
    r.Field("_cloudsColorNight", _cloudsColorNight);
    r.Field("_skySpriteNight", _skySpriteNight);
    r.Field("_jumpResultNotificationScoreBackgroundNight", _jumpResultNotificationScoreBackgroundNight);
    r.Field("_grassColorNight", _grassColorNight);
}

}  // namespace salto
