// The page dots, from a small prefab in a throw-away content directory.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/assets/SceneLoader.h"
#include "engine/core/Harness.h"
#include "engine/platform/TempDir.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/PageStatusBar.h"

using namespace salto;

namespace {

// The same values as in the prefab text below; change one and the other has to follow.
const Color ACTIVE{1, 0.5f, 0, 1};
const Color INACTIVE{0.2f, 0.2f, 0.2f, 1};

class PageStatusBarTest : public ::testing::Test {
protected:
    // The prefab file must be on disk before it is instantiated, and the harness takes this
    // directory as its content root, so nothing here depends on the shipped content.
    void SetUp() override {
        std::filesystem::create_directories(dir.path() / "prefabs");
        test::WriteFile(dir.path() / "prefabs" / "dots.json", R"({"root": {
            "name": "Dots",
            "components": [{"type": "RectTransform", "sizeDelta": [400, 40]},
                           {"type": "PageStatusBar", "_pageCellDefault": {"ref": "PageCell0"},
                            "_pageCellColorActive": [1, 0.5, 0, 1], "_pageCellColorInactive": [0.2, 0.2, 0.2, 1]}],
            "children": [{"name": "PageCell0", "components": [
                {"type": "RectTransform", "anchoredPosition": [0, -7], "sizeDelta": [24, 24]},
                {"type": "Image", "color": [1, 1, 1, 1], "raycastTarget": false}]}]}})");
        harness = std::make_unique<Harness>(dir.path().string());
        std::string error;
        Object* root = SceneLoader::Instantiate(harness->runtime(), harness->assets(), "prefabs/dots.json", nullptr, &error);
        ASSERT_NE(root, nullptr) << error;
        bar = root->GetComponent<PageStatusBar>();
    }
    static bool Shown(const Image* cell) { return cell->gameObject()->activeSelf(); }
    static float X(const Image* cell) { return cell->GetComponent<RectTransform>()->anchoredPosition().x; }

    // Declared first so that it is destroyed last, after the harness that uses it as its content
    // root.
    test::TempDir dir;
    std::unique_ptr<Harness> harness;
    PageStatusBar* bar = nullptr;
};

// The template itself is dot 0, so Init(4) adds three copies. The second call, with 9, must
// neither add dots nor build the row again.
TEST_F(PageStatusBarTest, InitMakesNamedCopiesOfTheTemplateOnce) {
    bar->Init(4);
    bar->Init(9);
    ASSERT_EQ(bar->pageCells().size(), 4u);
    EXPECT_EQ(bar->pageCells()[0]->gameObject()->name(), "PageCell0");
    for (int k = 1; k < 4; ++k) {
        const Image* cell = bar->pageCells()[static_cast<std::size_t>(k)];
        EXPECT_EQ(cell->gameObject()->name(), "PageCell" + std::to_string(k));
        EXPECT_EQ(cell->gameObject()->parent(), bar->gameObject());
        EXPECT_EQ(cell->GetComponent<RectTransform>()->sizeDelta(), Vector2(24, 24));
        EXPECT_FALSE(cell->raycastTarget());
    }
}

TEST_F(PageStatusBarTest, NoPagesStillKeepsTheTemplateDot) {
    bar->Init(0);
    EXPECT_EQ(bar->pageCells().size(), 1u);
}

// Dots stand 60 apart around the centre, at x = (k - (n - 1) / 2) * 60. Three give -60, 0 and 60;
// four give -90, -30, 30 and 90. Only x is written, so y stays at the template's -7. The two dots
// beyond the third are hidden but still get the inactive colour.
TEST_F(PageStatusBarTest, RedrawCentresTheShownDotsAndMarksTheSelectedOne) {
    bar->Init(5);
    bar->Redraw(3, 1);
    const float expectedX[] = {-60, 0, 60};
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        const Image* cell = bar->pageCells()[static_cast<std::size_t>(k)];
        EXPECT_EQ(Shown(cell), k < 3);
        if (k < 3) {
            EXPECT_FLOAT_EQ(X(cell), expectedX[k]);
        }
        EXPECT_EQ(cell->color(), k == 1 ? ACTIVE : INACTIVE);
        EXPECT_EQ(cell->GetComponent<RectTransform>()->anchoredPosition().y, -7.0f);
    }
    // A longer row must bring back a dot hidden by the last call and move those already showing.
    bar->Redraw(4, 3);
    EXPECT_FLOAT_EQ(X(bar->pageCells()[0]), -90.0f);
    EXPECT_FLOAT_EQ(X(bar->pageCells()[3]), 90.0f);
    EXPECT_EQ(bar->pageCells()[3]->color(), ACTIVE);
}

// A lone dot would tell the player nothing, so with one page even dot 0 is hidden, though three
// exist.
TEST_F(PageStatusBarTest, ASinglePageShowsNoDots) {
    bar->Init(3);
    bar->Redraw(1, 0);
    for (const Image* cell : bar->pageCells()) EXPECT_FALSE(Shown(cell));
}

}  // namespace
