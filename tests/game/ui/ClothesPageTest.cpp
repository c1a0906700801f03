// The clothes page in the shipped menu: paging through the clothes, buying and wearing, the skin and
// hair colours, the dressed character, and the choices surviving a restart.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include <glm/gtc/quaternion.hpp>

#include "engine/platform/SqlitePreferenceStore.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/character/CharacterStyleManager.h"
#include "game/character/CameraController.h"
#include "game/ui/ClothesPage.h"
#include "game/ui/MenuCharacterPreview.h"
#include "engine/render/Camera.h"
#include "game/ui/ShopPageFixture.h"
#include "game/ui/SkillPage.h"
#include "game/ui/TrickPage.h"
#include "game/ui/TouchListener.h"
#include "engine/platform/TempDir.h"

using namespace salto;

namespace {

// Each test begins with the clothes page already open, so coins or clothes changed straight in the
// database show up only after a Reload or another OpenPage.
class ClothesPageTest : public test::ShopPageFixture {
protected:
    void SetUp() override {
        ShopPageFixture::SetUp();
        page = Open<ClothesPage>(CLOTHES_PAGE);
    }
    // Takes a position on the page, not a cloth index. The two agree on the first page alone;
    // beyond it the cloth index is page * size + i.
    ClothView* Cell(int i) const { return page->clothViews()[static_cast<std::size_t>(i)]; }
    // This one-argument form hides the base class's Price, so the call has to be qualified to
    // reach the two-argument one.
    static int Price(int cloth) { return ShopPageFixture::Price(cloth, GameDatabase::clothes()); }
    static int ClothCount() { return static_cast<int>(GameDatabase::clothes().size()); }
    // The cloth material the character wears.
    const Material* WornMaterial() const {
        auto* style = harness->runtime().FindComponent<CharacterStyleManager>();
        auto* body = style->gameObject()->GetComponentInChildren<SkinnedMeshRenderer>(true);
        return body->sharedMaterials()[CharacterStyleManager::CLOTH_SLOT].get();
    }
    const Material* SkinMaterial() const {
        auto* style = harness->runtime().FindComponent<CharacterStyleManager>();
        auto* body = style->gameObject()->GetComponentInChildren<SkinnedMeshRenderer>(true);
        return body->sharedMaterials()[CharacterStyleManager::SKIN_SLOT].get();
    }
    ClothesPage* page = nullptr;
};

TEST_F(ClothesPageTest, PagingStaysWithinThePagesAndHidesCellsPastTheLastCloth) {
    const int size = page->pageSize();
    ASSERT_GT(ClothCount(), size) << "the shipped clothes fill more than one page";
    // Division rounded up, so a partly filled page counts. With 13 clothes and 6 cells it is (13 +
    // 5) / 6 = 3 pages.
    const int pages = (ClothCount() + size - 1) / size;
    EXPECT_EQ(page->clothPageNumberText()->text(), "1/" + std::to_string(pages));
    EXPECT_FALSE(page->navigationButton(ClothesPage::BUTTON_PREVIOUS)->activeSelf());
    EXPECT_TRUE(page->navigationButton(ClothesPage::BUTTON_NEXT)->activeSelf());

    page->NavigationButtonDown(false);  // already on the first page
    EXPECT_EQ(page->currentClothPageNumber(), 0);
    // Makes pages + 1 steps forward where pages - 1 would reach the end, so the last two must be
    // ignored.
    for (int p = 1; p < pages + 2; ++p) page->NavigationButtonDown(true);
    EXPECT_EQ(page->currentClothPageNumber(), pages - 1);
    EXPECT_EQ(page->clothPageNumberText()->text(), std::to_string(pages) + "/" + std::to_string(pages));
    EXPECT_TRUE(page->navigationButton(ClothesPage::BUTTON_PREVIOUS)->activeSelf());
    EXPECT_FALSE(page->navigationButton(ClothesPage::BUTTON_NEXT)->activeSelf());
    // What remains after the full pages: 13 clothes at 6 a page leave 13 - 12 = 1, so only cell 0
    // stays visible.
    const int onLastPage = ClothCount() - (pages - 1) * size;
    for (int i = 0; i < size; ++i) EXPECT_EQ(Cell(i)->gameObject()->activeSelf(), i < onLastPage) << i;
    EXPECT_EQ(PlayedClip(), NO_SOUND);  // paging is silent
}

TEST_F(ClothesPageTest, ThePageOpensOnTheWornClothWithItsCellFramedAndUntouchable) {
    const int last = ClothCount() - 1;
    // These two calls go straight to the database and not through the page, so opening the page
    // again is what has to pick them up.
    GameDatabase::UnlockCloth(last);
    GameDatabase::ChangeCurrentClothIndex(last);
    menu->OpenPage(CLOTHES_PAGE);
    const int size = page->pageSize();
    // Quotient and remainder give the page and the cell: with 6 cells, cloth 12 is on page 2,
    // counted from 0, in cell 0.
    EXPECT_EQ(page->currentClothPageNumber(), last / size);
    ClothView* worn = Cell(last % size);
    EXPECT_TRUE(page->selectedCellBorderRectT()->gameObject()->activeSelf());
    EXPECT_EQ(page->selectedCellBorderRectT()->anchoredPosition(), worn->cellRectT->anchoredPosition());
    EXPECT_FALSE(worn->touchListener->GetActiveState());
    // The price is hidden because the cloth is owned; the touch is off because it is the one being
    // worn.
    EXPECT_FALSE(worn->clothPricePanel->activeSelf());
}

TEST_F(ClothesPageTest, ALockedClothIsGreyedUnlessTheCoinsCoverItAndBuyingWearsIt) {
    // Exactly the price of cloth 1, to test the boundary: a total equal to the price is enough.
    // The test relies on cloth 2 costing more than cloth 1.
    SetCoins(Price(1));
    page->Reload();
    EXPECT_TRUE(Cell(1)->clothPricePanel->activeSelf());
    EXPECT_EQ(Cell(1)->clothPriceText->text(), std::to_string(Price(1)));
    EXPECT_TRUE(Cell(1)->touchListener->GetActiveState());   // exactly the coin total
    EXPECT_FALSE(Cell(2)->touchListener->GetActiveState());  // dearer than the total

    const Material* before = WornMaterial();
    page->ClothCellTouchUp(2);  // cannot be afforded: only the dress is refreshed
    EXPECT_FALSE(GameDatabase::clothes()[2].unlocked);
    EXPECT_EQ(GameDatabase::currentClothIndex(), 0);
    EXPECT_EQ(PlayedClip(), NO_SOUND);

    // Read right before the purchase, so that batches committed by the earlier steps are left out
    // of the count.
    const int batches = store.committedBatches();
    page->ClothCellTouchUp(1);
    EXPECT_EQ(GameDatabase::coinCount(), 0);
    EXPECT_TRUE(GameDatabase::clothes()[1].unlocked);
    EXPECT_EQ(GameDatabase::currentClothIndex(), 1);
    EXPECT_EQ(store.GetInt("Cloth1Unlocked", 0), 1);
    // The default differs from the expected value, so a key that was never written fails the
    // check.
    EXPECT_EQ(store.GetInt("CurrentClothIndex", -1), 1);
    EXPECT_EQ(store.committedBatches(), batches + 1);  // coins, cloth and wearing it together
    EXPECT_EQ(PlayedClip(), ClothesPage::CLIP_PURCHASE);
    EXPECT_FALSE(Cell(1)->touchListener->GetActiveState());  // now the worn one
    EXPECT_NE(WornMaterial(), before);
    EXPECT_EQ(bar->coinCountText()->text(), "0");

    page->ClothCellTouchUp(0);  // owned: worn again, no purchase
    EXPECT_EQ(GameDatabase::currentClothIndex(), 0);
    EXPECT_EQ(GameDatabase::coinCount(), 0);
    EXPECT_EQ(PlayedClip(), ClothesPage::CLIP_SELECT);
    // Compared with the material taken before the purchase: wearing cloth 0 again must bring back
    // the same object.
    EXPECT_EQ(WornMaterial(), before);
    EXPECT_TRUE(Cell(1)->touchListener->GetActiveState());
    EXPECT_FALSE(Cell(1)->clothPricePanel->activeSelf());
}

TEST_F(ClothesPageTest, SkinAndHairChoicesMoveTheirFramesPersistAndDressTheCharacter) {
    const Material* skinBefore = SkinMaterial();
    // Colour 0 is the current one at the start, and choosing it again must be ignored without a
    // sound.
    page->SkinCellTouchDown(0);  // already chosen
    EXPECT_EQ(PlayedClip(), NO_SOUND);

    // One touch has to change the database, the store, the frame's position and the character's
    // material, and each is checked separately.
    page->SkinCellTouchDown(3);
    EXPECT_EQ(GameDatabase::currentSkinColorIndex(), 3);
    EXPECT_EQ(store.GetInt("CurrentSkinColorIndex", -1), 3);
    EXPECT_EQ(PlayedClip(), ClothesPage::CLIP_SELECT);
    EXPECT_EQ(page->skinSelectedCellBorderRectT()->anchoredPosition(), page->skinCellRectT()[3]->anchoredPosition());
    EXPECT_NE(SkinMaterial(), skinBefore);

    page->HairCellTouchDown(4);
    EXPECT_EQ(GameDatabase::currentHairColorIndex(), 4);
    EXPECT_EQ(store.GetInt("CurrentHairColorIndex", -1), 4);
    EXPECT_EQ(page->hairSelectedCellBorderRectT()->anchoredPosition(), page->hairCellRectT()[4]->anchoredPosition());
    // PlayedClip takes the clip it reports. Two touches followed by one clip and then NO_SOUND
    // therefore show that the repeated choice was silent.
    page->HairCellTouchDown(4);
    EXPECT_EQ(PlayedClip(), ClothesPage::CLIP_SELECT);  // the second touch played nothing more
    EXPECT_EQ(PlayedClip(), NO_SOUND);
}

// A cell's position is used as the colour index. An extra cell would name a colour the character
// lacks, and a missing one would leave a colour out of reach.
TEST_F(ClothesPageTest, TheColourCellsAreTheCharactersColours) {
    auto* style = harness->runtime().FindComponent<CharacterStyleManager>();
    EXPECT_EQ(static_cast<int>(page->skinCellRectT().size()), style->skinColorCount());
    EXPECT_EQ(static_cast<int>(page->hairCellRectT().size()), style->hairColorCount());
}

TEST_F(ClothesPageTest, TheCharacterTurnsBeforeTheCameraWhileThePageIsOpenAndAllIsPutBackAfter) {
    auto* preview = page->gameObject()->GetComponent<MenuCharacterPreview>();
    ASSERT_NE(preview, nullptr);
    ASSERT_TRUE(preview->isShowing());
    Transform* model = preview->model();
    // Taken before any frame is stepped in this test, as the starting point for both the turn and
    // the later return.
    const Quaternion facing = model->localRotation();
    harness->Step(30);
    // Multiplying by the inverse leaves just the turn made since facing was saved. The limit of
    // 0.1 radian is a little under 6 degrees.
    EXPECT_GT(std::abs(glm::angle(model->localRotation() * glm::inverse(facing))), 0.1f);

    menu->OpenPage(SKILLS_PAGE);
    EXPECT_FALSE(preview->isShowing());
    Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    // Measured after the page has closed, so it is the resting place that both later camera checks
    // are compared with.
    const Vector3 cameraAtRest = camera->transform()->position();
    // Compares the four components, so it asks for the saved rotation itself and not merely one
    // that looks the same.
    EXPECT_LT(glm::length(model->localRotation() - facing), 1e-5f);
    auto* controller = camera->gameObject()->GetComponentInParent<CameraController>();
    // The controller is optional in the scene. Where there is one, it must be enabled again once
    // the preview ends.
    if (controller) {
        EXPECT_TRUE(controller->enabled());
    }

    menu->OpenPage(CLOTHES_PAGE);
    EXPECT_GT(glm::length(camera->transform()->position() - cameraAtRest), 0.5f);  // moved to the character
    menu->OpenPage(SKILLS_PAGE);
    EXPECT_LT(glm::length(camera->transform()->position() - cameraAtRest), 1e-4f);
}

// Every purchase of the three pages, then a new run on the store re-read from its file.
class ShopPersistenceTest : public test::ShopPageFixture {};

TEST_F(ShopPersistenceTest, EveryPurchaseSurvivesARestart) {
    // Declared before the store, so the folder is removed after the store using it has been
    // destroyed.
    test::TempDir dir;
    auto file = std::make_unique<SqlitePreferenceStore>(dir.path());
    // Without a real file behind the store, the restart below would have nothing to read back.
    ASSERT_TRUE(file->persistent());
    // Must be set before Boot, so that the game starts on the file store and the purchases are
    // written there.
    preferences = file.get();
    Boot(1920, 1080);
    SetCoins(1000);
    Open<SkillPage>(SKILLS_PAGE)->PurchaseUpgradeJumpPower();
    Open<TrickPage>(TRICKS_PAGE)->TrickViewTouchDown(3);
    auto* clothes = Open<ClothesPage>(CLOTHES_PAGE);
    clothes->ClothCellTouchUp(2);
    clothes->SkinCellTouchDown(2);
    clothes->HairCellTouchDown(1);
    // The 10 is what the jump-power upgrade takes. If the trick cost 100 and the cloth 200, then
    // 1000 - 10 - 100 - 200 = 690 coins would be left.
    const int coins = 1000 - 10 - Price(3, GameDatabase::tricks()) - Price(2, GameDatabase::clothes());

    // The game is torn down first and Preferences detached next, so nothing still points to the
    // old store when the assignment below destroys it.
    harness.reset();
    Preferences::Use(nullptr);
    file = std::make_unique<SqlitePreferenceStore>(dir.path());
    preferences = file.get();
    Boot(1920, 1080);
    EXPECT_EQ(GameDatabase::coinCount(), coins);
    EXPECT_EQ(GameDatabase::skills().jumpPower, 1);
    EXPECT_EQ(GameDatabase::skills().maxJumpPower, 1);
    EXPECT_TRUE(GameDatabase::tricks()[3].unlocked);
    EXPECT_TRUE(GameDatabase::clothes()[2].unlocked);
    EXPECT_EQ(GameDatabase::currentClothIndex(), 2);
    EXPECT_EQ(GameDatabase::currentSkinColorIndex(), 2);
    EXPECT_EQ(GameDatabase::currentHairColorIndex(), 1);
    // The store is a local of this test and is gone before the fixture's TearDown runs, so the
    // game and both pointers to the store have to be let go here.
    harness.reset();
    Preferences::Use(nullptr);
    preferences = nullptr;
}

}  // namespace
