/*
 * Turns presses on the settings page into changes of the stored settings and draws the result
 * back. The three switch handlers flip a value in SettingsManager and call RedrawPage, which reads
 * everything again, so the switches show what was stored rather than what was pressed. A language
 * change arrives through the event subscribed in Awake and takes the same redraw. Reload redraws
 * as well, then sets the two layout values that do not depend on the language.
 */
#include "game/ui/SettingsPage.h"

#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Browser.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/Configuration.h"
#include "game/data/GameDatabase.h"
#include "game/data/Localization.h"
#include "game/data/SettingsManager.h"
#include "game/flow/Coordinator.h"
#include "game/ui/LanguageSelectionPanel.h"
#include "game/ui/SettingsTriggerButton.h"

namespace salto {

SALTO_REGISTER_COMPONENT(SettingsPage);

void SettingsPage::Reflect(Reflector& r) {
    // The coordinator lives in the start scene, outside the menu's prefab; found at first use when
    // the scene does not hand it over.
    r.Field("_gameCoordinator", _gameCoordinator);
    r.Required("_languageSelectionPanel", _languageSelectionPanel);
    r.Required("_soundsTriggerButton", _soundsTriggerButton);
    r.Required("_musicTriggerButton", _musicTriggerButton);
    r.Required("_highDetailTriggerButton", _highDetailTriggerButton);
    r.Required("_headerSoundsText", _headerSoundsText);
    r.Required("_headerMusicText", _headerMusicText);
    r.Required("_headerHighDetailText", _headerHighDetailText);
    r.Required("_headerTutorialText", _headerTutorialText);
    r.Required("_headerLanguageText", _headerLanguageText);
    r.Required("_headerCurrentLanguageText", _headerCurrentLanguageText);
    r.Required("_headerPrivacyPolicyText", _headerPrivacyPolicyText);
    r.Required("_buttonReplayTutorialRectT", _buttonReplayTutorialRectT);
    r.Required("_buttonPrivacyPolicyRectT", _buttonPrivacyPolicyRectT);
    r.Required("_scrollViewContentRectT", _scrollViewContentRectT);
    r.Operation("SoundsTriggerButtonDown", this, &SettingsPage::SoundsTriggerButtonDown);
    r.Operation("MusicTriggerButtonDown", this, &SettingsPage::MusicTriggerButtonDown);
    r.Operation("HighDetailButtonDown", this, &SettingsPage::HighDetailButtonDown);
    r.Operation("ChangeLanguageButtonUp", this, &SettingsPage::ChangeLanguageButtonUp);
    r.Operation("ReplayTutorialButtonUp", this, &SettingsPage::ReplayTutorialButtonUp);
    r.Operation("PrivacyPolicyButtonDown", this, &SettingsPage::PrivacyPolicyButtonDown);
}

void SettingsPage::Awake() {
    // The handler does not ask whether the page is active, so a hidden page also follows a
    // language change.
    _languageSubscription = GameDatabase::OnLanguageIndexChanged.Subscribe([this] { RedrawPage(); });
}

void SettingsPage::OnDestroy() {
    // The menu lives for the whole run in the game; tests and tools build and destroy it.
    if (_languageSubscription) GameDatabase::OnLanguageIndexChanged.Unsubscribe(_languageSubscription);
    // Zero stands for no subscription, so a repeated call does not unsubscribe the same id twice.
    _languageSubscription = 0;
}

// Searches once and keeps the pointer. A failed search leaves it null, so the next call searches
// again and callers have to handle null.
Coordinator* SettingsPage::coordinator() {
    if (!_gameCoordinator) _gameCoordinator = runtime().FindComponent<Coordinator>();
    return _gameCoordinator;
}

void SettingsPage::Reload() {
    RedrawPage();
    // Only y is forced; x is read back and written unchanged, which keeps the horizontal
    // placement. The next line does the same for the content's width.
    _buttonPrivacyPolicyRectT->SetAnchoredPosition({_buttonPrivacyPolicyRectT->anchoredPosition().x, PRIVACY_POLICY_BUTTON_Y});
    _scrollViewContentRectT->SetSizeDelta({_scrollViewContentRectT->sizeDelta().x, SCROLL_CONTENT_HEIGHT});
}

void SettingsPage::RedrawPage() {
    // The first two settings are stored as mutes while a switch shows "on", hence the negation:
    // muted sounds give SetState(false). High detail is stored as "on" already and goes through as
    // it is.
    _soundsTriggerButton->SetState(!SettingsManager::IsSoundsMute());
    _musicTriggerButton->SetState(!SettingsManager::IsMusicMute());
    _highDetailTriggerButton->SetState(SettingsManager::IsHighDetailOn());

    const int language = GameDatabase::currentLanguageIndex();
    auto word = [language](int number) { return std::string(Localization::GetWord(language, number)); };
    _headerSoundsText->SetText(word(WORD_SOUNDS));
    _headerMusicText->SetText(word(WORD_MUSIC));
    _headerHighDetailText->SetText(word(WORD_HIGH_DETAIL));
    _headerTutorialText->SetText(word(WORD_REPLAY_TUTORIAL));
    _headerLanguageText->SetText(word(WORD_LANGUAGE));
    _headerCurrentLanguageText->SetText(word(WORD_LANGUAGE_NAME));
    _headerPrivacyPolicyText->SetText(word(WORD_PRIVACY_POLICY));

    // The width table has seven rows, so only indexes 0 to 6 are looked up. For any other index
    // the labels above are already set and both buttons keep the widths they had.
    if (language < 0 || language >= static_cast<int>(BUTTON_WIDTHS_BY_LANGUAGE.size())) return;
    const ButtonWidths& w = BUTTON_WIDTHS_BY_LANGUAGE[static_cast<std::size_t>(language)];
    // Language 1, for example, makes this button 526.1 wide and the privacy button 761.42; the
    // heights are read back unchanged.
    _buttonReplayTutorialRectT->SetSizeDelta({w.replayTutorial, _buttonReplayTutorialRectT->sizeDelta().y});
    _buttonPrivacyPolicyRectT->SetSizeDelta({w.privacyPolicy, _buttonPrivacyPolicyRectT->sizeDelta().y});
}

void SettingsPage::SoundsTriggerButtonDown() {
    // The setting has to be written before the redraw, which reads it back; in the other order the
    // switch would show the old state.
    SettingsManager::SetSoundsMuteState(!SettingsManager::IsSoundsMute());
    RedrawPage();
}

void SettingsPage::MusicTriggerButtonDown() {
    SettingsManager::SetMusicMuteState(!SettingsManager::IsMusicMute());
    RedrawPage();
}

void SettingsPage::HighDetailButtonDown() {
    SettingsManager::SetHighDetailOnState(!SettingsManager::IsHighDetailOn());
    RedrawPage();
}

// Only opens the panel. The labels here change later, through the language event.
void SettingsPage::ChangeLanguageButtonUp() { _languageSelectionPanel->gameObject()->SetActive(true); }

void SettingsPage::ReplayTutorialButtonUp() {
    // When no coordinator is found, the press does nothing.
    if (Coordinator* c = coordinator()) c->LoadTutorialLevel();
}

void SettingsPage::PrivacyPolicyButtonDown() { Browser::OpenUrl(Configuration::PRIVACY_POLICY_URL); }

}  // namespace salto
