#pragma once
// The settings page's language list: one button per language row of the word table, the language
// in use in the selected colour. Choosing one changes the interface language at once; the store's
// language event redraws every open page while the panel is still up.
#include <array>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Math.h"

namespace salto {

class Image;
class RectTransform;
class Text;

class LanguageSelectionPanel : public Component {
public:
    static constexpr int WORD_LANGUAGE = 1;
    static constexpr int WORD_BACK = 35;
    struct CloseButtonLayout {
        float width;
        float textX;
        float iconX;
    };
    // By language row: the word for "back" differs in length.
    static constexpr std::array<CloseButtonLayout, 7> CLOSE_BUTTON_BY_LANGUAGE{{{236.5f, 19.79991f, -57.60005f},
                                                                                {236.5f, 20.3f, -71.89991f},
                                                                                {236.5f, 22.0f, -78.50002f},
                                                                                {236.5f, 21.6f, -77.19999f},
                                                                                {264.13f, 21.7f, -89.09988f},
                                                                                {236.5f, 20.5f, -77.70003f},
                                                                                {236.5f, 21.8f, -79.90001f}}};

    void Reflect(Reflector& r) override;
    void OnEnable() override;

    void RedrawPanel();
    // Button operations.
    void ChangeGameLanguage(int newLanguageIndex);
    void ClosePanel();

private:
    Text* _panelTitleText = nullptr;
    Color _languageButtonColorSelected{0, 0, 0, 1};
    Color _languageButtonColorDeselected{0, 0, 0, 1};
    std::vector<Image*> _languageButtonImages;
    Text* _closePanelButtonText = nullptr;
    RectTransform* _closePanelButtonRectT = nullptr;
    RectTransform* _closePanelButtonTextRectT = nullptr;
    RectTransform* _closePanelButtonIconRectT = nullptr;
};

}  // namespace salto
