/*
 * Draws the two skill rows from the progress store and turns presses into changes of it. Each
 * press handler writes to GameDatabase, plays a clip and calls Redraw, which hands both skills'
 * figures to the shared RedrawRow. That method picks the buttons, paints the cells and records the
 * upgrade price that the purchase handlers later compare and charge, so a redraw has to come
 * before a purchase. Reload sets the names and icon positions first and then redraws.
 */
#include "game/ui/SkillPage.h"

#include <algorithm>
#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/platform/Preferences.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundSourceController.h"
#include "game/core/Configuration.h"
#include "game/data/GameDatabase.h"
#include "game/data/Localization.h"
#include "game/ui/MenuPageManager.h"
#include "game/ui/TouchListener.h"

namespace salto {

SALTO_REGISTER_COMPONENT(SkillPage);

void SkillPage::Reflect(Reflector& r) {
    r.Required("_uiSoundSourceController", _uiSoundSourceController);
    // Optional: the page finds the menu it sits in when the scene leaves it unset.
    r.Field("_menuPageManager", _menuPageManager);
    r.Required("_cellSprites", _cellSprites);
    r.Field("_currentFlipSpeedCellColor", _currentFlipSpeedCellColor);
    r.Field("_availableFlipSpeedCellColor", _availableFlipSpeedCellColor);
    r.Field("_lockedFlipSpeedCellColor", _lockedFlipSpeedCellColor);
    r.Field("_currentJumpPowerCellColor", _currentJumpPowerCellColor);
    r.Field("_availableJumpPowerCellColor", _availableJumpPowerCellColor);
    r.Field("_lockedJumpPowerCellColor", _lockedJumpPowerCellColor);
    r.Required("_minusFlipSpeedButton", _minusFlipSpeedButton);
    r.Required("_plusFlipSpeedButton", _plusFlipSpeedButton);
    r.Required("_upgradeFlipSpeedButton", _upgradeFlipSpeedButton);
    r.Required("_upgradeFlipSpeedButtonText", _upgradeFlipSpeedButtonText);
    r.Required("_minusJumpPowerButton", _minusJumpPowerButton);
    r.Required("_plusJumpPowerButton", _plusJumpPowerButton);
    r.Required("_upgradeJumpPowerButton", _upgradeJumpPowerButton);
    r.Required("_upgradeJumpPowerButtonText", _upgradeJumpPowerButtonText);
    r.Required("_flipSpeedImageCells", _flipSpeedImageCells);
    r.Required("_jumpPowerImageCells", _jumpPowerImageCells);
    // RedrawRow treats a cell's index as a level, so a shorter list would leave the top levels
    // without a cell and a longer one would show levels that cannot be bought.
    r.Check(_flipSpeedImageCells.size() == static_cast<std::size_t>(Configuration::MAX_SKILL_POINTS),
            "_flipSpeedImageCells", "one cell per skill level is needed");
    r.Check(_jumpPowerImageCells.size() == static_cast<std::size_t>(Configuration::MAX_SKILL_POINTS),
            "_jumpPowerImageCells", "one cell per skill level is needed");
    r.Required("_speedAttributeText", _speedAttributeText);
    r.Required("_powerAttributeText", _powerAttributeText);
    r.Required("_speedAttributeIconRectT", _speedAttributeIconRectT);
    r.Required("_powerAttributeIconRectT", _powerAttributeIconRectT);
    r.Operation("MinusFlipSpeedButtonUp", this, &SkillPage::MinusFlipSpeedButtonUp);
    r.Operation("MinusJumpPowerButtonUp", this, &SkillPage::MinusJumpPowerButtonUp);
    r.Operation("PlusFlipSpeedButtonUp", this, &SkillPage::PlusFlipSpeedButtonUp);
    r.Operation("PlusJumpPowerButtonUp", this, &SkillPage::PlusJumpPowerButtonUp);
    r.Operation("PurchaseUpgradeFlipSpeed", this, &SkillPage::PurchaseUpgradeFlipSpeed);
    r.Operation("PurchaseUpgradeJumpPower", this, &SkillPage::PurchaseUpgradeJumpPower);
}

void SkillPage::Awake() {
    // The pointer may still be null after this search, which is why the purchase handlers test it
    // before use.
    if (!_menuPageManager) _menuPageManager = gameObject()->GetComponentInParent<MenuPageManager>();
}

float SkillPage::IconXBefore(const Text& name, float tableX) {
    // The table was measured for another font: where our letters run wider, the icon steps further
    // out so it never covers the first letter.
    const float width = TextLayout::MeasureWidth(name);
    // The name is centred, so its left edge lies half its width left of zero, and the smaller x is
    // the one further out. With a table value of -85.1, a width of 100 gives -64 and the table
    // wins; a width of 200 gives -114, which replaces it.
    return std::min(tableX, -width * 0.5f - ICON_GAP_BEFORE_NAME);
}

void SkillPage::Reload() {
    const int language = GameDatabase::currentLanguageIndex();
    // The names are set before the icons are placed, because IconXBefore measures the text as it
    // now stands.
    _speedAttributeText->SetText(std::string(Localization::GetWord(language, WORD_SPIN)));
    _powerAttributeText->SetText(std::string(Localization::GetWord(language, WORD_JUMP_POWER)));
    // A language without a table row leaves the icons where they were; the names and rows are
    // still drawn.
    if (language >= 0 && language < static_cast<int>(ICON_X_BY_LANGUAGE.size())) {
        const auto& x = ICON_X_BY_LANGUAGE[static_cast<std::size_t>(language)];
        _speedAttributeIconRectT->SetAnchoredPosition(
            {IconXBefore(*_speedAttributeText, x[0]), _speedAttributeIconRectT->anchoredPosition().y});
        _powerAttributeIconRectT->SetAnchoredPosition(
            {IconXBefore(*_powerAttributeText, x[1]), _powerAttributeIconRectT->anchoredPosition().y});
    }
    Redraw();
}

void SkillPage::MinusFlipSpeedButtonUp() {
    // The page limits this step through its buttons: RedrawRow hides minus once the chosen level
    // is 0.
    GameDatabase::SetFlipSpeed(GameDatabase::skills().flipSpeed - 1);
    _uiSoundSourceController->PlayAudioClip(CLIP_SELECT);
    Redraw();
}

void SkillPage::MinusJumpPowerButtonUp() {
    GameDatabase::SetJumpPower(GameDatabase::skills().jumpPower - 1);
    _uiSoundSourceController->PlayAudioClip(CLIP_SELECT);
    Redraw();
}

void SkillPage::PlusFlipSpeedButtonUp() {
    // Moves only the chosen level and costs nothing. RedrawRow shows plus only while the chosen
    // level is below the bought one; at the bought level the upgrade button takes its place.
    GameDatabase::SetFlipSpeed(GameDatabase::skills().flipSpeed + 1);
    _uiSoundSourceController->PlayAudioClip(CLIP_SELECT);
    Redraw();
}

void SkillPage::PlusJumpPowerButtonUp() {
    GameDatabase::SetJumpPower(GameDatabase::skills().jumpPower + 1);
    _uiSoundSourceController->PlayAudioClip(CLIP_SELECT);
    Redraw();
}

void SkillPage::PurchaseUpgradeFlipSpeed() {
    // Compares with the price RedrawRow last wrote on the button, so the amount charged is the
    // amount shown.
    if (GameDatabase::coinCount() < _newFlipSpeedUpgradePrice) return;
    {
        // The inner braces end the batch as soon as both writes are made, before the navigation
        // bar, the sound and the redraw.
        Preferences::Batch purchase;  // the coins and the level bought, together
        GameDatabase::SubtractCoins(_newFlipSpeedUpgradePrice);
        GameDatabase::AddFlipSpeed();
    }
    if (_menuPageManager) _menuPageManager->UpdateNavBar();
    _uiSoundSourceController->PlayAudioClip(CLIP_PURCHASE);
    // Also works out the price of the following level, which the next purchase will use.
    Redraw();
}

void SkillPage::PurchaseUpgradeJumpPower() {
    if (GameDatabase::coinCount() < _newJumpPowerUpgradePrice) return;
    {
        // Both writes belong to this batch, as in the flip speed purchase, and it closes before
        // anything is drawn.
        Preferences::Batch purchase;
        GameDatabase::SubtractCoins(_newJumpPowerUpgradePrice);
        GameDatabase::AddJumpPower();
    }
    if (_menuPageManager) _menuPageManager->UpdateNavBar();
    _uiSoundSourceController->PlayAudioClip(CLIP_PURCHASE);
    Redraw();
}

// The row refers to the page's own cell list rather than copying it, so it must not outlive the
// page; Redraw uses it only for the length of one call.
SkillPage::SkillRow SkillPage::FlipSpeedRow() const {
    return {_minusFlipSpeedButton, _plusFlipSpeedButton, _upgradeFlipSpeedButton, _upgradeFlipSpeedButtonText,
            _flipSpeedImageCells, _currentFlipSpeedCellColor, _availableFlipSpeedCellColor, _lockedFlipSpeedCellColor};
}

SkillPage::SkillRow SkillPage::JumpPowerRow() const {
    return {_minusJumpPowerButton, _plusJumpPowerButton, _upgradeJumpPowerButton, _upgradeJumpPowerButtonText,
            _jumpPowerImageCells, _currentJumpPowerCellColor, _availableJumpPowerCellColor, _lockedJumpPowerCellColor};
}

void SkillPage::Redraw() {
    const SkillsDataset& skills = GameDatabase::skills();
    const int coins = GameDatabase::coinCount();
    // The last argument is an output: RedrawRow stores the new price in the member through it.
    RedrawRow(FlipSpeedRow(), skills.flipSpeed, skills.maxFlipSpeed, coins, _newFlipSpeedUpgradePrice);
    RedrawRow(JumpPowerRow(), skills.jumpPower, skills.maxJumpPower, coins, _newJumpPowerUpgradePrice);
}

// Chooses between three button layouts: plus while bought levels remain unused, upgrade when they
// are all in use but more can be bought, and neither at the maximum. In the first and last cases
// the price keeps its earlier value.
void SkillPage::RedrawRow(const SkillRow& row, int chosen, int bought, int coins, int& price) {
    row.minus->gameObject()->SetActive(chosen > 0);
    if (chosen < bought) {
        row.plus->gameObject()->SetActive(true);
        row.plus->SetActiveState(true);
        row.upgrade->gameObject()->SetActive(false);
    } else if (chosen < Configuration::MAX_SKILL_POINTS) {
        row.plus->gameObject()->SetActive(false);
        row.upgrade->gameObject()->SetActive(true);
        // The price grows with the levels already bought: with 2 bought, the third costs 3 times
        // the factor. Storing it here is what lets the purchase handler charge it.
        price = (bought + 1) * Configuration::SKILLS_PRICE_FACTOR;
        row.priceText->SetText(std::to_string(price));
        // With too few coins the button stays visible with its price, but in the inactive state;
        // having exactly the price is enough.
        row.upgrade->SetActiveState(coins >= price);
    } else {
        row.upgrade->gameObject()->SetActive(false);
        row.plus->gameObject()->SetActive(false);
    }
    for (std::size_t k = 0; k < row.cells.size(); ++k) {
        Image* cell = row.cells[k];
        const int level = static_cast<int>(k);
        // Cell k stands for the step from level k to k + 1. With 2 chosen and 4 bought, cells 0
        // and 1 are filled, 2 and 3 are empty in the available colour, and 4 and 5 are empty in
        // the locked colour.
        if (level < chosen) {
            cell->SetSprite(_cellSprites[CELL_FILLED]);
            cell->SetColor(row.current);
        } else {
            cell->SetSprite(_cellSprites[CELL_EMPTY]);
            cell->SetColor(level < bought ? row.available : row.locked);
        }
    }
}

}  // namespace salto
