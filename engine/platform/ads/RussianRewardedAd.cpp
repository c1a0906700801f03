/*
 * Forwards a rewarded ad's calls to one AdUnit bound to this network's kit and picks the card's
 * note from the user's consent. Handlers attach straight to the unit's events, whose references
 * end with the unit.
 */
#include "engine/platform/ads/RussianRewardedAd.h"

#include "engine/platform/ads/AdUnit.h"
#include "engine/platform/ads/RussianAdKit.h"

namespace salto {

RussianRewardedAd::RussianRewardedAd(std::string unitId)
    : _unit(std::make_shared<AdUnit>(RussianAdKit::core(), AdFormat::Rewarded, std::move(unitId))) {}

// Ends callbacks even if queued kit work still owns a share of the unit.
RussianRewardedAd::~RussianRewardedAd() { _unit->Destroy(); }

void RussianRewardedAd::Load(const AdRequest& request) { _unit->Load(request); }
bool RussianRewardedAd::IsLoaded() const { return _unit->isLoaded(); }
void RussianRewardedAd::Show() {
    // Undeclared consent reads as false, so the note is then the non-personalised one.
    _unit->Show(RussianAdKit::userConsent() ? "personalised ad" : "non-personalised ad");
}
void RussianRewardedAd::Destroy() { _unit->Destroy(); }
bool RussianRewardedAd::isDestroyed() const { return _unit->isDestroyed(); }

AdKitEvent<>& RussianRewardedAd::OnLoaded() { return _unit->loaded; }
AdKitEvent<const AdError&>& RussianRewardedAd::OnFailedToLoad() { return _unit->failedToLoad; }
AdKitEvent<const AdError&>& RussianRewardedAd::OnFailedToShow() { return _unit->failedToShow; }
AdKitEvent<const AdReward&>& RussianRewardedAd::OnRewarded() { return _unit->rewarded; }
AdKitEvent<>& RussianRewardedAd::OnDismissed() { return _unit->dismissed; }

}  // namespace salto
