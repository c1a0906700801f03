#pragma once
// Brings the game from process start to its first screen. Before its first frame it builds the
// progress store, applies the device and audio settings and prepares the interface manager with the
// screen covered; then the consent sequence (PrivacyConfirmationManager) runs, the logo is shown for
// 3 s (GameLogoPanelManager), the online services start 0.5 s after the logo is fully visible, and
// once it has faded out the coordinator starts the game.
//
// A start shortcut (the command line's level, tutorial or menu) skips the logo: after the consent the
// services start and the coordinator goes straight there.
#include "engine/assets/Reflect.h"
#include "engine/core/Component.h"
#include "game/data/GameDatabaseData.h"
#include "game/flow/GameStartShortcut.h"

namespace salto {

class AudioManager;
class GameLogoPanelManager;
class PrivacyConfirmationManager;
class UserInterfaceManager;
class Coordinator;
class AdsManager;

class Initializer : public Component {
public:
    // Seconds the logo stays fully visible on every start.
    static constexpr float LOGO_DELAY_SECONDS = 3.0f;
    // Seconds between the logo being fully visible and the services starting.
    static constexpr float SERVICES_DELAY_SECONDS = 0.5f;

    void Reflect(Reflector& r) override;
    void Start() override;

    // Set before the first frame; ignored once start-up has begun.
    void SetStartShortcut(const GameStartShortcut& shortcut);
    bool areServicesStarted() const { return _areServicesStarted; }

private:
    void GameInitialize();
    void OnPrivacyConfirmationCompleted();
    void OnGameLogoShowed();
    void OnGameLogoFinished();
    Routine InitializeServices();
    void StartServices();

    AssetRef<GameDatabaseData> _gameDatabaseData;
    AudioManager* _audioManager = nullptr;
    GameLogoPanelManager* _gameLoadingPanelManager = nullptr;
    PrivacyConfirmationManager* _privacyConfirmationManager = nullptr;
    UserInterfaceManager* _userInterfaceManager = nullptr;
    Coordinator* _gameCoordinator = nullptr;
    AdsManager* _adsManager = nullptr;

    GameStartShortcut _shortcut;
    bool _isStarted = false;
    bool _areServicesStarted = false;
};

}  // namespace salto
