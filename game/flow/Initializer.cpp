/*
 * Brings the game up in a fixed order: database, settings, interface, then the consent sequence,
 * whose callback continues the start. Without a shortcut the logo follows; the services start
 * while it is visible and the Coordinator when it has gone. With a shortcut both happen at once.
 * Two flags keep the start and the services from running twice.
 */
#include "game/flow/Initializer.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Runtime.h"
#include "game/audio/AudioManager.h"
#include "game/data/GameDatabase.h"
#include "game/data/SettingsManager.h"
#include "game/flow/Coordinator.h"
#include "game/flow/GameLogoPanelManager.h"
#include "game/flow/PrivacyConfirmationManager.h"
#include "game/services/AdsManager.h"
#include "game/services/SocialSystemManager.h"
#include "game/ui/UserInterfaceManager.h"

namespace salto {

SALTO_REGISTER_COMPONENT(Initializer);

void Initializer::Reflect(Reflector& r) {
    r.Required("_gameDatabaseData", _gameDatabaseData);
    r.Required("_audioManager", _audioManager);
    r.Required("_gameLoadingPanelManager", _gameLoadingPanelManager);
    r.Required("_privacyConfirmationManager", _privacyConfirmationManager);
    r.Required("_userInterfaceManager", _userInterfaceManager);
    r.Required("_gameCoordinator", _gameCoordinator);
    r.Required("_adsManager", _adsManager);
}

void Initializer::SetStartShortcut(const GameStartShortcut& shortcut) {
    // The shortcut is read only after consent, but it is fixed from the moment initialization
    // begins; a later call has no effect.
    if (!_isStarted) _shortcut = shortcut;
}

void Initializer::Start() { GameInitialize(); }

void Initializer::GameInitialize() {
    if (_isStarted) return;
    _isStarted = true;
    // The database comes first because SettingsManager::Init requires it. Consent comes last,
    // since its callback leads on to code that uses everything set up here.
    GameDatabase::Init(_gameDatabaseData);
    SettingsManager::Init(_audioManager);
    _userInterfaceManager->Init();
    _privacyConfirmationManager->StartConfirmation([this] { OnPrivacyConfirmationCompleted(); });
}

void Initializer::OnPrivacyConfirmationCompleted() {
    if (_shortcut.target == GameStartShortcut::Target::None) {
        _gameLoadingPanelManager->ShowGameLogo([this] { OnGameLogoFinished(); }, [this] { OnGameLogoShowed(); },
                                               LOGO_DELAY_SECONDS, true);
        return;
    }
    // A shortcut has no logo to wait for; the consent has been given, so the services start now.
    Runtime& rt = runtime();
    // ShowGameLogo would have removed the panel and its manager at its end; as it is not called on
    // this path, they are removed here.
    rt.Destroy(_gameLoadingPanelManager->gameLogoPanel());
    rt.Destroy(_gameLoadingPanelManager);
    StartServices();
    _gameCoordinator->StartTheGameAt(_shortcut);
}

// The wait runs as a routine, so the logo's own delay goes on meanwhile.
void Initializer::OnGameLogoShowed() { StartRoutine(InitializeServices()); }

Routine Initializer::InitializeServices() {
    co_await WaitSeconds{SERVICES_DELAY_SECONDS};
    StartServices();
}

void Initializer::StartServices() {
    // Reached from the logo's routine or directly from the shortcut path; whichever comes first
    // does the work.
    if (_areServicesStarted) return;
    _areServicesStarted = true;
    SocialSystemManager::Initialize();
    SocialSystemManager::Authenticate();
    // Goes out when the sign-in answers, also for a start straight into a level.
    SocialSystemManager::SendScoreToLeaderboard(GameDatabase::totalScore());
    _adsManager->Initialize();
}

void Initializer::OnGameLogoFinished() { _gameCoordinator->StartTheGame(); }

}  // namespace salto
