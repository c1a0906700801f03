// The skills page in the shipped menu: buying levels with coins, moving the chosen level within what
// was bought, the cells, and the navigation bar after a purchase.
#include <gtest/gtest.h>

#include "engine/render/TextLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/Configuration.h"
#include "game/ui/ShopPageFixture.h"
#include "game/ui/SkillPage.h"
#include "game/ui/TouchListener.h"

using namespace salto;

namespace {

class SkillPageTest : public test::ShopPageFixture {
protected:
    void SetUp() override {
        ShopPageFixture::SetUp();
        page = Open<SkillPage>(SKILLS_PAGE);
    }
    static bool Shown(const TouchListener* button) { return button->gameObject()->activeSelf(); }
    // The flip-speed row as letters: F filled (chosen), A available (bought, not chosen), L locked.
    std::string FlipCells() const {
        std::string s;
        for (Image* cell : page->flipSpeedImageCells()) {
            const Color c = cell->color();
            if (c == page->currentFlipSpeedCellColor()) s += 'F';
            else if (c == page->availableFlipSpeedCellColor()) s += 'A';
            else if (c == page->lockedFlipSpeedCellColor()) s += 'L';
            else s += '?';
        }
        return s;
    }
    SkillPage* page = nullptr;
};

TEST_F(SkillPageTest, ANewPlayerSeesOnlyTheFirstUpgradeAtTenCoins) {
    for (int coins : {9, 10}) {
        SCOPED_TRACE(coins);
        SetCoins(coins);
        page->Reload();
        EXPECT_FALSE(Shown(page->minusFlipSpeedButton()));
        EXPECT_FALSE(Shown(page->plusFlipSpeedButton()));
        EXPECT_TRUE(Shown(page->upgradeFlipSpeedButton()));
        EXPECT_EQ(page->newFlipSpeedUpgradePrice(), 10);
        EXPECT_EQ(page->newJumpPowerUpgradePrice(), 10);
        EXPECT_EQ(page->upgradeFlipSpeedButtonText()->text(), "10");
        EXPECT_EQ(page->upgradeFlipSpeedButton()->GetActiveState(), coins >= 10);
        EXPECT_EQ(page->upgradeJumpPowerButton()->GetActiveState(), coins >= 10);
        EXPECT_EQ(FlipCells(), "LLLLLL");
    }
    EXPECT_EQ(harness->Get<Text>("Game/Menu/Pages/SkillsPage/FlipSpeed/Header/Name")->text(), "SPIN");
}

TEST_F(SkillPageTest, BuyingALevelCostsItsPriceRaisesBothLevelsAndRedrawsTheBar) {
    SetCoins(15);
    page->Reload();
    const int batchesBefore = store.committedBatches();
    page->PurchaseUpgradeFlipSpeed();
    EXPECT_EQ(GameDatabase::coinCount(), 5);
    EXPECT_EQ(GameDatabase::skills().flipSpeed, 1);
    EXPECT_EQ(GameDatabase::skills().maxFlipSpeed, 1);
    EXPECT_EQ(store.GetInt("MaxFlipSpeed", 0), 1);
    EXPECT_EQ(store.GetInt("CoinCount", -1), 5);
    EXPECT_EQ(store.committedBatches(), batchesBefore + 1);  // coins and levels in one transaction
    EXPECT_EQ(PlayedClip(), SkillPage::CLIP_PURCHASE);
    EXPECT_EQ(page->newFlipSpeedUpgradePrice(), 20);
    EXPECT_TRUE(Shown(page->upgradeFlipSpeedButton()));
    EXPECT_FALSE(page->upgradeFlipSpeedButton()->GetActiveState());
    EXPECT_TRUE(Shown(page->minusFlipSpeedButton()));
    EXPECT_EQ(FlipCells(), "FLLLLL");
    EXPECT_EQ(bar->coinCountText()->text(), "5");
    // Jump power did not move.
    EXPECT_EQ(GameDatabase::skills().jumpPower, 0);
    EXPECT_EQ(GameDatabase::skills().maxJumpPower, 0);
}

TEST_F(SkillPageTest, APurchaseWithTooFewCoinsChangesNothingAndPlaysNothing) {
    SetCoins(25);
    page->Reload();
    page->PurchaseUpgradeJumpPower();  // 10: bought
    ASSERT_EQ(PlayedClip(), SkillPage::CLIP_PURCHASE);
    ASSERT_EQ(GameDatabase::coinCount(), 15);
    page->PurchaseUpgradeJumpPower();  // 20 > 15
    EXPECT_EQ(GameDatabase::coinCount(), 15);
    EXPECT_EQ(GameDatabase::skills().maxJumpPower, 1);
    EXPECT_EQ(PlayedClip(), NO_SOUND);
    // Coins earned while the page is open do not wake the greyed button before a redraw.
    GameDatabase::AddCoins(100);
    EXPECT_FALSE(page->upgradeJumpPowerButton()->GetActiveState());
    page->Reload();
    EXPECT_TRUE(page->upgradeJumpPowerButton()->GetActiveState());
}

TEST_F(SkillPageTest, MinusAndPlusMoveTheChosenLevelOnlyWithinWhatWasBought) {
    SetCoins(1000);
    page->Reload();
    page->PurchaseUpgradeFlipSpeed();
    page->PurchaseUpgradeFlipSpeed();  // chosen 2, bought 2
    ClearSound();

    page->MinusFlipSpeedButtonUp();
    EXPECT_EQ(GameDatabase::skills().flipSpeed, 1);
    EXPECT_EQ(store.GetInt("FlipSpeed", -1), 1);
    EXPECT_EQ(PlayedClip(), SkillPage::CLIP_SELECT);
    EXPECT_TRUE(Shown(page->plusFlipSpeedButton()));
    EXPECT_FALSE(Shown(page->upgradeFlipSpeedButton()));  // a level bought is waiting: no purchase
    EXPECT_EQ(FlipCells(), "FALLLL");

    page->MinusFlipSpeedButtonUp();
    EXPECT_EQ(GameDatabase::skills().flipSpeed, 0);
    EXPECT_FALSE(Shown(page->minusFlipSpeedButton()));  // cannot go below 0
    EXPECT_EQ(FlipCells(), "AALLLL");

    page->PlusFlipSpeedButtonUp();
    page->PlusFlipSpeedButtonUp();
    EXPECT_EQ(GameDatabase::skills().flipSpeed, 2);
    EXPECT_FALSE(Shown(page->plusFlipSpeedButton()));  // cannot pass what was bought
    EXPECT_TRUE(Shown(page->upgradeFlipSpeedButton()));
    EXPECT_EQ(GameDatabase::skills().maxFlipSpeed, 2);
}

TEST_F(SkillPageTest, NothingIsOfferedPastTheLastLevelAndTheSkillsCircleGoes) {
    SetCoins(1000);
    page->Reload();
    EXPECT_TRUE(bar->navNotificationCircle(NavigationBar::CIRCLE_SKILLS)->activeSelf());
    for (int level = 1; level <= Configuration::MAX_SKILL_POINTS; ++level) {
        page->PurchaseUpgradeFlipSpeed();
        page->PurchaseUpgradeJumpPower();
    }
    EXPECT_EQ(GameDatabase::coinCount(), 1000 - 2 * (10 + 20 + 30 + 40 + 50 + 60));
    EXPECT_EQ(GameDatabase::skills().maxFlipSpeed, 6);
    EXPECT_EQ(GameDatabase::skills().maxJumpPower, 6);
    EXPECT_TRUE(Shown(page->minusFlipSpeedButton()));
    EXPECT_FALSE(Shown(page->plusFlipSpeedButton()));
    EXPECT_FALSE(Shown(page->upgradeFlipSpeedButton()));
    EXPECT_FALSE(Shown(page->upgradeJumpPowerButton()));
    EXPECT_EQ(FlipCells(), "FFFFFF");
    // The purchase redraws the bar: nothing is left to buy on this page.
    EXPECT_FALSE(bar->navNotificationCircle(NavigationBar::CIRCLE_SKILLS)->activeSelf());
}

TEST_F(SkillPageTest, TheIconsMoveForTheNamesOfTheLanguageAndStayClearOfTheirFirstLetter) {
    RectTransform* icon = page->speedAttributeIconRectT();
    const float y = icon->anchoredPosition().y;
    // English: the table's place already clears "SPIN". Russian: the table was measured for
    // narrower letters than ours, so the icon steps out to clear the name.
    for (int language : {0, 1}) {
        SCOPED_TRACE(language);
        GameDatabase::SetLanguageIndex(language);
        page->Reload();
        const float tableX = SkillPage::ICON_X_BY_LANGUAGE[static_cast<std::size_t>(language)][0];
        const float nameLeft = -TextLayout::MeasureWidth(*page->speedAttributeText()) * 0.5f;
        ASSERT_LT(nameLeft, 0.0f) << "the interface font is missing";
        EXPECT_EQ(icon->anchoredPosition().y, y);
        EXPECT_LE(icon->anchoredPosition().x, tableX);
        EXPECT_LE(icon->anchoredPosition().x, nameLeft - SkillPage::ICON_GAP_BEFORE_NAME + 1e-3f);
        if (tableX <= nameLeft - SkillPage::ICON_GAP_BEFORE_NAME) {
            EXPECT_EQ(icon->anchoredPosition().x, tableX);
        }
    }
    const Vector2 before = icon->anchoredPosition();
    GameDatabase::SetLanguageIndex(9);  // no such row: nothing moves
    page->Reload();
    EXPECT_EQ(icon->anchoredPosition(), before);
}

}  // namespace
