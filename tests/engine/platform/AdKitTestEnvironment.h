#pragma once
// Puts the local ad kits on a manual clock with default settings and fresh state for one test, and
// takes them back afterwards. Latencies then play out only through Advance, which also waits until
// the kit threads have run what fell due, so a test never waits on, or reads, the wall clock.
#include "engine/platform/ads/AdKitClock.h"
#include "engine/platform/ads/AdKitSettings.h"
#include "engine/platform/ads/AdKitThread.h"
#include "engine/platform/ads/PrimaryAdKit.h"
#include "engine/platform/ads/RussianAdKit.h"

namespace salto::test {

class AdKitTestEnvironment {
public:
    static constexpr float LATENCY = 1.0f;

    AdKitTestEnvironment() {
        Clear();
        AdKitClock::UseManualTime(true);
        AdKitSettings::current().latencySeconds = LATENCY;
    }
    ~AdKitTestEnvironment() {
        Clear();
        AdKitClock::UseManualTime(false);
    }
    AdKitTestEnvironment(const AdKitTestEnvironment&) = delete;
    AdKitTestEnvironment& operator=(const AdKitTestEnvironment&) = delete;

    // Moves the kit clock on and waits until the kits have run everything that fell due.
    static void Advance(double seconds) {
        AdKitClock::Advance(seconds);
        Settle();
    }
    // Waits until the kits have run everything already due.
    static void Settle() { AdKitThread::WaitAllIdle(); }

private:
    static void Clear() {
        PrimaryAdKit::ResetForTests();
        RussianAdKit::ResetForTests();
        AdKitSettings::Reset();
    }
};

}  // namespace salto::test
