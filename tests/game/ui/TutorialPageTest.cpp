/*
 * Loads the tutorial page prefab alone into a bare harness and checks its progress panel and skip
 * button. The content database supplies the language, and the page turns it into text when the
 * panel is shown. The screen size, the preference store and the database are static state shared
 * with other tests, so the fixture sets them up before the prefab is created and puts them back
 * afterwards.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/SceneLoader.h"
#include "engine/core/Harness.h"
#include "engine/platform/Device.h"
#include "engine/platform/MemoryPreferenceStore.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UITestInput.h"
#include "game/data/GameDatabase.h"
#include "game/ui/TutorialPage.h"

using namespace salto;

namespace {

// The shipped tutorial page prefab over the shipped content database.
class TutorialPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        Device::SetScreenSize(1920, 1080);
        // The in-memory store goes in before the database starts, so that what the database reads
        // or saves stays inside the test.
        Preferences::Use(&store);
        GameDatabase::ResetForTests();
        harness.runtime().AddSystem<UISystem>();
        GameDatabase::Init(harness.assets().Load<GameDatabaseData>("data/GameDatabase.json"));
        ASSERT_TRUE(GameDatabase::isInit());
        std::string error;
        root = SceneLoader::Instantiate(harness.runtime(), harness.assets(), "prefabs/tutorial_page.json", nullptr, &error);
        ASSERT_NE(root, nullptr) << error;
        page = root->GetComponent<TutorialPage>();
        ASSERT_NE(page, nullptr);
    }
    void TearDown() override {
        GameDatabase::ResetForTests();
        // The store is a member and dies with the fixture, so the static pointer to it must be
        // cleared here or it would dangle into the next test.
        Preferences::Use(nullptr);
        Device::Reset();
    }

    MemoryPreferenceStore store;
    Harness harness;
    Object* root = nullptr;
    TutorialPage* page = nullptr;
};

}  // namespace

TEST_F(TutorialPageTest, TheInstructionIsTheHoldWordInEveryLanguage) {
    // The position in this array is the language index, 0 to 6. The loop bound is a separate 7, so
    // a new language needs both changed; raising the bound alone would read past the end.
    const char* expected[] = {"TOUCH AND HOLD", "НАЖМИТЕ И УДЕРЖИВАЙТЕ", "TOQUE E SEGURE", "TOCA Y MANTÉN",
                              "TOCCA E TIENI PREMUTO", "TAPEZ ET MAINTENEZ", "TIPPEN UND HALTEN"};
    for (int language = 0; language < 7; ++language) {
        GameDatabase::SetLanguageIndex(language);
        page->ShowProgressPanel();
        EXPECT_EQ(page->progressText()->text(), expected[language]) << "language " << language;
        EXPECT_TRUE(page->progressPanel()->activeSelf());
    }
}

TEST_F(TutorialPageTest, ALanguageChangeShowsAtTheNextShowingNotOnThePanelAlreadyShown) {
    GameDatabase::SetLanguageIndex(0);
    page->ShowProgressPanel();
    GameDatabase::SetLanguageIndex(6);
    // The text is written only by ShowProgressPanel, so running frames does not pick up the new
    // language.
    harness.Step(2);
    EXPECT_EQ(page->progressText()->text(), "TOUCH AND HOLD");
    page->HideProgressPanel();
    EXPECT_FALSE(page->progressPanel()->activeSelf());
    page->ShowProgressPanel();
    EXPECT_EQ(page->progressText()->text(), "TIPPEN UND HALTEN");
}

TEST_F(TutorialPageTest, TheBarShowsTheAmountAnEmptyBarBelowZeroAndAFullOneAboveOne) {
    // Amounts from 0 to 1 pass unchanged, as 0.37 does; outside that range the nearer end is used,
    // so -0.5 gives 0 and 1.6 gives 1.
    struct Case {
        float amount;
        float fill;
    } cases[] = {{0.0f, 0.0f}, {0.37f, 0.37f}, {1.0f, 1.0f}, {-0.5f, 0.0f}, {1.6f, 1.0f}};
    for (const auto& c : cases) {
        page->SetProgressAmount(c.amount);
        EXPECT_FLOAT_EQ(page->progressBar()->fillAmount(), c.fill) << "amount " << c.amount;
    }
}

TEST_F(TutorialPageTest, TheSkipButtonRaisesItsEventOnPressAndCanBeHidden) {
    int raised = 0;
    page->SkipTutorialButtonDown += [&] { ++raised; };
    harness.Step(1);
    UITestInput::Press(harness.runtime(), "TutorialPage/SkipButton");
    harness.Step(1);
    EXPECT_EQ(raised, 1);  // on the press, not the release
    UITestInput::Release(harness.runtime(), "TutorialPage/SkipButton");
    harness.Step(1);
    EXPECT_EQ(raised, 1);
    page->SetActiveSkipTutorialButton(false);
    EXPECT_FALSE(page->skipTutorialButton()->activeSelf());
    // The input helper throws for a hidden target instead of quietly missing it.
    EXPECT_THROW(UITestInput::Click(harness.runtime(), "TutorialPage/SkipButton"), std::runtime_error);
    page->SetActiveSkipTutorialButton(true);
    EXPECT_TRUE(page->skipTutorialButton()->activeSelf());
}

TEST_F(TutorialPageTest, TheProgressPanelLetsTouchesThroughToTheJumpButtonBelow) {
    // The panel lies over the gameplay page; a touch on it must reach the page, never stop here.
    harness.Step(1);
    // No touch is sent here; the test reads the flag on each image, since a single one left as a
    // raycast target could catch the touch.
    for (const char* path : {"TutorialPage/ProgressPanel", "TutorialPage/ProgressPanel/BarTrack",
                             "TutorialPage/ProgressPanel/BarTrack/Bar"}) {
        auto* image = harness.Get<Image>(path);
        ASSERT_NE(image, nullptr) << path;
        EXPECT_FALSE(image->raycastTarget()) << path;
    }
}
