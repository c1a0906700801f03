#pragma once
// The time the local ad kits run on. Real kits wait on the wall clock; tests switch to a manual
// clock and move it forward themselves, so latencies play out without any real waiting. Switch
// modes only while no kit has work queued: times of the two modes do not compare.
namespace salto {

class AdKitClock {
public:
    // Seconds on the current clock.
    static double Now();

    static bool manual();
    // Manual mode starts at 0 and moves only through Advance.
    static void UseManualTime(bool manual);
    // Moves the manual clock forward and wakes the kit threads, whose due work then runs on them.
    // Ignored on the real clock.
    static void Advance(double seconds);
};

}  // namespace salto
