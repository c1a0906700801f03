/*
 * Draws the trick cards from GameDatabase and sells locked tricks. One index links everything:
 * view i draws trick i, and the index a press passes to TrickViewTouchDown picks the trick to buy.
 * A purchase changes the database first and then redraws the cards from it, so no card has to be
 * updated by hand.
 */
#include "game/ui/TrickPage.h"

#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundSourceController.h"
#include "game/data/GameDatabase.h"

namespace salto {

SALTO_REGISTER_COMPONENT(TrickView);
SALTO_REGISTER_COMPONENT(TrickPage);

void TrickView::Reflect(Reflector& r) {
    r.Required("_backgroundImage", _backgroundImage);
    r.Required("_iconImage", _iconImage);
    r.Required("_pricePanel", _pricePanel);
    r.Required("_pricePanelBackground", _pricePanelBackground);
    r.Required("_priceText", _priceText);
    r.Field("_backgroundColorUnlocked", _backgroundColorUnlocked);
    r.Field("_backgroundColorLocked", _backgroundColorLocked);
    r.Field("_pricePanelBackgroundColorUnlocked", _pricePanelBackgroundColorUnlocked);
    r.Field("_pricePanelBackgroundColorLocked", _pricePanelBackgroundColorLocked);
}

void TrickView::RedrawView(int trickIndex) {
    const auto& tricks = GameDatabase::tricks();
    // A view without a trick of the content (more views than tricks) shows nothing.
    if (trickIndex < 0 || trickIndex >= static_cast<int>(tricks.size())) {
        gameObject()->SetActive(false);
        return;
    }
    const TrickDataset& trick = tricks[static_cast<std::size_t>(trickIndex)];
    _backgroundImage->SetColor(trick.unlocked ? _backgroundColorUnlocked : _backgroundColorLocked);
    _iconImage->SetSprite(trick.data->icon());
    // Price text and colour are written only while the trick is locked; for an owned trick the
    // panel is just hidden with its old contents.
    if (!trick.unlocked) {
        const int price = trick.data->coinPrice();
        _priceText->SetText(std::to_string(price));
        // Having exactly the price counts as enough, matching the >= test in TrickViewTouchDown:
        // 50 coins against a price of 50 give the unlocked colour.
        _pricePanelBackground->SetColor(GameDatabase::coinCount() < price ? _pricePanelBackgroundColorLocked
                                                                           : _pricePanelBackgroundColorUnlocked);
        _pricePanel->SetActive(true);
    } else {
        _pricePanel->SetActive(false);
    }
}

void TrickPage::Reflect(Reflector& r) {
    r.Required("_uiSoundSourceController", _uiSoundSourceController);
    r.Required("_trickViews", _trickViews);
    r.Operation("TrickViewTouchDown", this, &TrickPage::TrickViewTouchDown);
}

void TrickPage::Reload() { Redraw(); }

void TrickPage::Redraw() {
    for (std::size_t i = 0; i < _trickViews.size(); ++i) _trickViews[i]->RedrawView(static_cast<int>(i));
}

void TrickPage::TrickViewTouchDown(int trickViewIndex) {
    const auto& tricks = GameDatabase::tricks();
    if (trickViewIndex < 0 || trickViewIndex >= static_cast<int>(tricks.size())) return;
    const TrickDataset& trick = tricks[static_cast<std::size_t>(trickViewIndex)];
    // Leaving here for an owned trick keeps a second press from charging its price again.
    if (trick.unlocked) return;
    const int price = trick.data->coinPrice();
    if (GameDatabase::coinCount() >= price) {
        {
            // The inner block ends the batch's lifetime before the sound plays and the cards are
            // redrawn.
            Preferences::Batch purchase;  // the coins and the trick, together
            GameDatabase::SubtractCoins(price);
            GameDatabase::UnlockTrick(trickViewIndex);
        }
        _uiSoundSourceController->PlayAudioClip(CLIP_PURCHASE);
    }
    // Redraws all views, not just the pressed one, because spending can change other price tags:
    // with 120 coins, buying at 100 leaves 20, so a locked trick costing 50 switches to the locked
    // price colour.
    Redraw();
}

}  // namespace salto
