/*
 * Carries touches out as events and display calls in to the widgets. Reflect binds the widgets and
 * names the operations; a touch runs an operation, which does nothing but raise its event, so the
 * page's look changes only when a subscriber or another caller uses the display methods. Those
 * write straight to the widgets and mostly skip one that is null. Showing a button and setting its
 * listener's active state are separate switches. Order matters for the second in-flight trick
 * button: UpdateJumpSettingsButtons leaves it hidden, so SetActiveGameTwoTrickButton(true) has to
 * come afterwards.
 */
#include "game/ui/GameplayPage.h"

#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "game/data/GameDatabase.h"

namespace salto {

SALTO_REGISTER_COMPONENT(GameplayPage);

void GameplayPage::Reflect(Reflector& r) {
    r.Required("_jumpButton", _jumpButton);
    r.Required("_menuButtonRectT", _menuButtonRectT);
    r.Required("_levelRestartButtonRectT", _levelRestartButtonRectT);
    r.Required("_jumpReplayButtonRectT", _jumpReplayButtonRectT);
    r.Required("_levelResultPanel", _levelResultPanel);
    r.Required("_jumpSettingsIcons", _jumpSettingsIcons);
    // The icons are the one list held in a vector, so the type does not fix their number and it is
    // checked here. The order counts as well, since the ICON_ constants index straight into the
    // list.
    r.Check(_jumpSettingsIcons.size() >= JUMP_SETTINGS_ICON_COUNT, "_jumpSettingsIcons",
            "needs 5 sprites: look back, look front, backflip, frontflip, no second trick");
    r.Required("_jumpSettingsButtons", _jumpSettingsButtons);
    r.Required("_jumpSettingsButtonIconImages", _jumpSettingsButtonIconImages);
    r.Required("_freeModeButtons", _freeModeButtons);
    r.Required("_lookDirectionButtonRectT", _lookDirectionButtonRectT);
    r.Required("_twoFlipTouchListener", _twoFlipTouchListener);
    r.Required("_firstFlipGameTouchListener", _firstFlipGameTouchListener);
    r.Required("_twoFlipGameTouchListener", _twoFlipGameTouchListener);
    r.Required("_gameTrickButtonIconImages", _gameTrickButtonIconImages);
    r.Required("_totalLevelScoreText", _totalLevelScoreText);
    r.Required("_levelCoinCollectedText", _levelCoinCollectedText);
    r.Required("_slowMotionButtonText", _slowMotionButtonText);
    r.Required("_heartSprites", _heartSprites);
    r.Required("_heartIconImages", _heartIconImages);
    r.Required("_jumpResultNotificationPanel", _jumpResultNotificationPanel);
    r.Required("_jumpResultNotificationProgressText", _jumpResultNotificationProgressText);
    r.Required("_jumpResultNotificationScoreText", _jumpResultNotificationScoreText);
    r.Required("_jumpResultNotificationScoreBackground", _jumpResultNotificationScoreBackground);

    // The prefab binds buttons to these strings, so renaming one means changing the prefab too.
    r.Operation("JumpButtonTouchDown", this, &GameplayPage::JumpButtonTouchDown);
    r.Operation("JumpButtonTouchUp", this, &GameplayPage::JumpButtonTouchUp);
    r.Operation("FirstFlipButtonTouchDown", this, &GameplayPage::FirstFlipButtonTouchDown);
    r.Operation("FirstFlipButtonTouchUp", this, &GameplayPage::FirstFlipButtonTouchUp);
    r.Operation("TwoFlipButtonTouchDown", this, &GameplayPage::TwoFlipButtonTouchDown);
    r.Operation("TwoFlipButtonTouchUp", this, &GameplayPage::TwoFlipButtonTouchUp);
    r.Operation("ChangeLookDirectionButtonTouchUp", this, &GameplayPage::ChangeLookDirectionButtonTouchUp);
    r.Operation("ChangeFlipTypeButtonTouchUp", this, &GameplayPage::ChangeFlipTypeButtonTouchUp);
    r.Operation("ChangeFirstTrickButtonTouchUp", this, &GameplayPage::ChangeFirstTrickButtonTouchUp);
    r.Operation("ChangeTwoTrickButtonTouchUp", this, &GameplayPage::ChangeTwoTrickButtonTouchUp);
    r.Operation("NextJumpButtonTouchUp", this, &GameplayPage::NextJumpButtonTouchUp);
    r.Operation("PrevJumpButtonTouchUp", this, &GameplayPage::PrevJumpButtonTouchUp);
    r.Operation("MenuButtonTouchDown", this, &GameplayPage::MenuButtonTouchDown);
    r.Operation("LevelRestartButtonTouchDown", this, &GameplayPage::LevelRestartButtonTouchDown);
    r.Operation("JumpReplayButtonTouchDown", this, &GameplayPage::JumpReplayButtonTouchDown);
    r.Operation("SlowMotionButtonTouchDown", this, &GameplayPage::SlowMotionButtonTouchDown);
}

// ---- button operations: an event without subscribers raises nothing ----

void GameplayPage::JumpButtonTouchDown() { JumpButtonDown.Raise(); }
// The jump button and both in-flight trick buttons raise an event for each end of a touch, so a
// subscriber can follow a hold from press to release.
void GameplayPage::JumpButtonTouchUp() { JumpButtonUp.Raise(); }
void GameplayPage::FirstFlipButtonTouchDown() { FirstFlipButtonDown.Raise(); }
void GameplayPage::FirstFlipButtonTouchUp() { FirstFlipButtonUp.Raise(); }
void GameplayPage::TwoFlipButtonTouchDown() { TwoFlipButtonDown.Raise(); }
void GameplayPage::TwoFlipButtonTouchUp() { TwoFlipButtonUp.Raise(); }
// The settings buttons and the next and previous jump buttons report only the release.
void GameplayPage::ChangeLookDirectionButtonTouchUp() { ChangeLookDirectionButtonUp.Raise(); }
void GameplayPage::ChangeFlipTypeButtonTouchUp() { ChangeFlipTypeButtonUp.Raise(); }
void GameplayPage::ChangeFirstTrickButtonTouchUp() { ChangeFirstTrickButtonUp.Raise(); }
void GameplayPage::ChangeTwoTrickButtonTouchUp() { ChangeTwoTrickButtonUp.Raise(); }
void GameplayPage::NextJumpButtonTouchUp() { NextJumpButtonUp.Raise(); }
void GameplayPage::PrevJumpButtonTouchUp() { PrevJumpButtonUp.Raise(); }
// Menu, restart, replay and slow motion report the press instead, so they act before the finger
// lifts.
void GameplayPage::MenuButtonTouchDown() { OnMenuButtonTouchDown.Raise(); }
void GameplayPage::LevelRestartButtonTouchDown() { OnLevelRestartButtonTouchDown.Raise(); }
void GameplayPage::JumpReplayButtonTouchDown() { JumpReplayButtonDown.Raise(); }
void GameplayPage::SlowMotionButtonTouchDown() { SlowMotionButtonDown.Raise(); }

// ---- visibility ----

namespace {
// Two overloads, because the page holds some widgets as objects and others as components; a
// component is shown or hidden through the object it belongs to.
void SetShown(Object* o, bool shown) {
    if (o) o->SetActive(shown);
}
void SetShown(Component* c, bool shown) {
    if (c) c->gameObject()->SetActive(shown);
}
}  // namespace

void GameplayPage::SetActiveJumpButton(bool targetState) { SetShown(_jumpButton, targetState); }

void GameplayPage::SetActiveJumpSettingButtonsPanel(bool targetState) {
    for (Object* b : _jumpSettingsButtons) SetShown(b, targetState);
}

void GameplayPage::SetActiveFreeModeButtonsPanel(bool targetState) {
    for (Object* b : _freeModeButtons) SetShown(b, targetState);
}

// Changes visibility only. The replay button stays at whichever x UpdateGeneralPage last gave it.
void GameplayPage::SetActiveGeneralPanel(bool active) {
    SetShown(_menuButtonRectT, active);
    SetShown(_levelRestartButtonRectT, active);
    SetShown(_jumpReplayButtonRectT, active);
}

// Shows or hides the button's object. Whether the listener is active is set elsewhere: by
// PressFirstTrickButton and UnpressFirstTrickButton for the first trick, by
// UpdateJumpSettingsButtons for the second.
void GameplayPage::SetActiveGameFirstTrickButton(bool targetState) { SetShown(_firstFlipGameTouchListener, targetState); }
void GameplayPage::SetActiveGameTwoTrickButton(bool targetState) { SetShown(_twoFlipGameTouchListener, targetState); }
// The order is fixed: score panel, menu, restart, replay, then the three freedom-mode buttons. An
// entry is null when its widget is, so callers have to check each one.
std::array<RectTransform*, GameplayPage::TOP_ROW_SIZE> GameplayPage::topRow() const {
    auto rectOf = [](Object* o) { return o ? o->GetComponent<RectTransform>() : nullptr; };
    return {rectOf(_levelResultPanel),   rectOf(_menuButtonRectT),    _levelRestartButtonRectT, _jumpReplayButtonRectT,
            rectOf(_freeModeButtons[0]), rectOf(_freeModeButtons[1]), rectOf(_freeModeButtons[2])};
}

void GameplayPage::SetActiveLevelResultPanel(bool targetState) { SetShown(_levelResultPanel, targetState); }
void GameplayPage::HideJumpResultNotification() { SetShown(_jumpResultNotificationPanel, false); }

// Sets the visibility of both buttons, then the positions. The replay button is placed even while
// hidden, so it is already right when shown later: x 497.1167 beside a visible restart button,
// 325.117 without one. The menu button is left alone.
void GameplayPage::UpdateGeneralPage(bool restartLevelButton, bool replayJumpButton) {
    SetShown(_levelRestartButtonRectT, restartLevelButton);
    SetShown(_jumpReplayButtonRectT, replayJumpButton);
    // Both buttons keep their anchored y.
    if (restartLevelButton) {
        if (_levelRestartButtonRectT) {
            Vector2 p = _levelRestartButtonRectT->anchoredPosition();
            _levelRestartButtonRectT->SetAnchoredPosition({RESTART_BUTTON_X, p.y});
        }
        if (_jumpReplayButtonRectT) {
            Vector2 p = _jumpReplayButtonRectT->anchoredPosition();
            _jumpReplayButtonRectT->SetAnchoredPosition({REPLAY_BUTTON_X, p.y});
        }
    } else if (_jumpReplayButtonRectT) {
        Vector2 p = _jumpReplayButtonRectT->anchoredPosition();
        _jumpReplayButtonRectT->SetAnchoredPosition({RESTART_BUTTON_X, p.y});
    }
}

// ---- content ----

AssetRef<Sprite> GameplayPage::TrickIcon(int trickNumber) const {
    const auto& tricks = GameDatabase::tricks();
    // Numbers start at 1: with 10 tricks, 1 reads index 0 and 10 reads index 9, while 0 and 11
    // fall through to the no-trick icon. So does a trick whose data is null.
    if (trickNumber >= 1 && trickNumber <= static_cast<int>(tricks.size())) {
        const TrickDataset& t = tricks[static_cast<std::size_t>(trickNumber - 1)];
        if (t.data) return t.data->icon();
    }
    // The result is null when the icon list is too short to hold the no-trick slot.
    return _jumpSettingsIcons.size() > ICON_NO_TRICK ? _jumpSettingsIcons[ICON_NO_TRICK] : nullptr;
}

// The object ends up inactive even if it was showing before, so the caller has to show it again
// when it is wanted.
void GameplayPage::SetHiddenWidgetState(TouchListener* widget, bool activeState) {
    if (!widget) return;
    Object* o = widget->gameObject();
    o->SetActive(true);
    widget->SetActiveState(activeState);
    o->SetActive(false);
}

// Redraws the whole jump setup at once. The icon images go by position: 0 look direction, 1 flip
// type, 2 first trick, 3 second trick.
void GameplayPage::UpdateJumpSettingsButtons(LookDirection lookDirection, FlipType flipType, int firstTrickNumber,
                                             int twoTrickNumber, bool isHandstand) {
    // Gives null for a slot beyond the loaded icons instead of reading past the end of the list.
    auto icon = [this](int slot) -> AssetRef<Sprite> {
        return _jumpSettingsIcons.size() > static_cast<std::size_t>(slot) ? _jumpSettingsIcons[static_cast<std::size_t>(slot)]
                                                                          : nullptr;
    };
    auto setSprite = [](Image* image, AssetRef<Sprite> sprite) {
        if (image) image->SetSprite(std::move(sprite));
    };

    // A handstand start shows the look-direction button upside down.
    if (_lookDirectionButtonRectT)
        _lookDirectionButtonRectT->transform()->SetLocalEulerAngles({0.0f, 0.0f, isHandstand ? 180.0f : 0.0f});
    setSprite(_jumpSettingsButtonIconImages[0], icon(lookDirection == LookDirection::Back ? ICON_LOOK_BACK : ICON_LOOK_FRONT));
    setSprite(_jumpSettingsButtonIconImages[1], icon(flipType == FlipType::Backflip ? ICON_BACKFLIP : ICON_FRONTFLIP));

    // One lookup feeds both the settings button and the in-flight button, so the two show the same
    // trick.
    AssetRef<Sprite> first = TrickIcon(firstTrickNumber);
    setSprite(_jumpSettingsButtonIconImages[2], first);
    setSprite(_gameTrickButtonIconImages[0], first);

    // With 0 there is no second trick: both second-trick listeners become inactive and both images
    // take the no-trick icon.
    const bool hasSecond = twoTrickNumber >= 1;
    AssetRef<Sprite> second = hasSecond ? TrickIcon(twoTrickNumber) : icon(ICON_NO_TRICK);
    if (_twoFlipTouchListener) _twoFlipTouchListener->SetActiveState(hasSecond);
    setSprite(_jumpSettingsButtonIconImages[3], second);
    // The in-flight button is hidden before a jump; it must keep its state through its first showing.
    SetHiddenWidgetState(_twoFlipGameTouchListener, hasSecond);
    setSprite(_gameTrickButtonIconImages[1], second);
}

void GameplayPage::UpdateTotalScoreInfo(int score) {
    if (_totalLevelScoreText) _totalLevelScoreText->SetText(std::to_string(score));
}

// Reads the balance at the moment of the call, so it has to be called again after the coin count
// changes.
void GameplayPage::UpdateCoinCollectedInfo() {
    _coinTotal.Show(_levelCoinCollectedText, GameDatabase::coinCount());
}

void GameplayPage::UpdateHeartCountInfo(int heartCount) {
    // Hearts are lost from the left: image 2 is the last one to go.
    for (int i = 0; i < 3; ++i) {
        // With heartCount 2, images 2 and 1 get sprite 0 and image 0 gets sprite 1. A count of 3
        // or more fills all three; 0 or less empties them all.
        Image* image = _heartIconImages[static_cast<std::size_t>(2 - i)];
        if (image) image->SetSprite(_heartSprites[i < heartCount ? 0 : 1]);
    }
}

// Score and hearts go back to their starting values, 0 and 3. The coin text is redrawn from the
// current balance, not set to zero.
void GameplayPage::ClearStatusBar() {
    UpdateTotalScoreInfo(0);
    UpdateHeartCountInfo(3);
    UpdateCoinCollectedInfo();
}

// A score of 120 is shown as "+ 120". No timer is started here; HideJumpResultNotification takes
// the panel down again.
void GameplayPage::ShowJumpResultNotification(const std::string& jumpProgressInfo, int score, int /*flipCount*/) {
    SetShown(_jumpResultNotificationPanel, true);
    if (_jumpResultNotificationProgressText) _jumpResultNotificationProgressText->SetText(jumpProgressInfo);
    if (_jumpResultNotificationScoreText) _jumpResultNotificationScoreText->SetText("+ " + std::to_string(score));
}

// Showing the notification does not touch this colour, so the last one set stays until the next
// call.
void GameplayPage::SetJumpResultNotificationPanelColor(const Color& newBackgroundColor) {
    if (_jumpResultNotificationScoreBackground) _jumpResultNotificationScoreBackground->SetColor(newBackgroundColor);
}

void GameplayPage::SetSlowMotionButtonText(const std::string& newText) {
    if (_slowMotionButtonText) _slowMotionButtonText->SetText(newText);
}

// ---- first in-flight trick button ----

void GameplayPage::PressFirstTrickButton() {
    // A press is expressed by making the listener inactive; UnpressFirstTrickButton makes it
    // active again.
    if (_firstFlipGameTouchListener) _firstFlipGameTouchListener->SetActiveState(false);
}

void GameplayPage::UnpressFirstTrickButton() {
    if (_firstFlipGameTouchListener) _firstFlipGameTouchListener->SetActiveState(true);
}

// The active state and the pressed state are read from the listener separately. Both getters
// return false when there is no listener, so false does not prove that the button exists.
bool GameplayPage::GetFirstTrickButtonActiveState() const {
    return _firstFlipGameTouchListener && _firstFlipGameTouchListener->GetActiveState();
}

bool GameplayPage::GetFirstTrickButtonPressState() const {
    return _firstFlipGameTouchListener && _firstFlipGameTouchListener->GetPressedState();
}

}  // namespace salto
