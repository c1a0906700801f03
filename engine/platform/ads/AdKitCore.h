#pragma once
// What one local ad kit shares between its ad objects: its thread, its fill draws and whether its
// start-up has completed. Each kit has one for the whole run.
#include <atomic>
#include <mutex>
#include <random>
#include <string>

#include "engine/platform/ads/AdKitThread.h"

namespace salto {

class AdKitCore {
public:
    // `needsInitialization`: loads fail until MarkInitialized.
    AdKitCore(std::string name, bool needsInitialization);

    const std::string& name() const { return _name; }
    AdKitThread& thread() { return _thread; }

    bool needsInitialization() const { return _needsInitialization; }
    bool initialized() const { return _initialized.load(); }
    void MarkInitialized() { _initialized.store(true); }

    // Whether a load gets an ad at this fill rate. Any thread.
    bool DrawFill(float fillRate);

    // Drops queued work, forgets the start-up and reseeds the fill draws (tests).
    void Reset();

private:
    std::string _name;
    bool _needsInitialization;
    std::atomic<bool> _initialized{false};
    std::mutex _randomMutex;
    std::mt19937 _random;
    AdKitThread _thread;
};

}  // namespace salto
