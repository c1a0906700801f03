/*
 * Notes in the coroutine's promise when it may resume, for the runtime's routine phase to read.
 */
#include "engine/core/Routine.h"

#include "engine/core/Time.h"

namespace salto {

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
    auto& w = h.promise().wait;
    w.kind = RoutineWait::Kind::NextFrame;
    w.notBeforeFrame = Time::frameCount() + 1;
}

void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
    auto& w = h.promise().wait;
    w.kind = RoutineWait::Kind::Seconds;
    w.resumeAt = Time::time() + static_cast<double>(seconds);
    // A wait of 0 seconds is already due by time; this limit holds it back.
    w.notBeforeFrame = Time::frameCount() + 1;
}

}  // namespace salto
