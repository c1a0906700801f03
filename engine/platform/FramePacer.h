#pragma once
// Keeps the windowed game at its target frame rate when vertical sync does not (vsync count 0),
// and measures the real time between frames for Runtime::Frame.
namespace salto {

class FramePacer {
public:
    struct Plan {
        double wait = 0;       // seconds to sleep before the frame starts
        double nextStart = 0;  // when the frame after that should start
    };
    // Pure scheduling: with a target rate, frames start one period apart; a frame that is late by
    // more than a period starts the schedule afresh instead of hurrying to catch up.
    // targetFrameRate <= 0 means "as fast as possible".
    static Plan Schedule(double now, double scheduledStart, int targetFrameRate);

    // Sleeps as the plan says (only when `limit`, i.e. vsync is off) and returns the real seconds
    // since the previous call; 0 on the first call.
    double Tick(bool limit, int targetFrameRate);

private:
    bool _started = false;
    double _lastStart = 0;
    double _scheduledStart = 0;
};

}  // namespace salto
