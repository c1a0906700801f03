/*
 * Takes one ad unit through loading, showing and closing, deciding outcomes on the calling thread
 * and raising the events from tasks on the kit's thread. Atomic flags carry the state between the
 * two. Tasks and the overlay's callback hold a shared pointer to the unit, so it has to be owned
 * by one. A successful load is used up by one show, and after Destroy further calls do nothing.
 */
#include "engine/platform/ads/AdUnit.h"

#include "engine/core/Runtime.h"
#include "engine/platform/ads/AdKitCore.h"
#include "engine/platform/ads/AdKitSettings.h"
#include "engine/platform/ads/AdOverlay.h"
#include "engine/ui/UISystem.h"

namespace salto {

AdUnit::AdUnit(AdKitCore& kit, AdFormat format, std::string unitId)
    : _kit(kit), _format(format), _unitId(std::move(unitId)) {}

void AdUnit::Load(const AdRequest&) {
    // The exchange tests and claims the loading flag in one step, so a second Load during a
    // pending one is dropped without an event.
    if (_destroyed.load() || _loading.exchange(true)) return;
    // The outcome is drawn now, from the settings as they are now; the latency only delays it.
    const AdKitSettings& s = AdKitSettings::current();
    AdError error;
    bool success = false;
    // The fill draw comes last, so a load refused for another reason does not advance the random
    // sequence.
    if (_kit.needsInitialization() && !_kit.initialized()) {
        error = {AdErrorCode::NotInitialized, _kit.name() + ": load before the kit's start-up completed"};
    } else if (s.offline) {
        error = {AdErrorCode::NetworkError, _kit.name() + ": the ad network cannot be reached"};
    } else if (!_kit.DrawFill(s.fillRate)) {
        error = {AdErrorCode::NoFill, _kit.name() + ": no ad to fill " + _unitId};
    } else {
        success = true;
    }
    // A refused load fails without the network's latency, as a real kit refuses at once.
    const double delay = error.code == AdErrorCode::NotInitialized ? 0.0 : s.latencySeconds;
    _kit.thread().Post(delay, [self = shared_from_this(), success, error] {
        if (self->_destroyed.load()) return;
        // Both flags are settled before the event, so a callback may call Load again straight
        // away.
        self->_loaded.store(success);
        self->_loading.store(false);
        if (success)
            self->loaded.Raise();
        else
            self->failedToLoad.Raise(error);
    });
}

void AdUnit::Show(const std::string& note) {
    if (_destroyed.load()) return;
    if (!_loaded.load()) return FailToShow(AdErrorCode::NotLoaded, "the ad for " + _unitId + " has not loaded");
    if (AdOverlay::current()) return FailToShow(AdErrorCode::AlreadyShowing, "another ad is on screen");
    if (!Runtime::HasCurrent() || !Runtime::Current().GetSystem<UISystem>())
        return FailToShow(AdErrorCode::NoWindow, "there is no user interface to show the ad in");

    // Cleared only after the checks above, so a show refused because another ad is up leaves this
    // one loaded for a later try.
    _loaded.store(false);
    _showing.store(true);
    const AdKitSettings& s = AdKitSettings::current();
    AdOverlayOptions options;
    options.format = _format;
    options.seconds = _format == AdFormat::Rewarded ? s.rewardedSeconds : s.interstitialSeconds;
    options.network = _kit.name();
    options.unitId = _unitId;
    options.note = note;
    AdOverlay* overlay = AdOverlay::Create(Runtime::Current(), options,
                                           [self = shared_from_this()](bool watched) { self->OverlayClosed(watched); });
    _overlay = overlay->gameObject();
}

void AdUnit::OverlayClosed(bool watchedToEnd) {
    _overlay = nullptr;
    _kit.thread().Post(0.0, [self = shared_from_this(), watchedToEnd] {
        self->_showing.store(false);
        if (self->_destroyed.load()) return;
        // The reward is raised before the dismissal, within one task, so a listener to both knows
        // the outcome by the time the ad is reported closed.
        if (watchedToEnd && self->_format == AdFormat::Rewarded) self->rewarded.Raise(AdReward{});
        self->dismissed.Raise();
    });
}

void AdUnit::FailToShow(AdErrorCode code, std::string message) {
    // Posted rather than raised here, so Show does not call back into its caller.
    _kit.thread().Post(0.0, [self = shared_from_this(), error = AdError{code, std::move(message)}] {
        if (!self->_destroyed.load()) self->failedToShow.Raise(error);
    });
}

void AdUnit::Destroy() {
    if (_destroyed.exchange(true)) return;
    _loaded.store(false);
    _loading.store(false);
    // A raise already under way still works through its own snapshot of the callbacks.
    loaded.Clear();
    failedToLoad.Clear();
    dismissed.Clear();
    failedToShow.Clear();
    rewarded.Clear();
    if (_overlay) {
        // Emptied here because Dismiss drops the callback that would otherwise have done it
        // through OverlayClosed.
        Object* overlay = std::exchange(_overlay, nullptr);
        if (auto* o = overlay->GetComponent<AdOverlay>()) o->Dismiss();
    }
}

}  // namespace salto
