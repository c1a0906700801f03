/*
 * Forwards an interstitial ad's calls to one AdUnit bound to the primary kit. The event accessors
 * return references into that unit, so handlers attach to it directly and a reference must not
 * outlive it.
 */
#include "engine/platform/ads/PrimaryInterstitialAd.h"

#include "engine/platform/ads/AdUnit.h"
#include "engine/platform/ads/PrimaryAdKit.h"

namespace salto {

PrimaryInterstitialAd::PrimaryInterstitialAd(std::string adUnitId)
    : _unit(std::make_shared<AdUnit>(PrimaryAdKit::core(), AdFormat::Interstitial, std::move(adUnitId))) {}

// Queued kit work can still share the unit, so dropping the pointer alone would not stop its
// callbacks.
PrimaryInterstitialAd::~PrimaryInterstitialAd() { _unit->Destroy(); }

void PrimaryInterstitialAd::LoadAd(const AdRequest& request) { _unit->Load(request); }
bool PrimaryInterstitialAd::IsLoaded() const { return _unit->isLoaded(); }
void PrimaryInterstitialAd::Show() { _unit->Show("test ad"); }
void PrimaryInterstitialAd::Destroy() { _unit->Destroy(); }
bool PrimaryInterstitialAd::isDestroyed() const { return _unit->isDestroyed(); }

AdKitEvent<>& PrimaryInterstitialAd::OnAdLoaded() { return _unit->loaded; }
AdKitEvent<const AdError&>& PrimaryInterstitialAd::OnAdFailedToLoad() { return _unit->failedToLoad; }
AdKitEvent<>& PrimaryInterstitialAd::OnAdClosed() { return _unit->dismissed; }
AdKitEvent<const AdError&>& PrimaryInterstitialAd::OnAdFailedToShow() { return _unit->failedToShow; }

}  // namespace salto
