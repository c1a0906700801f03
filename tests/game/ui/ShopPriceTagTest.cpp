// The price tags of the three shop pages as drawn: green when the coins cover the price exactly,
// red one coin short, whatever way each page colours them (its own colours or the inactive tint).
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Image.h"
#include "game/ui/ClothesPage.h"
#include "game/ui/ShopPageFixture.h"
#include "game/ui/SkillPage.h"
#include "game/ui/TrickPage.h"

using namespace salto;

namespace {

bool ReadsGreen(const Color& c) { return c.g > c.r && c.g > c.b; }
bool ReadsRed(const Color& c) { return c.r > c.g && c.r > c.b; }

class ShopPriceTagTest : public test::ShopPageFixture {
protected:
    // Opens the page with these coins and returns the drawn colour of the tag.
    Color TagColour(int pageNumber, const std::string& tagPath, int coins) {
        SetCoins(coins);
        switch (pageNumber) {
            case SKILLS_PAGE: Open<SkillPage>(pageNumber); break;
            case TRICKS_PAGE: Open<TrickPage>(pageNumber); break;
            default: Open<ClothesPage>(pageNumber); break;
        }
        Object* tag = harness->Find(tagPath);
        EXPECT_NE(tag, nullptr) << tagPath;
        if (!tag) return {};
        EXPECT_TRUE(tag->activeInHierarchy()) << tagPath;
        auto* image = tag->GetComponent<Image>();
        EXPECT_NE(image, nullptr) << tagPath;
        return image ? image->color() : Color{};
    }
};

TEST_F(ShopPriceTagTest, ATagIsGreenWhenTheCoinsCoverItAndRedOneCoinShort) {
    struct Case {
        const char* what;
        int page;
        std::string tag;
        int price;
    };
    const Case cases[] = {
        {"the first spin level", SKILLS_PAGE, "Game/Menu/Pages/SkillsPage/FlipSpeed/Upgrade", 10},
        {"the second trick", TRICKS_PAGE, "Game/Menu/Pages/TricksPage/Views/View1/PriceTag",
         Price(1, GameDatabase::tricks())},
        {"the second cloth", CLOTHES_PAGE, "Game/Menu/Pages/ClothesPage/Clothes/Cells/Cell1/PriceTag",
         Price(1, GameDatabase::clothes())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_GT(c.price, 0);
        EXPECT_TRUE(ReadsGreen(TagColour(c.page, c.tag, c.price)));
        EXPECT_TRUE(ReadsRed(TagColour(c.page, c.tag, c.price - 1)));
    }
}

}  // namespace
