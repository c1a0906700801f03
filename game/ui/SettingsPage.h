#pragma once
// The menu's settings page: switches for sounds, music and high detail, the replay-tutorial button,
// the language button (with the name of the language in use) that opens the language panel, and the
// privacy-policy button. Every label comes from the word table and is redrawn when the language
// changes. The page holds no state: every redraw reads the settings and the store.
#include <array>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/ui/MenuPage.h"

namespace salto {

class Coordinator;
class LanguageSelectionPanel;
class RectTransform;
class SettingsTriggerButton;
class Text;

class SettingsPage : public MenuPage {
public:
    static constexpr int WORD_LANGUAGE_NAME = 0;
    static constexpr int WORD_LANGUAGE = 1;
    static constexpr int WORD_SOUNDS = 2;
    static constexpr int WORD_MUSIC = 3;
    static constexpr int WORD_HIGH_DETAIL = 4;
    static constexpr int WORD_REPLAY_TUTORIAL = 5;
    static constexpr int WORD_PRIVACY_POLICY = 6;
    static constexpr float PRIVACY_POLICY_BUTTON_Y = -725.0967f;
    static constexpr float SCROLL_CONTENT_HEIGHT = 806.9036f;
    struct ButtonWidths {
        float replayTutorial;
        float privacyPolicy;
    };
    // By language row: the buttons' words differ in length.
    static constexpr std::array<ButtonWidths, 7> BUTTON_WIDTHS_BY_LANGUAGE{{{417.1f, 394.2f},
                                                                            {526.1f, 761.42f},
                                                                            {423.33f, 347.5f},
                                                                            {421.9f, 335.3f},
                                                                            {475.0f, 277.1f},
                                                                            {440.0f, 424.6f},
                                                                            {566.4f, 549.0f}}};

    void Reflect(Reflector& r) override;
    void Awake() override;
    void OnDestroy() override;
    void Reload() override;
    void RedrawPage();

    // Button operations.
    void SoundsTriggerButtonDown();
    void MusicTriggerButtonDown();
    void HighDetailButtonDown();
    void ChangeLanguageButtonUp();
    void ReplayTutorialButtonUp();
    void PrivacyPolicyButtonDown();

private:
    Coordinator* coordinator();

    Coordinator* _gameCoordinator = nullptr;
    LanguageSelectionPanel* _languageSelectionPanel = nullptr;
    SettingsTriggerButton* _soundsTriggerButton = nullptr;
    SettingsTriggerButton* _musicTriggerButton = nullptr;
    SettingsTriggerButton* _highDetailTriggerButton = nullptr;
    Text* _headerSoundsText = nullptr;
    Text* _headerMusicText = nullptr;
    Text* _headerHighDetailText = nullptr;
    Text* _headerTutorialText = nullptr;
    Text* _headerLanguageText = nullptr;
    Text* _headerCurrentLanguageText = nullptr;
    Text* _headerPrivacyPolicyText = nullptr;
    RectTransform* _buttonReplayTutorialRectT = nullptr;
    RectTransform* _buttonPrivacyPolicyRectT = nullptr;
    RectTransform* _scrollViewContentRectT = nullptr;
    SubscriptionId _languageSubscription = 0;
};

}  // namespace salto
