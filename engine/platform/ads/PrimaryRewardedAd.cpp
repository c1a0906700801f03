/*
 * Forwards a rewarded ad's calls to one AdUnit bound to the primary kit and created with the
 * rewarded format. The events are the unit's own, handed out by reference, so they last only as
 * long as the unit.
 */
#include "engine/platform/ads/PrimaryRewardedAd.h"

#include "engine/platform/ads/AdUnit.h"
#include "engine/platform/ads/PrimaryAdKit.h"

namespace salto {

PrimaryRewardedAd::PrimaryRewardedAd(std::string adUnitId)
    : _unit(std::make_shared<AdUnit>(PrimaryAdKit::core(), AdFormat::Rewarded, std::move(adUnitId))) {}

// The explicit Destroy silences the unit even when queued kit work keeps it alive past this
// object.
PrimaryRewardedAd::~PrimaryRewardedAd() { _unit->Destroy(); }

void PrimaryRewardedAd::LoadAd(const AdRequest& request) { _unit->Load(request); }
bool PrimaryRewardedAd::IsLoaded() const { return _unit->isLoaded(); }
void PrimaryRewardedAd::Show() { _unit->Show("test ad"); }
void PrimaryRewardedAd::Destroy() { _unit->Destroy(); }
bool PrimaryRewardedAd::isDestroyed() const { return _unit->isDestroyed(); }

AdKitEvent<>& PrimaryRewardedAd::OnAdLoaded() { return _unit->loaded; }
AdKitEvent<const AdError&>& PrimaryRewardedAd::OnAdFailedToLoad() { return _unit->failedToLoad; }
AdKitEvent<>& PrimaryRewardedAd::OnAdClosed() { return _unit->dismissed; }
AdKitEvent<const AdError&>& PrimaryRewardedAd::OnAdFailedToShow() { return _unit->failedToShow; }
AdKitEvent<const AdReward&>& PrimaryRewardedAd::OnUserEarnedReward() { return _unit->rewarded; }

}  // namespace salto
