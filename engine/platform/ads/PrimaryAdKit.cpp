/*
 * Runs a single start-up for the kit and gathers the callbacks that wait for it. The first
 * Initialize posts a delayed job to the kit's thread, calls made meanwhile only join the waiting
 * list, and the job answers them together. One mutex guards the start-up record, and the kit's
 * initialized flag decides whether a call still has to wait.
 */
#include "engine/platform/ads/PrimaryAdKit.h"

#include <mutex>
#include <vector>

#include "engine/platform/ads/AdKitCore.h"
#include "engine/platform/ads/AdKitSettings.h"

namespace salto {

namespace {

struct StartUp {
    std::mutex mutex;
    bool started = false;
    int startCount = 0;
    AdKitInitializationStatus status;
    std::vector<PrimaryAdKit::InitializationCallback> waiting;
};
StartUp& GetStartUp() {
    static StartUp startUp;
    return startUp;
}

}  // namespace

AdKitCore& PrimaryAdKit::core() {
    // The start-up record is built first so that it outlives the kit's thread at exit: a start-up
    // completing then still finds it.
    GetStartUp();
    static AdKitCore kit(NAME, true);
    return kit;
}

void PrimaryAdKit::Initialize(InitializationCallback onComplete) {
    AdKitCore& kit = core();
    StartUp& s = GetStartUp();
    std::lock_guard lock(s.mutex);
    if (kit.initialized()) {
        // A late call is also answered through the kit's thread, with the status copied while the
        // lock is held.
        kit.thread().Post(0.0, [cb = std::move(onComplete), status = s.status] {
            if (cb) cb(status);
        });
        return;
    }
    s.waiting.push_back(std::move(onComplete));
    if (s.started) return;
    s.started = true;
    ++s.startCount;
    const AdKitSettings& settings = AdKitSettings::current();
    AdKitInitializationStatus status{!settings.offline, settings.offline ? "offline: no adapter could start"
                                                                        : "ready"};
    kit.thread().Post(settings.latencySeconds, [status] {
        StartUp& st = GetStartUp();
        std::vector<InitializationCallback> callbacks;
        {
            // The flag is set and the list emptied under one lock, so a concurrent Initialize
            // either joins before the swap or sees the kit initialized; no callback falls between.
            std::lock_guard l(st.mutex);
            st.status = status;
            core().MarkInitialized();
            callbacks.swap(st.waiting);
        }
        // Called with the lock released, because a callback may call Initialize or startCount,
        // which take the same non-recursive mutex.
        for (auto& cb : callbacks)
            if (cb) cb(status);
    });
}

bool PrimaryAdKit::isInitialized() { return core().initialized(); }

int PrimaryAdKit::startCount() {
    StartUp& s = GetStartUp();
    std::lock_guard lock(s.mutex);
    return s.startCount;
}

void PrimaryAdKit::ResetForTests() {
    core().Reset();
    StartUp& s = GetStartUp();
    std::lock_guard lock(s.mutex);
    s.started = false;
    s.startCount = 0;
    s.status = {};
    s.waiting.clear();
}

}  // namespace salto
