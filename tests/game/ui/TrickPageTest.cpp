// The tricks page in the shipped menu: price tags by affordability, buying a trick, and a bought
// trick becoming a choice of the gameplay page's trick button.
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/level/GameLevelCoordinator.h"
#include "game/ui/GameplayPage.h"
#include "game/ui/ShopPageFixture.h"
#include "game/ui/TrickPage.h"

using namespace salto;

namespace {

class TrickPageTest : public test::ShopPageFixture {
protected:
    // The page is first drawn with the coins the fixture starts with, so a test that looks at tag
    // colours sets its coins and calls Reload first.
    void SetUp() override {
        ShopPageFixture::SetUp();
        page = Open<TrickPage>(TRICKS_PAGE);
    }
    // Views and tricks share one index from 0, the same one that TrickViewTouchDown takes.
    TrickView* View(int i) const { return page->trickViews()[static_cast<std::size_t>(i)]; }
    // This hides the base class's Price template, so the call must name ShopPageFixture to reach
    // it.
    static int Price(int trick) { return ShopPageFixture::Price(trick, GameDatabase::tricks()); }
    TrickPage* page = nullptr;
};

TEST_F(TrickPageTest, OneViewPerTrickWithItsIconAndAPriceTagOnlyWhileLocked) {
    ASSERT_EQ(page->trickViews().size(), GameDatabase::tricks().size());
    for (int i = 0; i < static_cast<int>(page->trickViews().size()); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(View(i)->iconImage()->sprite(), GameDatabase::tricks()[static_cast<std::size_t>(i)].data->icon());
        EXPECT_EQ(View(i)->pricePanel()->activeSelf(), i != 0);  // trick 0 is owned from the start
    }
    EXPECT_EQ(View(1)->priceText()->text(), std::to_string(Price(1)));
}

TEST_F(TrickPageTest, ATagShowsWhetherTheCoinsCoverThePriceAndExactlyEnoughBuys) {
    const int price = Price(2);
    // With coins equal to the price of trick 2, its tag must show as affordable and that of trick
    // 3 must not, which needs trick 3 to cost more in the shipped data.
    SetCoins(price);
    page->Reload();
    EXPECT_EQ(View(2)->pricePanelBackground()->color(), View(2)->pricePanelBackgroundColorUnlocked());
    EXPECT_EQ(View(3)->pricePanelBackground()->color(), View(3)->pricePanelBackgroundColorLocked());

    page->TrickViewTouchDown(2);
    EXPECT_EQ(GameDatabase::coinCount(), 0);
    EXPECT_TRUE(GameDatabase::tricks()[2].unlocked);
    EXPECT_EQ(store.GetInt("Trick2Unlocked", 0), 1);
    EXPECT_EQ(PlayedClip(), TrickPage::CLIP_PURCHASE);
    EXPECT_FALSE(View(2)->pricePanel()->activeSelf());
    EXPECT_EQ(bar->coinCountText()->text(), "0");  // the coin event redraws the total
}

TEST_F(TrickPageTest, APressThatCannotBeAffordedOrOnAnOwnedTrickChangesNothing) {
    // One coin short is the edge just below the exact price that buys in the test above.
    SetCoins(Price(1) - 1);
    page->Reload();
    page->TrickViewTouchDown(1);
    EXPECT_FALSE(GameDatabase::tricks()[1].unlocked);
    EXPECT_EQ(GameDatabase::coinCount(), Price(1) - 1);
    EXPECT_EQ(store.GetInt("Trick1Unlocked", 0), 0);
    EXPECT_EQ(PlayedClip(), NO_SOUND);

    page->TrickViewTouchDown(0);  // owned
    EXPECT_EQ(GameDatabase::coinCount(), Price(1) - 1);
    EXPECT_EQ(PlayedClip(), NO_SOUND);
}

TEST_F(TrickPageTest, BuyingTheLastTrickHidesEveryTagAndTheCircleWaitsForTheBar) {
    int total = 0;
    // Trick 0 is in the sum although a press on it takes no coins, so ending at 0 requires its
    // price to be 0.
    for (const TrickDataset& t : GameDatabase::tricks()) total += t.data->coinPrice();
    SetCoins(total);
    page->Reload();
    for (int i = 0; i < static_cast<int>(page->trickViews().size()); ++i) page->TrickViewTouchDown(i);
    EXPECT_EQ(GameDatabase::coinCount(), 0);
    for (TrickView* view : page->trickViews()) EXPECT_FALSE(view->pricePanel()->activeSelf());
    // The purchases hide the tags but leave the navigation circle on; opening another page is what
    // refreshes it.
    EXPECT_TRUE(bar->navNotificationCircle(NavigationBar::CIRCLE_TRICKS)->activeSelf());
    menu->OpenPage(SKILLS_PAGE);
    EXPECT_FALSE(bar->navNotificationCircle(NavigationBar::CIRCLE_TRICKS)->activeSelf());
}

TEST_F(TrickPageTest, ABoughtTrickBecomesAChoiceOfTheGameplayPage) {
    LevelBootResult level = StartLevel(harness->runtime(), 0, GameMode::Standard);
    ASSERT_EQ(level.error, "");
    auto* gameplay = harness->runtime().FindComponent<GameplayPage>();
    ASSERT_NE(gameplay, nullptr);
    gameplay->ChangeFirstTrickButtonTouchUp();
    EXPECT_EQ(level.coordinator->firstTrickNumber(), 1);  // only the first trick is owned

    // No Reload comes before the press, so the purchase goes by the coins held at that moment.
    // Index 1 in the database is trick number 2 for the level, so the next change moves from 1 to
    // 2.
    SetCoins(Price(1));
    page->TrickViewTouchDown(1);
    ASSERT_TRUE(GameDatabase::tricks()[1].unlocked);
    gameplay->ChangeFirstTrickButtonTouchUp();
    EXPECT_EQ(level.coordinator->firstTrickNumber(), 2);  // trick numbers count from 1
}

}  // namespace
