#pragma once
// The page shown while a level is played: jump button, in-flight trick buttons, jump-settings
// buttons, freedom-mode buttons, general buttons, the classic status panel and the jump-result
// notification. It holds no game state: its buttons raise the events below, and the level
// coordinator draws everything through the display operations.
#include <array>
#include <string>
#include <vector>

#include "engine/assets/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/core/JumpEnums.h"
#include "game/ui/CoinTotalText.h"
#include "game/ui/TouchListener.h"

namespace salto {

class GameplayPage : public Component {
public:
    // Anchored x of the restart and replay buttons, in reference units of the canvas. With the
    // restart button hidden, the replay button takes its place.
    static constexpr float RESTART_BUTTON_X = 325.117f;
    static constexpr float REPLAY_BUTTON_X = 497.1167f;

    // Slots of _jumpSettingsIcons.
    static constexpr int ICON_LOOK_BACK = 0;
    static constexpr int ICON_LOOK_FRONT = 1;
    static constexpr int ICON_BACKFLIP = 2;
    static constexpr int ICON_FRONTFLIP = 3;
    static constexpr int ICON_NO_TRICK = 4;
    static constexpr int JUMP_SETTINGS_ICON_COUNT = 5;

    // ---- events, raised by the button operations ----
    Event<> JumpButtonDown;
    Event<> JumpButtonUp;
    Event<> FirstFlipButtonDown;
    Event<> FirstFlipButtonUp;
    Event<> TwoFlipButtonDown;
    Event<> TwoFlipButtonUp;
    Event<> ChangeLookDirectionButtonUp;
    Event<> ChangeFlipTypeButtonUp;
    Event<> ChangeFirstTrickButtonUp;
    Event<> ChangeTwoTrickButtonUp;
    Event<> NextJumpButtonUp;
    Event<> PrevJumpButtonUp;
    Event<> OnMenuButtonTouchDown;
    Event<> OnLevelRestartButtonTouchDown;
    Event<> JumpReplayButtonDown;
    Event<> SlowMotionButtonDown;

    // ---- button operations (bound to the widgets' touchDown / touchUp in the page's prefab) ----
    void JumpButtonTouchDown();
    void JumpButtonTouchUp();
    void FirstFlipButtonTouchDown();
    void FirstFlipButtonTouchUp();
    void TwoFlipButtonTouchDown();
    void TwoFlipButtonTouchUp();
    void ChangeLookDirectionButtonTouchUp();
    void ChangeFlipTypeButtonTouchUp();
    void ChangeFirstTrickButtonTouchUp();
    void ChangeTwoTrickButtonTouchUp();
    void NextJumpButtonTouchUp();
    void PrevJumpButtonTouchUp();
    void MenuButtonTouchDown();
    void LevelRestartButtonTouchDown();
    void JumpReplayButtonTouchDown();
    void SlowMotionButtonTouchDown();

    // ---- visibility ----
    void SetActiveJumpButton(bool targetState);
    void SetActiveJumpSettingButtonsPanel(bool targetState);
    void SetActiveFreeModeButtonsPanel(bool targetState);
    void SetActiveGeneralPanel(bool active);
    void SetActiveGameFirstTrickButton(bool targetState);
    void SetActiveGameTwoTrickButton(bool targetState);
    void SetActiveLevelResultPanel(bool targetState);
    void HideJumpResultNotification();
    void UpdateGeneralPage(bool restartLevelButton, bool replayJumpButton);

    // ---- content ----
    // Trick numbers are 1 + the index in GameDatabase::tricks(); 0 (second trick only) is none.
    void UpdateJumpSettingsButtons(LookDirection lookDirection, FlipType flipType, int firstTrickNumber,
                                   int twoTrickNumber, bool isHandstand);
    void UpdateTotalScoreInfo(int score);
    // The player's coin balance, not the coins picked up in this level.
    void UpdateCoinCollectedInfo();
    void UpdateHeartCountInfo(int heartCount);
    void ClearStatusBar();
    // flipCount is not shown.
    void ShowJumpResultNotification(const std::string& jumpProgressInfo, int score, int flipCount);
    void SetJumpResultNotificationPanelColor(const Color& newBackgroundColor);
    void SetSlowMotionButtonText(const std::string& newText);

    // ---- the first in-flight trick button, which the jump button stands in for in the air ----
    void PressFirstTrickButton();
    void UnpressFirstTrickButton();
    bool GetFirstTrickButtonActiveState() const;
    bool GetFirstTrickButtonPressState() const;

    // ---- engine ----
    void Reflect(Reflector& r) override;

    // Read-only views for the level side's checks and for tests.
    Object* jumpButton() const { return _jumpButton; }
    Object* menuButton() const { return _menuButtonRectT; }
    RectTransform* levelRestartButton() const { return _levelRestartButtonRectT; }
    RectTransform* jumpReplayButton() const { return _jumpReplayButtonRectT; }
    Object* levelResultPanel() const { return _levelResultPanel; }
    Object* jumpSettingsButton(int i) const { return _jumpSettingsButtons[static_cast<std::size_t>(i)]; }
    Image* jumpSettingsButtonIconImage(int i) const {
        return _jumpSettingsButtonIconImages[static_cast<std::size_t>(i)];
    }
    const AssetRef<Sprite>& jumpSettingsIcon(int i) const { return _jumpSettingsIcons[static_cast<std::size_t>(i)]; }
    Object* freeModeButton(int i) const { return _freeModeButtons[static_cast<std::size_t>(i)]; }
    RectTransform* lookDirectionButton() const { return _lookDirectionButtonRectT; }
    TouchListener* twoFlipTouchListener() const { return _twoFlipTouchListener; }
    TouchListener* firstFlipGameTouchListener() const { return _firstFlipGameTouchListener; }
    TouchListener* twoFlipGameTouchListener() const { return _twoFlipGameTouchListener; }
    Image* gameTrickButtonIconImage(int i) const { return _gameTrickButtonIconImages[static_cast<std::size_t>(i)]; }
    Text* totalLevelScoreText() const { return _totalLevelScoreText; }
    Text* levelCoinCollectedText() const { return _levelCoinCollectedText; }
    Text* slowMotionButtonText() const { return _slowMotionButtonText; }
    const AssetRef<Sprite>& heartSprite(int i) const { return _heartSprites[static_cast<std::size_t>(i)]; }
    Image* heartIconImage(int i) const { return _heartIconImages[static_cast<std::size_t>(i)]; }
    Object* jumpResultNotificationPanel() const { return _jumpResultNotificationPanel; }
    // What runs along the top of the screen, shown or not: the score panel (score, hearts, coins),
    // the menu, restart and replay buttons, and freedom mode's jump and slow motion buttons.
    static constexpr std::size_t TOP_ROW_SIZE = 7;
    std::array<RectTransform*, TOP_ROW_SIZE> topRow() const;
    Text* jumpResultNotificationProgressText() const { return _jumpResultNotificationProgressText; }
    Text* jumpResultNotificationScoreText() const { return _jumpResultNotificationScoreText; }
    Image* jumpResultNotificationScoreBackground() const { return _jumpResultNotificationScoreBackground; }

private:
    // The icon of a trick number; the no-trick icon for a number outside the trick list.
    AssetRef<Sprite> TrickIcon(int trickNumber) const;
    // Shows a widget's object, sets its state, hides it again: the widget's creation step then runs
    // before the state is set, so the state survives the widget's first showing.
    static void SetHiddenWidgetState(TouchListener* widget, bool activeState);

    Object* _jumpButton = nullptr;
    Object* _menuButtonRectT = nullptr;
    RectTransform* _levelRestartButtonRectT = nullptr;
    RectTransform* _jumpReplayButtonRectT = nullptr;
    Object* _levelResultPanel = nullptr;
    std::vector<AssetRef<Sprite>> _jumpSettingsIcons;
    std::array<Object*, 4> _jumpSettingsButtons{};
    std::array<Image*, 4> _jumpSettingsButtonIconImages{};
    std::array<Object*, 3> _freeModeButtons{};
    RectTransform* _lookDirectionButtonRectT = nullptr;
    TouchListener* _twoFlipTouchListener = nullptr;
    TouchListener* _firstFlipGameTouchListener = nullptr;
    TouchListener* _twoFlipGameTouchListener = nullptr;
    std::array<Image*, 2> _gameTrickButtonIconImages{};
    Text* _totalLevelScoreText = nullptr;
    Text* _levelCoinCollectedText = nullptr;
    CoinTotalText _coinTotal;  // draws the total into the text above
    Text* _slowMotionButtonText = nullptr;
    std::array<AssetRef<Sprite>, 2> _heartSprites{};
    std::array<Image*, 3> _heartIconImages{};
    Object* _jumpResultNotificationPanel = nullptr;
    Text* _jumpResultNotificationProgressText = nullptr;
    Text* _jumpResultNotificationScoreText = nullptr;
    Image* _jumpResultNotificationScoreBackground = nullptr;
};

}  // namespace salto
