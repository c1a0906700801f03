/*
 * Ties each stored value of a jump to its authored name for the reflector; the quoted names belong
 * to the level content, so renaming a member must leave them unchanged.
 */
#include "game/data/JumpData.h"

namespace salto {

void JumpData::Reflect(Reflector& r) {
    r.Field("_jumpDirection", _jumpDirection);
    r.Field("_jumpType", _jumpType);
    r.Field("_characterStartPosition", _characterStartPosition);
    r.Field("_leftLandingPoint", _leftLandingPoint);
    r.Field("_rightLandingPoint", _rightLandingPoint);
    r.Field("_cameraOffsetZ", _cameraOffsetZ);
    r.Field("_flagOffsetZ", _flagOffsetZ);
    r.Field("_cameraMinY", _cameraMinY);
    r.Field("_coinPositions", _coinPositions);
}

}  // namespace salto
