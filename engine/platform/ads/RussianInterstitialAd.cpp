/*
 * Forwards an interstitial ad's calls to one AdUnit bound to this network's kit, adding a note
 * about consent when it is shown. Events are references into the unit.
 */
#include "engine/platform/ads/RussianInterstitialAd.h"

#include "engine/platform/ads/AdUnit.h"
#include "engine/platform/ads/RussianAdKit.h"

namespace salto {

RussianInterstitialAd::RussianInterstitialAd(std::string unitId)
    : _unit(std::make_shared<AdUnit>(RussianAdKit::core(), AdFormat::Interstitial, std::move(unitId))) {}

// Releasing the shared pointer is not enough, as queued kit work may hold the unit too.
RussianInterstitialAd::~RussianInterstitialAd() { _unit->Destroy(); }

void RussianInterstitialAd::Load(const AdRequest& request) { _unit->Load(request); }
bool RussianInterstitialAd::IsLoaded() const { return _unit->isLoaded(); }
void RussianInterstitialAd::Show() {
    // Consent is read at show time, so a change made after loading still alters the note.
    _unit->Show(RussianAdKit::userConsent() ? "personalised ad" : "non-personalised ad");
}
void RussianInterstitialAd::Destroy() { _unit->Destroy(); }
bool RussianInterstitialAd::isDestroyed() const { return _unit->isDestroyed(); }

AdKitEvent<>& RussianInterstitialAd::OnLoaded() { return _unit->loaded; }
AdKitEvent<const AdError&>& RussianInterstitialAd::OnFailedToLoad() { return _unit->failedToLoad; }
AdKitEvent<const AdError&>& RussianInterstitialAd::OnFailedToShow() { return _unit->failedToShow; }
AdKitEvent<>& RussianInterstitialAd::OnDismissed() { return _unit->dismissed; }

}  // namespace salto
