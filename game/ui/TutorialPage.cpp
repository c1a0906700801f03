/*
 * Passes calls from outside on to the overlay's authored parts, and the skip press back out as an
 * event. The instruction text is the one thing looked up here, from the word table by the current
 * language.
 */
#include "game/ui/TutorialPage.h"

#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/GameDatabase.h"
#include "game/data/Localization.h"

namespace salto {

SALTO_REGISTER_COMPONENT(TutorialPage);

void TutorialPage::Reflect(Reflector& r) {
    r.Required("_tutorialProgressPanel", _tutorialProgressPanel);
    r.Required("_tutorialProgressBar", _tutorialProgressBar);
    r.Required("_tutorialProgressText", _tutorialProgressText);
    r.Required("_skipTutorialButton", _skipTutorialButton);
    r.Operation("SkipTutorialButtonTouchDown", this, &TutorialPage::SkipTutorialButtonTouchDown);
}

void TutorialPage::Reload() {
    _tutorialProgressText->SetText(
        std::string(Localization::GetWord(GameDatabase::currentLanguageIndex(), WORD_TOUCH_AND_HOLD)));
}

void TutorialPage::ShowProgressPanel() {
    // The text is set before the panel appears, so a language change made while it was hidden
    // already shows.
    Reload();
    _tutorialProgressPanel->SetActive(true);
}

void TutorialPage::HideProgressPanel() { _tutorialProgressPanel->SetActive(false); }

void TutorialPage::SetProgressAmount(float amount) { _tutorialProgressBar->SetFillAmount(amount); }

void TutorialPage::SetActiveSkipTutorialButton(bool targetState) { _skipTutorialButton->SetActive(targetState); }

// Only raises the event; hiding the button or the panel is left to the subscribers.
void TutorialPage::SkipTutorialButtonTouchDown() { SkipTutorialButtonDown.Raise(); }

}  // namespace salto
