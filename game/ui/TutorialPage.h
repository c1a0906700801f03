#pragma once
// The overlay over the gameplay page while the tutorial runs: a progress panel (the hold
// instruction above a bar that fills while the player holds long enough) and a skip button. It
// keeps no state; the level coordinator's tutorial flow shows and hides its parts and feeds the bar.
#include "engine/assets/Reflect.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace salto {

class Image;
class Text;

class TutorialPage : public Component {
public:
    // Word of the hold instruction in the word table.
    static constexpr int WORD_TOUCH_AND_HOLD = 21;

    Event<> SkipTutorialButtonDown;

    void Reflect(Reflector& r) override;

    // The instruction in the current language.
    void Reload();
    void ShowProgressPanel();
    void HideProgressPanel();
    // Fill of the bar, passed on unchanged (the bar itself shows 0 and below empty, 1 and above full).
    void SetProgressAmount(float amount);
    void SetActiveSkipTutorialButton(bool targetState);
    // Bound to the skip button's press.
    void SkipTutorialButtonTouchDown();

    // Read-only views for tests.
    Object* progressPanel() const { return _tutorialProgressPanel; }
    Image* progressBar() const { return _tutorialProgressBar; }
    Text* progressText() const { return _tutorialProgressText; }
    Object* skipTutorialButton() const { return _skipTutorialButton; }

private:
    Object* _tutorialProgressPanel = nullptr;
    Image* _tutorialProgressBar = nullptr;
    Text* _tutorialProgressText = nullptr;
    Object* _skipTutorialButton = nullptr;
};

}  // namespace salto
