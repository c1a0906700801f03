#pragma once
// The working part of one local ad object, shared by both kits: loading with latency and fill,
// showing as an overlay, destroying, and raising the results on the kit's thread. The kits' public
// ad classes wrap it under their own names. Shared, because queued kit work keeps it alive after
// its owner let go.
#include <atomic>
#include <memory>
#include <string>

#include "engine/platform/ads/AdKitEvent.h"
#include "engine/platform/ads/AdKitTypes.h"

namespace salto {

class AdKitCore;
class Object;

class AdUnit : public std::enable_shared_from_this<AdUnit> {
public:
    AdUnit(AdKitCore& kit, AdFormat format, std::string unitId);

    AdFormat format() const { return _format; }
    const std::string& unitId() const { return _unitId; }

    // Starts a load; its result comes after the kit's latency. Ignored while a load is under way and
    // after Destroy. Main thread (it reads the settings).
    void Load(const AdRequest& request);
    bool isLoaded() const { return _loaded.load(); }
    bool isLoading() const { return _loading.load(); }
    bool isDestroyed() const { return _destroyed.load(); }
    bool isShowing() const { return _showing.load(); }

    // Puts a loaded ad on screen in the current runtime; otherwise reports failedToShow. A shown ad
    // is used up. Main thread. `note` is an extra line on the card.
    void Show(const std::string& note = {});
    // No callback follows, a pending load is forgotten and an ad on screen is taken away. Main thread.
    void Destroy();

    // Raised on the kit's thread.
    AdKitEvent<> loaded;
    AdKitEvent<const AdError&> failedToLoad;
    AdKitEvent<> dismissed;
    AdKitEvent<const AdError&> failedToShow;
    AdKitEvent<const AdReward&> rewarded;

private:
    void FailToShow(AdErrorCode code, std::string message);
    void OverlayClosed(bool watchedToEnd);

    AdKitCore& _kit;
    AdFormat _format;
    std::string _unitId;
    std::atomic<bool> _loaded{false};
    std::atomic<bool> _loading{false};
    std::atomic<bool> _destroyed{false};
    std::atomic<bool> _showing{false};
    Object* _overlay = nullptr;  // main thread only
};

}  // namespace salto
