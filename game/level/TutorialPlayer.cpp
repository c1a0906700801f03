/*
 * PlayJump polls the tutorial's step once per frame and compares what it asks for with whether the
 * button is down. A mismatch that lasts long enough flips the button, then the harness steps one
 * frame. Landing and falling arrive through character events and are only recorded, while the loop
 * ends when the level leaves the jump or the frame limit passes.
 */
#include "game/level/TutorialPlayer.h"

#include "engine/core/Harness.h"
#include "engine/ui/UITestInput.h"
#include "game/character/Character.h"
#include "game/flow/Coordinator.h"
#include "game/level/GameLevelCoordinator.h"

namespace salto {

TutorialJumpOutcome TutorialPlayer::PlayJump(int reactionFrames, const std::function<void()>& onFrame) {
    TutorialJumpOutcome out;
    Runtime& rt = _harness.runtime();
    // The level must already have a character, since the pointer is dereferenced unchecked.
    Character& character = *_level.character();
    // Both handlers write to the local outcome by reference, so they must be unsubscribed before
    // this method returns.
    auto landedId = character.JumpSuccessful.Subscribe([&](JumpResult r) {
        out.landed = true;
        out.result = r;
    });
    auto fellId = character.JumpFailed.Subscribe([&](Vector3) { out.fell = true; });
    const int jumpIndex = _level.currentJumpIndex();
    const Coordinator* coordinator = rt.FindComponent<Coordinator>();
    bool held = false;
    int shownStep = -1;
    int waited = 0;
    for (int frame = 0; frame < MAX_JUMP_FRAMES; ++frame) {
        // Moved on: the next jump, or after the last one the way to the menu (or any other screen).
        const bool leaving = coordinator && coordinator->loadTarget() != GameLoadTarget::None;
        if (_level.currentGameMode() != GameMode::Tutorial || _level.currentJumpIndex() != jumpIndex || leaving) {
            out.finished = true;
            break;
        }
        const int step = _level.tutorialJumpProgressStep();
        // A new step restarts the reaction delay, so frames waited for one prompt don't count
        // towards the next.
        if (step != shownStep) {
            shownStep = step;
            waited = 0;
        }
        const bool wantsTouch = step == TutorialStep::WaitForFirstTouch || step == TutorialStep::WaitForTrickTouch;
        const bool wantsRelease = step == TutorialStep::WaitForJumpRelease || step == TutorialStep::WaitForTrickRelease;
        if ((wantsTouch && !held) || (wantsRelease && held)) {
            // With reactionFrames 1, the first frame of a prompt only raises waited to 1 and the
            // second one answers. With 0 the answer comes in the first.
            if (waited >= reactionFrames) {
                if (held)
                    UITestInput::Release(rt, JUMP_BUTTON);
                else
                    UITestInput::Press(rt, JUMP_BUTTON);
                held = !held;
            }
            ++waited;
        }
        _harness.Step(1);
        if (onFrame) onFrame();
    }
    // The jump can end with the button down, so it is released here and given a frame before the
    // next call, which starts with held false.
    if (held) {
        UITestInput::Release(rt, JUMP_BUTTON);
        _harness.Step(1);
    }
    character.JumpSuccessful.Unsubscribe(landedId);
    character.JumpFailed.Unsubscribe(fellId);
    return out;
}

}  // namespace salto
