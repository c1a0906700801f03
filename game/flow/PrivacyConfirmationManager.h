#pragma once
// Asks for the privacy consent on a start where it has not been given: the game logo (2 s), then
// the consent panel faded in, waiting for the accept button; the acceptance is stored at once and
// the panel fades out. When the consent was given before, it completes at once. Either way it then
// removes the panel and itself and calls the completion callback (the Initializer's next step).
#include <functional>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace salto {

class GameLogoPanelManager;
class PrivacyAcceptPanel;
class UserInterfaceManager;

class PrivacyConfirmationManager : public Component {
public:
    using Action = std::function<void()>;

    // Preference: 1 once the player has accepted; absent reads as 0 (not accepted).
    static constexpr std::string_view PRIVACY_POLICY_ACCEPTED_KEY = "PrivacyPolicyAccepted";
    // Seconds the logo stays up before the consent panel.
    static constexpr float LOGO_DELAY_SECONDS = 2.0f;

    void Reflect(Reflector& r) override;

    // Ignored once started.
    void StartConfirmation(Action confirmationCompleted);

    static bool IsPrivacyPolicyAccepted();

private:
    void OnGameLogoFinished();
    void _privacyAcceptPanel_OnPrivacyAccepted();
    void _userInterfaceManager_AllHided();
    void CompleteConfirmation();

    GameLogoPanelManager* _gameLogoPanelManager = nullptr;
    UserInterfaceManager* _userInterfaceManager = nullptr;
    PrivacyAcceptPanel* _privacyAcceptPanel = nullptr;
    Action OnConfirmationCompleted;
    bool _isConfirmationStarted = false;
    bool _isAccepted = false;
    SubscriptionId _allHidedSubscription = 0;
};

}  // namespace salto
