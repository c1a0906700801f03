/*
 * Draws the two mode buttons in one pass. Redraw sets both words, gives the chosen mode's button
 * the active colours and the other the inactive one, then places the pair from a table row. One
 * language index, read from GameDatabase at the start, picks both the words and the row, so they
 * match within a call. The panel does not remember mode or language, so a change to either shows
 * only after another Redraw. Reflect has to bind the widgets first, because Redraw uses them
 * without a null check.
 */
#include "game/ui/GameModeSelectionPanel.h"

#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/data/GameDatabase.h"
#include "game/data/Localization.h"

namespace salto {

SALTO_REGISTER_COMPONENT(GameModeSelectionPanel);

void GameModeSelectionPanel::Reflect(Reflector& r) {
    r.Required("_standardModeButtonText", _standardModeButtonText);
    r.Required("_freedomModeButtonText", _freedomModeButtonText);
    r.Required("_standardModeButtonRectT", _standardModeButtonRectT);
    r.Required("_freedomModeButtonRectT", _freedomModeButtonRectT);
    r.Required("_standardModeButtonGradient", _standardModeButtonGradient);
    r.Required("_standardModeButtonImage", _standardModeButtonImage);
    r.Required("_freedomModeButtonGradient", _freedomModeButtonGradient);
    r.Required("_freedomModeButtonImage", _freedomModeButtonImage);
    r.Field("_activeModeButtonColorGradient", _activeModeButtonColorGradient);
    r.Field("_activeModeButtonColor", _activeModeButtonColor);
    r.Field("_inactiveModeButtonColor", _inactiveModeButtonColor);
}

void GameModeSelectionPanel::Redraw(int modeIndex) {
    const int language = GameDatabase::currentLanguageIndex();
    _standardModeButtonText->SetText(std::string(Localization::GetWord(language, WORD_CLASSIC)));
    _freedomModeButtonText->SetText(std::string(Localization::GetWord(language, WORD_FREEDOM)));

    // Alpha 0 makes the unchosen button's gradient invisible while its object stays active, so
    // only the plain image shows.
    const Color transparent{0, 0, 0, 0};
    if (modeIndex == MODE_CLASSIC) {
        _standardModeButtonGradient->SetColor(_activeModeButtonColorGradient);
        _standardModeButtonImage->SetColor(_activeModeButtonColor);
        _freedomModeButtonGradient->SetColor(transparent);
        _freedomModeButtonImage->SetColor(_inactiveModeButtonColor);
    } else if (modeIndex == MODE_FREEDOM) {
        _freedomModeButtonGradient->SetColor(_activeModeButtonColorGradient);
        _freedomModeButtonImage->SetColor(_activeModeButtonColor);
        _standardModeButtonGradient->SetColor(transparent);
        _standardModeButtonImage->SetColor(_inactiveModeButtonColor);
    }

    // Words and colours are already set at this point; a language without a row keeps the buttons'
    // previous positions and widths.
    if (language < 0 || language >= static_cast<int>(GEOMETRY_BY_LANGUAGE.size())) return;
    const ButtonGeometry g = GEOMETRY_BY_LANGUAGE[static_cast<std::size_t>(language)];
    auto place = [&](RectTransform* rt, float x) {
        rt->SetAnchoredPosition({x, rt->anchoredPosition().y});
        rt->SetSizeDelta({g.width, rt->sizeDelta().y});
    };
    // Row 0 puts the classic button at x -122.6222 and the freedom button at 122.6222, both 456.84
    // wide. Row 1 is about 60.78 wider and sits about 30.38 further out: across the table x grows
    // by half of the extra width.
    place(_standardModeButtonRectT, -g.x);
    place(_freedomModeButtonRectT, g.x);
}

}  // namespace salto
