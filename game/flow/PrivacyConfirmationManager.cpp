/*
 * Runs the consent as a chain of callbacks, each step starting the next: StartConfirmation shows
 * the logo, OnGameLogoFinished shows the panel, the acceptance is stored and starts the fade out,
 * and the end of that fade reaches CompleteConfirmation. A consent stored earlier jumps from the
 * first step straight to the last. The chain runs once per object, because its last step destroys
 * the panel and this component.
 */
#include "game/flow/PrivacyConfirmationManager.h"

#include <utility>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Preferences.h"
#include "game/flow/GameLogoPanelManager.h"
#include "game/flow/PrivacyAcceptPanel.h"
#include "game/ui/UserInterfaceManager.h"

namespace salto {

SALTO_REGISTER_COMPONENT(PrivacyConfirmationManager);

void PrivacyConfirmationManager::Reflect(Reflector& r) {
    r.Required("_gameLogoPanelManager", _gameLogoPanelManager);
    r.Required("_userInterfaceManager", _userInterfaceManager);
    r.Required("_privacyAcceptPanel", _privacyAcceptPanel);
}

bool PrivacyConfirmationManager::IsPrivacyPolicyAccepted() {
    // Only the exact value 1 counts as accepted; an absent key or another number leads to the
    // question.
    return Preferences::GetInt(PRIVACY_POLICY_ACCEPTED_KEY, 0) == 1;
}

void PrivacyConfirmationManager::StartConfirmation(Action confirmationCompleted) {
    if (_isConfirmationStarted) return;
    _isConfirmationStarted = true;
    OnConfirmationCompleted = std::move(confirmationCompleted);
    // Hidden on both paths: with a stored consent the panel is destroyed next, otherwise it must
    // not show until the logo has finished.
    _privacyAcceptPanel->gameObject()->SetActive(false);
    if (IsPrivacyPolicyAccepted()) {
        CompleteConfirmation();
        return;
    }
    _privacyAcceptPanel->OnPrivacyAccepted += [this] { _privacyAcceptPanel_OnPrivacyAccepted(); };
    _gameLogoPanelManager->ShowGameLogo([this] { OnGameLogoFinished(); }, nullptr, LOGO_DELAY_SECONDS, false);
}

void PrivacyConfirmationManager::OnGameLogoFinished() {
    // Subscribed while the logo's AllHided is being raised, so that raising does not reach it.
    _allHidedSubscription = _userInterfaceManager->AllHided.Subscribe([this] { _userInterfaceManager_AllHided(); });
    // Activated before the interface is shown, so that OnEnable has the words in place when the
    // panel appears.
    _privacyAcceptPanel->gameObject()->SetActive(true);
    _userInterfaceManager->ShowAll();
}

void PrivacyConfirmationManager::_privacyAcceptPanel_OnPrivacyAccepted() {
    // A second tap while the panel fades out must not restart the fade.
    if (_isAccepted) return;
    _isAccepted = true;
    // Stored before the fade starts, so a game closed during the fade does not ask again.
    Preferences::SetInt(PRIVACY_POLICY_ACCEPTED_KEY, 1);
    _userInterfaceManager->HideAll();
}

void PrivacyConfirmationManager::_userInterfaceManager_AllHided() { CompleteConfirmation(); }

void PrivacyConfirmationManager::CompleteConfirmation() {
    // An id of 0 means nothing was subscribed, as when the consent was already stored. Without the
    // removal, a later hiding of the interface would call into this destroyed component.
    if (_allHidedSubscription) _userInterfaceManager->AllHided.Unsubscribe(_allHidedSubscription);
    _allHidedSubscription = 0;
    runtime().Destroy(_privacyAcceptPanel->gameObject());
    // Members are still used below, so Destroy has to leave this object alive until the method
    // returns.
    runtime().Destroy(this);
    Action completed = std::move(OnConfirmationCompleted);
    OnConfirmationCompleted = nullptr;
    if (completed) completed();
}

}  // namespace salto
