/*
 * Spaces frames by a schedule of start times on SDL's performance counter. Tick reads the clock,
 * lets Schedule decide the wait, carries it out and keeps the next planned start for the following
 * call.
 */
#include "engine/platform/FramePacer.h"

#include <SDL2/SDL.h>

#include <chrono>
#include <thread>

namespace salto {

namespace {

double Now() {
    static const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    return static_cast<double>(SDL_GetPerformanceCounter()) / frequency;
}

}  // namespace

FramePacer::Plan FramePacer::Schedule(double now, double scheduledStart, int targetFrameRate) {
    if (targetFrameRate <= 0) return {0, now};
    double period = 1.0 / targetFrameRate;
    // Too late, or planned more than a period ahead, as after a rise in the target rate: start
    // afresh. At 50 frames per second with a start planned for 10.00, arriving at 10.03 plans
    // 10.05, while 10.01 keeps to 10.02.
    if (now >= scheduledStart + period || scheduledStart - now > period) return {0, now + period};
    if (now >= scheduledStart) return {0, scheduledStart + period};
    return {scheduledStart - now, scheduledStart + period};
}

double FramePacer::Tick(bool limit, int targetFrameRate) {
    double now = Now();
    if (!_started) {
        _started = true;
        _lastStart = now;
        _scheduledStart = now + (limit && targetFrameRate > 0 ? 1.0 / targetFrameRate : 0.0);
        return 0;
    }
    Plan plan = Schedule(now, _scheduledStart, limit ? targetFrameRate : 0);
    if (plan.wait > 0) {
        // Sleep most of the wait, then yield the last millisecond away: sleeps overshoot.
        double until = now + plan.wait;
        if (plan.wait > 0.002) std::this_thread::sleep_for(std::chrono::duration<double>(plan.wait - 0.001));
        while (Now() < until) std::this_thread::yield();
        // Read again so that the returned delta includes the wait.
        now = Now();
    }
    _scheduledStart = plan.nextStart;
    double delta = now - _lastStart;
    _lastStart = now;
    return delta;
}

}  // namespace salto
