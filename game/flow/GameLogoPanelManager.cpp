/*
 * Runs one logo showing as a chain of interface events. ShowGameLogo stores the callbacks,
 * subscribes and calls ShowAll; AllShowed starts the timed wait, which ends in HideAll; AllHided
 * then unsubscribes, resets the state and reports the end. _isShowStarted guards the chain against
 * a second start.
 */
#include "game/flow/GameLogoPanelManager.h"

#include <utility>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Reflect.h"
#include "engine/core/Runtime.h"
#include "game/ui/UserInterfaceManager.h"

namespace salto {

SALTO_REGISTER_COMPONENT(GameLogoPanelManager);

void GameLogoPanelManager::Reflect(Reflector& r) {
    r.Required("_userInterfaceManager", _userInterfaceManager);
    r.Required("_gameLogoPanel", _gameLogoPanel);
}

void GameLogoPanelManager::ShowGameLogo(Action finished, Action showed, float delayTime, bool destroyAfterFinished) {
    if (_isShowStarted) return;
    OnShowingGameLogoFinished = std::move(finished);
    OnShowingGameLogoShowed = std::move(showed);
    _delayTime = delayTime;
    _destroyAfterFinished = destroyAfterFinished;
    _isShowStarted = true;

    _allHidedSubscription = _userInterfaceManager->AllHided.Subscribe([this] { _userInterfaceManager_AllHided(); });
    _allShowedSubscription = _userInterfaceManager->AllShowed.Subscribe([this] { _userInterfaceManager_AllShowed(); });
    _gameLogoPanel->SetActive(true);
    _userInterfaceManager->ShowAll();
}

void GameLogoPanelManager::_userInterfaceManager_AllShowed() {
    if (OnShowingGameLogoShowed) OnShowingGameLogoShowed();
    StartRoutine(HideAfterDelay());
}

Routine GameLogoPanelManager::HideAfterDelay() {
    co_await WaitSeconds{_delayTime};
    _userInterfaceManager->HideAll();
}

void GameLogoPanelManager::_userInterfaceManager_AllHided() {
    // Cleared before the callback runs, or a showing started from it would be ignored.
    _isShowStarted = false;
    _gameLogoPanel->SetActive(false);
    _userInterfaceManager->AllHided.Unsubscribe(_allHidedSubscription);
    _userInterfaceManager->AllShowed.Unsubscribe(_allShowedSubscription);
    _allHidedSubscription = _allShowedSubscription = 0;
    // Taken out first: the callback may start the next showing, which stores new callbacks.
    Action finished = std::move(OnShowingGameLogoFinished);
    OnShowingGameLogoFinished = nullptr;
    OnShowingGameLogoShowed = nullptr;
    // Copied because a showing started inside the callback overwrites the member with its own
    // choice.
    const bool destroy = _destroyAfterFinished;
    if (finished) finished();
    // The flag is set again here only if the callback began another showing. The panel and this
    // manager are then still needed, and the new showing's own setting decides their removal.
    if (destroy && !_isShowStarted) {
        runtime().Destroy(_gameLogoPanel);
        runtime().Destroy(this);
    }
}

}  // namespace salto
