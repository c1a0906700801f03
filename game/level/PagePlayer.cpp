/*
 * Each pass of the loop sends the presses and releases due on that frame, steps the harness once,
 * then reads the character's jump state. Take-off is seen only after a step, so trick timing
 * starts on the following frame. The loop ends on JumpState::Ended or at the frame limit, and the
 * tail releases whatever is still down.
 */
#include "game/level/PagePlayer.h"

#include "engine/core/Harness.h"
#include "engine/ui/UITestInput.h"
#include "game/character/Character.h"

namespace salto {

// The press function keeps a reference to the harness, which must outlive this player.
PagePlayer::PagePlayer(Harness& harness, Character& character)
    : PagePlayer(harness, character, [&harness](Button button, bool down) {
          const char* path = button == Button::Jump ? JUMP_BUTTON : FIRST_TRICK_BUTTON;
          if (down) UITestInput::Press(harness.runtime(), path);
          else UITestInput::Release(harness.runtime(), path);
      }) {}

void PagePlayer::PlayJump(const JumpInput& in) {
    _press(Button::Jump, true);
    int takeOff = -1;
    bool trickDown = false, trickUp = false, released = false;
    for (int frame = 0; frame < JumpSolver::MAX_JUMP_FRAMES; ++frame) {
        // A releaseFrame of 0 or less never matches, so jump stays held until after the loop.
        if (frame > 0 && !released && in.releaseFrame == frame) {
            _press(Button::Jump, false);
            released = true;
        }
        if (takeOff >= 0 && in.trickNumber > 0) {
            // Same schedule as the solver: counted from the frame after take-off was seen.
            int since = frame - takeOff - 1;
            // With take-off seen in frame 12 and trickDownFrame 3, the press falls in frame 16: 16
            // - 12 - 1 = 3.
            if (!trickDown && since >= in.trickDownFrame) {
                _press(Button::FirstTrick, true);
                trickDown = true;
            }
            // A negative trickUpFrame holds the trick until the end. One not above trickDownFrame
            // releases in the same frame as the press, before the step.
            if (trickDown && !trickUp && in.trickUpFrame >= 0 && since >= in.trickUpFrame) {
                _press(Button::FirstTrick, false);
                trickUp = true;
            }
        }
        _harness.Step(1);
        if (takeOff < 0 && _character.jumpState() == JumpState::Fly) takeOff = frame;
        if (_character.jumpState() == JumpState::Ended) break;
    }
    // Let go of whatever is still held, as a player's fingers would.
    if (!released) _press(Button::Jump, false);
    if (trickDown && !trickUp) _press(Button::FirstTrick, false);
    // One more frame runs with the buttons let go.
    _harness.Step(1);
}

}  // namespace salto
