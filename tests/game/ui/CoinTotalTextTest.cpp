// Coin totals in a box of six digits: short totals keep the loaded size, a total the store holds but
// the game never pays out is shown whole and small enough for the box, and the size comes back when
// the total is short again.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "engine/render/Font.h"
#include "engine/render/TextLayout.h"
#include "game/ui/CoinTotalText.h"
#include "engine/ui/UITestScene.h"

namespace salto {
namespace {

constexpr int LOADED_SIZE = 52;

class CoinTotalTextTest : public test::UITestScene {
protected:
    void SetUp() override {
        UITestScene::SetUp();
        Object* canvas = MakeCanvas("Canvas");
        Object* o = runtime->CreateObject("CoinText", canvas);
        box = o->AddComponent<RectTransform>();
        text = o->AddComponent<Text>();
        text->SetFontSize(LOADED_SIZE);
        text->SetFontStyle(FontStyle::Bold);
        // Six of the bold font's digits at the loaded size, as the game's boxes are drawn.
        box->SetSizeDelta({DrawnWidth("999999", LOADED_SIZE), 80});
    }
    static float DrawnWidth(const std::string& s, int size) {
        TextLayout layout;
        return layout.MeasureWidth(*Font::Default(true), s, static_cast<float>(size));
    }

    RectTransform* box = nullptr;
    Text* text = nullptr;
    CoinTotalText coins;
};

TEST_F(CoinTotalTextTest, ShowsEveryTotalWholeWithinItsBox) {
    ASSERT_NE(Font::Default(true), nullptr) << "the interface font is missing";
    struct Case {
        int total;
        bool shrinks;
    };
    // In this order: the short totals after the long ones must get the loaded size back.
    const Case cases[] = {{0, false},      {99999, false},  {999999, false}, {1000000, true},
                          {INT_MAX, true}, {INT_MIN, true}, {-5, false},     {42, false}};
    for (const Case& c : cases) {
        coins.Show(text, c.total);
        const std::string shown = std::to_string(c.total);
        EXPECT_EQ(text->text(), shown);
        EXPECT_LE(DrawnWidth(shown, text->fontSize()), box->rect().width) << shown;
        if (c.shrinks) {
            EXPECT_LT(text->fontSize(), LOADED_SIZE) << shown;
            // As large as fits: one size more would run over.
            EXPECT_GT(DrawnWidth(shown, text->fontSize() + 1), box->rect().width) << shown;
        } else {
            EXPECT_EQ(text->fontSize(), LOADED_SIZE) << shown << ": a total that fits keeps the loaded size";
        }
    }
}

}  // namespace
}  // namespace salto
