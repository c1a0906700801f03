#include "game/level/PagePlayer.h"

#include "engine/core/Harness.h"
#include "engine/ui/UITestInput.h"
#include "game/character/Character.h"

namespace salto {

void PagePlayer::PlayJump(const JumpInput& in) {
    Runtime& rt = _harness.runtime();
    UITestInput::Press(rt, JUMP_BUTTON);
    int takeOff = -1;
    bool trickDown = false, trickUp = false, released = false;
    for (int frame = 0; frame < JumpSolver::MAX_JUMP_FRAMES; ++frame) {
        if (frame > 0 && !released && in.releaseFrame == frame) {
            UITestInput::Release(rt, JUMP_BUTTON);
            released = true;
        }
        if (takeOff >= 0 && in.trickNumber > 0) {
            // Same schedule as the solver: counted from the frame after take-off was seen.
            int since = frame - takeOff - 1;
            if (!trickDown && since >= in.trickDownFrame) {
                UITestInput::Press(rt, FIRST_TRICK_BUTTON);
                trickDown = true;
            }
            if (trickDown && !trickUp && in.trickUpFrame >= 0 && since >= in.trickUpFrame) {
                UITestInput::Release(rt, FIRST_TRICK_BUTTON);
                trickUp = true;
            }
        }
        _harness.Step(1);
        if (takeOff < 0 && _character.jumpState() == JumpState::Fly) takeOff = frame;
        if (_character.jumpState() == JumpState::Ended) break;
    }
    // Let go of whatever is still held, as a player's fingers would.
    if (!released) UITestInput::Release(rt, JUMP_BUTTON);
    if (trickDown && !trickUp) UITestInput::Release(rt, FIRST_TRICK_BUTTON);
    _harness.Step(1);
}

}  // namespace salto
