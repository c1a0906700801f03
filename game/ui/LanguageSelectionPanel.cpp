/*
 * Draws the language list and its back button from the language index held in GameDatabase.
 * Enabling the panel and picking a language both lead to RedrawPanel, which reads the index
 * afresh, so the panel keeps no copy that could go stale. The widgets and the two button
 * operations are bound by name in Reflect.
 */
#include "game/ui/LanguageSelectionPanel.h"

#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/data/GameDatabase.h"
#include "game/data/Localization.h"

namespace salto {

SALTO_REGISTER_COMPONENT(LanguageSelectionPanel);

void LanguageSelectionPanel::Reflect(Reflector& r) {
    r.Required("_panelTitleText", _panelTitleText);
    r.Field("_languageButtonColorSelected", _languageButtonColorSelected);
    r.Field("_languageButtonColorDeselected", _languageButtonColorDeselected);
    r.Required("_languageButtonImages", _languageButtonImages);
    r.Required("_closePanelButtonText", _closePanelButtonText);
    r.Required("_closePanelButtonRectT", _closePanelButtonRectT);
    r.Required("_closePanelButtonTextRectT", _closePanelButtonTextRectT);
    r.Required("_closePanelButtonIconRectT", _closePanelButtonIconRectT);
    r.Operation("ChangeGameLanguage", this, &LanguageSelectionPanel::ChangeGameLanguage);
    r.Operation("ClosePanel", this, &LanguageSelectionPanel::ClosePanel);
}

void LanguageSelectionPanel::OnEnable() { RedrawPanel(); }

void LanguageSelectionPanel::RedrawPanel() {
    const int language = GameDatabase::currentLanguageIndex();
    _panelTitleText->SetText(std::string(Localization::GetWord(language, WORD_LANGUAGE)));
    // Buttons are matched to languages by position, so their order must follow the language index.
    // An index with no button leaves them all in the deselected colour.
    for (std::size_t i = 0; i < _languageButtonImages.size(); ++i)
        _languageButtonImages[i]->SetColor(static_cast<int>(i) == language ? _languageButtonColorSelected
                                                                          : _languageButtonColorDeselected);
    _closePanelButtonText->SetText(std::string(Localization::GetWord(language, WORD_BACK)));
    // With an index outside the table the texts and colours are already drawn, and the back button
    // keeps its earlier layout.
    if (language < 0 || language >= static_cast<int>(CLOSE_BUTTON_BY_LANGUAGE.size())) return;
    const CloseButtonLayout& l = CLOSE_BUTTON_BY_LANGUAGE[static_cast<std::size_t>(language)];
    // Only widths and x positions come from the table; each y is read back and kept. Row 4, for
    // example, gives width 264.13, text x 21.7 and icon x -89.09988.
    _closePanelButtonRectT->SetSizeDelta({l.width, _closePanelButtonRectT->sizeDelta().y});
    _closePanelButtonTextRectT->SetAnchoredPosition({l.textX, _closePanelButtonTextRectT->anchoredPosition().y});
    _closePanelButtonIconRectT->SetAnchoredPosition({l.iconX, _closePanelButtonIconRectT->anchoredPosition().y});
}

void LanguageSelectionPanel::ChangeGameLanguage(int newLanguageIndex) {
    // Stored first, because RedrawPanel reads the index back from the store.
    GameDatabase::SetLanguageIndex(newLanguageIndex);
    RedrawPanel();
}

void LanguageSelectionPanel::ClosePanel() { gameObject()->SetActive(false); }

}  // namespace salto
