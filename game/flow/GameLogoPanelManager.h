#pragma once
// Shows the game logo between two fades of the interface manager's cover: the cover fades away, the
// logo stays fully visible for a delay of scaled game time, the cover fades back in. Used by the
// start-up sequence (Initializer) and by the consent sequence (PrivacyConfirmationManager). It
// listens to the interface manager only while a showing is in progress.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace salto {

class UserInterfaceManager;

class GameLogoPanelManager : public Component {
public:
    using Action = std::function<void()>;

    void Reflect(Reflector& r) override;

    // Fades the logo in, holds it `delayTime` seconds and fades it out. `showed` (may be empty) is
    // called when the logo is fully visible, `finished` once it is covered again; after that, with
    // `destroyAfterFinished`, the logo panel and this manager are removed. Ignored while a showing
    // is in progress; `finished` may start the next showing.
    void ShowGameLogo(Action finished, Action showed, float delayTime, bool destroyAfterFinished);

    bool isShowStarted() const { return _isShowStarted; }
    Object* gameLogoPanel() const { return _gameLogoPanel; }

private:
    void _userInterfaceManager_AllHided();
    void _userInterfaceManager_AllShowed();
    Routine HideAfterDelay();

    UserInterfaceManager* _userInterfaceManager = nullptr;
    Object* _gameLogoPanel = nullptr;
    Action OnShowingGameLogoFinished;
    Action OnShowingGameLogoShowed;
    float _delayTime = 0;
    bool _destroyAfterFinished = false;
    bool _isShowStarted = false;
    SubscriptionId _allHidedSubscription = 0;
    SubscriptionId _allShowedSubscription = 0;
};

}  // namespace salto
