/*
 * Fills a page of cloth cells from GameDatabase and turns touches on cells and arrows into changes
 * of the stored choices or of the page index. The cell handlers share one path: check the index,
 * write through GameDatabase, play a clip, redraw the page from the stored state and dress the
 * character. No handler patches a single cell, so Redraw alone decides how a cell looks. Reload
 * has to come before the first touch, because the cloth count and the last page index are set only
 * there.
 */
#include "game/ui/ClothesPage.h"

#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundSourceController.h"
#include "game/character/CharacterStyleManager.h"
#include "game/data/GameDatabase.h"
#include "game/data/Localization.h"
#include "game/ui/TouchListener.h"

namespace salto {

SALTO_REGISTER_COMPONENT(ClothView);
SALTO_REGISTER_COMPONENT(ClothesPage);

void ClothView::Reflect(Reflector& r) {
    r.Required("touchListener", touchListener);
    r.Required("cellRectT", cellRectT);
    r.Required("backgroundImage", backgroundImage);
    r.Required("clothIconImage", clothIconImage);
    r.Required("clothPricePanel", clothPricePanel);
    r.Required("clothPriceText", clothPriceText);
}

void ClothesPage::Reflect(Reflector& r) {
    r.Required("_uiSoundSourceController", _uiSoundSourceController);
    // Optional: the character lives outside the menu's prefab; unset, the page dresses the first
    // character of the running scenes.
    r.Field("_characterStyleManager", _characterStyleManager);
    r.Required("_clothesPanelTitleText", _clothesPanelTitleText);
    r.Required("_skinPanelTitleText", _skinPanelTitleText);
    r.Required("_hairPanelTitleText", _hairPanelTitleText);
    r.Required("_clothPageNumberText", _clothPageNumberText);
    r.Required("_clothViews", _clothViews);
    // pageSize() is the number of these cells and Reload divides by it, so an empty list would
    // mean a division by zero.
    r.Check(!_clothViews.empty(), "_clothViews", "a cloth page needs at least one cell");
    r.Required("_selectedCellBorderRectT", _selectedCellBorderRectT);
    r.Field("_selectedCellBackgroundColor", _selectedCellBackgroundColor);
    r.Field("_availableCellBackgroundColor", _availableCellBackgroundColor);
    r.Field("_notAvailableCellBackgroundColor", _notAvailableCellBackgroundColor);
    r.Required("_navigationButtons", _navigationButtons);
    r.Required("_skinSelectedCellBorderRectT", _skinSelectedCellBorderRectT);
    r.Required("_skinCellRectT", _skinCellRectT);
    r.Required("_hairSelectedCellBorderRectT", _hairSelectedCellBorderRectT);
    r.Required("_hairCellRectT", _hairCellRectT);
    r.Operation("NavigationButtonDown", this, &ClothesPage::NavigationButtonDown);
    r.Operation("ClothCellTouchUp", this, &ClothesPage::ClothCellTouchUp);
    r.Operation("SkinCellTouchDown", this, &ClothesPage::SkinCellTouchDown);
    r.Operation("HairCellTouchDown", this, &ClothesPage::HairCellTouchDown);
}

void ClothesPage::Reload() {
    const int size = pageSize();
    _clothCount = static_cast<int>(GameDatabase::clothes().size());
    // The last page index, counted from zero: the page count rounded up, less one. With 6 cells,
    // 13 clothes give (13 + 5) / 6 - 1 = 2 and 12 give 17 / 6 - 1 = 1. Without the separate first
    // case an empty list would give -1.
    _maxClothPageNumber = _clothCount <= size ? 0 : (_clothCount + size - 1) / size - 1;
    // Opens on the page that holds the worn cloth: with 6 cells, cloth 8 is on page 1.
    _currentClothPageNumber = GameDatabase::currentClothIndex() / size;
    const int language = GameDatabase::currentLanguageIndex();
    _clothesPanelTitleText->SetText(std::string(Localization::GetWord(language, WORD_CLOTHES)));
    _skinPanelTitleText->SetText(std::string(Localization::GetWord(language, WORD_SKIN_COLOR)));
    _hairPanelTitleText->SetText(std::string(Localization::GetWord(language, WORD_HAIR_COLOR)));
    Redraw();
}

// Keeps the index between 0 and _maxClothPageNumber. Redraw hides the arrow at either end, and a
// call that comes there anyway changes nothing.
void ClothesPage::NavigationButtonDown(bool next) {
    if (next) {
        if (_currentClothPageNumber >= _maxClothPageNumber) return;
        ++_currentClothPageNumber;
    } else {
        if (_currentClothPageNumber <= 0) return;
        --_currentClothPageNumber;
    }
    Redraw();
}

void ClothesPage::ClothCellTouchUp(int cellIndex) {
    // The cell's place in the whole list: cell 2 on page 1, with 6 cells to a page, is cloth 8.
    // The next check drops a cell that lies past the last cloth.
    const int k = cellIndex + _currentClothPageNumber * pageSize();
    const auto& clothes = GameDatabase::clothes();
    if (k < 0 || k >= static_cast<int>(clothes.size())) return;
    const ClothDataset& cloth = clothes[static_cast<std::size_t>(k)];
    bool bought = false;
    {
        Preferences::Batch purchase;  // the coins, the cloth and wearing it, together
        if (!cloth.unlocked) {
            const int price = cloth.data->coinPrice();
            // Redraw turns off the touch listener of a cloth the coins cannot pay for, and the
            // price is tested again here before anything is written. On a refusal nothing stored
            // changes, and the character is dressed from the choices as they stand.
            if (GameDatabase::coinCount() < price) {
                DressUpCharacter();
                return;
            }
            GameDatabase::SubtractCoins(price);
            GameDatabase::UnlockCloth(k);
            bought = true;
        }
        GameDatabase::ChangeCurrentClothIndex(k);
    }
    // `bought` was noted at the unlocking, since afterwards the cloth no longer tells a purchase
    // from a cloth owned before. Sound, redraw and dressing come after the block, outside the
    // batch.
    _uiSoundSourceController->PlayAudioClip(bought ? CLIP_PURCHASE : CLIP_SELECT);
    Redraw();
    DressUpCharacter();
}

void ClothesPage::SkinCellTouchDown(int cellIndex) {
    // A touch on the colour already chosen ends here, with no clip and no redraw. Any other index
    // must belong to a cell of the page, because Redraw places the frame by it.
    if (cellIndex == GameDatabase::currentSkinColorIndex()) return;
    if (cellIndex < 0 || cellIndex >= static_cast<int>(_skinCellRectT.size())) return;
    GameDatabase::ChangeCurrentSkinColorIndex(cellIndex);
    _uiSoundSourceController->PlayAudioClip(CLIP_SELECT);
    Redraw();
    DressUpCharacter();
}

// Takes the same steps as the skin cells, but checks against the hair cells, whose number may
// differ.
void ClothesPage::HairCellTouchDown(int cellIndex) {
    if (cellIndex == GameDatabase::currentHairColorIndex()) return;
    if (cellIndex < 0 || cellIndex >= static_cast<int>(_hairCellRectT.size())) return;
    GameDatabase::ChangeCurrentHairColorIndex(cellIndex);
    _uiSoundSourceController->PlayAudioClip(CLIP_SELECT);
    Redraw();
    DressUpCharacter();
}

// Keeps the character once it is found. While there is none, the choices are still stored and the
// next call searches again.
void ClothesPage::DressUpCharacter() {
    if (!_characterStyleManager) _characterStyleManager = runtime().FindComponent<CharacterStyleManager>();
    if (_characterStyleManager) _characterStyleManager->DressUpCharacter();
}

// Cells are reused from page to page, so each of the three branches in the loop sets background,
// price panel and listener, leaving nothing behind from the cloth shown before.
void ClothesPage::Redraw() {
    // The colour frames: a stored index without a cell (fewer colours than before) moves no frame.
    const auto placeFrame = [](RectTransform* frame, const std::vector<RectTransform*>& cells, int index) {
        if (index >= 0 && index < static_cast<int>(cells.size()))
            frame->SetAnchoredPosition(cells[static_cast<std::size_t>(index)]->anchoredPosition());
    };
    placeFrame(_skinSelectedCellBorderRectT, _skinCellRectT, GameDatabase::currentSkinColorIndex());
    placeFrame(_hairSelectedCellBorderRectT, _hairCellRectT, GameDatabase::currentHairColorIndex());

    // Counted from one for the player: index 0 with a last index of 2 reads "1/3".
    _clothPageNumberText->SetText(std::to_string(_currentClothPageNumber + 1) + "/" +
                                  std::to_string(_maxClothPageNumber + 1));
    // Hidden first and shown again only when the loop meets the worn cloth, so a page without that
    // cloth shows no border.
    _selectedCellBorderRectT->gameObject()->SetActive(false);
    _navigationButtons[BUTTON_PREVIOUS]->SetActive(_currentClothPageNumber > 0);
    _navigationButtons[BUTTON_NEXT]->SetActive(_currentClothPageNumber < _maxClothPageNumber);

    const auto& clothes = GameDatabase::clothes();
    const int coins = GameDatabase::coinCount();
    const int worn = GameDatabase::currentClothIndex();
    const int first = _currentClothPageNumber * pageSize();
    for (std::size_t i = 0; i < _clothViews.size(); ++i) {
        ClothView* view = _clothViews[i];
        const int k = first + static_cast<int>(i);
        // Hides the cells left over on the last page: with 13 clothes and 6 cells, page 2 fills
        // cell 0 and hides the other five.
        if (k >= _clothCount) {
            view->gameObject()->SetActive(false);
            continue;
        }
        view->gameObject()->SetActive(true);
        const ClothDataset& cloth = clothes[static_cast<std::size_t>(k)];
        view->clothIconImage->SetSprite(cloth.data->shopIcon());
        if (k == worn) {
            // The worn cloth needs no touch, so its listener is off until another one is worn.
            view->touchListener->SetActiveState(false);
            view->backgroundImage->SetColor(_selectedCellBackgroundColor);
            view->clothPricePanel->SetActive(false);
            _selectedCellBorderRectT->gameObject()->SetActive(true);
            _selectedCellBorderRectT->SetAnchoredPosition(view->cellRectT->anchoredPosition());
        } else if (cloth.unlocked) {
            view->backgroundImage->SetColor(_availableCellBackgroundColor);
            view->clothPricePanel->SetActive(false);
            view->touchListener->SetActiveState(true);
        } else {
            const int price = cloth.data->coinPrice();
            view->backgroundImage->SetColor(_notAvailableCellBackgroundColor);
            view->clothPricePanel->SetActive(true);
            view->clothPriceText->SetText(std::to_string(price));
            // Coins equal to the price are enough, in step with the test in ClothCellTouchUp.
            view->touchListener->SetActiveState(coins >= price);
        }
    }
}

}  // namespace salto
