/*
 * Draws fills from a seeded generator and puts a kit back in its starting state.
 */
#include "engine/platform/ads/AdKitCore.h"

#include "engine/platform/ads/AdKitSettings.h"

namespace salto {

AdKitCore::AdKitCore(std::string name, bool needsInitialization)
    : _name(name), _needsInitialization(needsInitialization), _random(AdKitSettings::current().seed),
      _thread(std::move(name)) {}

bool AdKitCore::DrawFill(float fillRate) {
    if (fillRate >= 1.0f) return true;
    if (fillRate <= 0.0f) return false;
    std::lock_guard lock(_randomMutex);
    return std::uniform_real_distribution<float>(0.0f, 1.0f)(_random) < fillRate;
}

void AdKitCore::Reset() {
    // The wait comes before the flag is cleared, so a start-up task already running cannot mark
    // the kit initialized afterwards.
    _thread.Clear();
    _thread.WaitIdle();
    _initialized.store(false);
    std::lock_guard lock(_randomMutex);
    _random.seed(AdKitSettings::current().seed);
}

}  // namespace salto
