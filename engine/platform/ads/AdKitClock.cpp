/*
 * Serves kit time from the steady clock or, in manual mode, from a stored number.
 */
#include "engine/platform/ads/AdKitClock.h"

#include <atomic>
#include <chrono>

#include "engine/platform/ads/AdKitThread.h"

namespace salto {

namespace {
std::atomic<bool> gManual{false};
std::atomic<double> gManualNow{0.0};
}  // namespace

double AdKitClock::Now() {
    if (gManual.load()) return gManualNow.load();
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

bool AdKitClock::manual() { return gManual.load(); }

void AdKitClock::UseManualTime(bool manual) {
    // Zeroed before the mode flips, so a thread that sees the switch cannot read time left from an
    // earlier manual run.
    gManualNow.store(0.0);
    gManual.store(manual);
    AdKitThread::WakeAll();
}

void AdKitClock::Advance(double seconds) {
    // The negated comparison also turns away NaN.
    if (!gManual.load() || !(seconds > 0)) return;
    gManualNow.store(gManualNow.load() + seconds);
    AdKitThread::WakeAll();
}

}  // namespace salto
