/*
 * Binds the fields of one guided jump to their names in the asset. The strings are keys of the
 * stored data, so changing one means changing the tutorial level asset along with it.
 */
#include "game/data/TutorialJumpData.h"

namespace salto {

void TutorialJumpData::Reflect(Reflector& r) {
    r.Field("_jumpDirection", _jumpDirection);
    r.Field("_characterJumpType", _characterJumpType);
    r.Field("_characterStartPosition", _characterStartPosition);
    r.Field("_leftLandingPoint", _leftLandingPoint);
    r.Field("_rightLandingPoint", _rightLandingPoint);
    r.Field("_lookDirection", _lookDirection);
    r.Field("_cameraOffsetZ", _cameraOffsetZ);
    r.Field("_flagOffsetZ", _flagOffsetZ);
    r.Field("_cameraMinY", _cameraMinY);
    r.Field("_timerForJump", _timerForJump);
    r.Field("_timerInFly", _timerInFly);
    r.Field("_timerForFlip", _timerForFlip);
    r.Field("_timerToEndLanding", _timerToEndLanding);
}

}  // namespace salto
