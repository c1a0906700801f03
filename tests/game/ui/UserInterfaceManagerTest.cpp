// The interface manager in the shipped game scene: the cover and uncover fades, the canvases'
// layout width, and the switch between the game pages and the menu.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "game/core/Configuration.h"
#include "game/ui/MenuFixture.h"

using namespace salto;

namespace {

class UserInterfaceManagerTest : public test::MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        ui->AllHided += [this] { log.push_back("hided"); };
        ui->AllShowed += [this] { log.push_back("showed"); };
    }
    void SetAlpha(float alpha) {
        auto* panel = harness->Get<Image>("Game/FadeCanvas/ObstructionPanel");
        Color c = panel->color();
        c.a = alpha;
        panel->SetColor(c);
    }
    bool FadeCanvasShown() const { return ui->fadeCanvas()->activeSelf(); }
    // Frames until the log gets another entry, at most `limit`; -1 when none came.
    int FramesUntilLogged(int limit) {
        const std::size_t before = log.size();
        for (int frame = 1; frame <= limit; ++frame) {
            harness->Step();
            if (log.size() > before) return frame;
        }
        return -1;
    }
    std::vector<std::string> log;
};

TEST_F(UserInterfaceManagerTest, InitCoversTheScreenAndHidesBothPageGroupsOnce) {
    // Before Init the scene leaves a level playable: game pages up, nothing covering them.
    EXPECT_TRUE(GamePagesShown());
    EXPECT_FALSE(FadeCanvasShown());
    ui->Init();
    EXPECT_FALSE(GamePagesShown());
    EXPECT_FALSE(MenuShown());
    EXPECT_TRUE(FadeCanvasShown());
    EXPECT_EQ(ui->obstructionAlpha(), 1.0f);
    EXPECT_EQ(ui->visibleTransitionSpeed(), GameDatabase::menuSettingsData()->obstructionPanelFadeSpeed());
    // The panel keeps its authored colour; only the alpha is the fade.
    const Color c = harness->Get<Image>("Game/FadeCanvas/ObstructionPanel")->color();
    EXPECT_LT(c.r, 0.1f);

    ui->EnableGamePage();
    ui->ShowAll();
    harness->Step(3);
    ui->Init();  // a second Init changes nothing
    EXPECT_TRUE(GamePagesShown());
    EXPECT_LT(ui->obstructionAlpha(), 1.0f);
}

TEST_F(UserInterfaceManagerTest, AFadeAlreadyAtItsEndAnswersInsideTheCall) {
    ui->Init();
    ui->HideAll();  // opaque after Init
    EXPECT_EQ(log, (std::vector<std::string>{"hided"}));
    EXPECT_FALSE(ui->isFading());

    log.clear();
    SetAlpha(-0.02f);  // a transparent panel a little past 0, as an uncover fade leaves it
    ui->ShowAll();
    EXPECT_EQ(log, (std::vector<std::string>{"showed"}));
    EXPECT_FALSE(FadeCanvasShown());
    EXPECT_FALSE(ui->isFading());
}

TEST_F(UserInterfaceManagerTest, ShowAllDuringACoverAbandonsItAndFadesBackFromWhereItWas) {
    ui->Init();
    SetAlpha(0.0f);
    ui->HideAll();
    EXPECT_TRUE(FadeCanvasShown());
    harness->Step(10);
    const float reached = ui->obstructionAlpha();
    ASSERT_GT(reached, 0.2f);
    ASSERT_LT(reached, 1.0f);

    ui->ShowAll();
    EXPECT_LT(ui->obstructionAlpha(), reached) << "the first uncover step runs inside the call";
    ASSERT_NE(FramesUntilLogged(120), -1);
    EXPECT_EQ(log, (std::vector<std::string>{"showed"})) << "the abandoned cover never reports";
    EXPECT_LE(ui->obstructionAlpha(), 0.0f);
    EXPECT_FALSE(FadeCanvasShown());
    harness->Step(120);
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(UserInterfaceManagerTest, ASubscriberThatStartsTheOtherFadeFromTheEventGetsOnlyThatFade) {
    ui->Init();
    SetAlpha(0.5f);
    ui->AllHided += [this] { ui->ShowAll(); };
    ui->HideAll();
    ASSERT_NE(FramesUntilLogged(120), -1);
    EXPECT_EQ(log, (std::vector<std::string>{"hided"}));
    EXPECT_TRUE(ui->isFading()) << "the uncover fade started from the event runs on";
    ASSERT_NE(FramesUntilLogged(120), -1);
    EXPECT_EQ(log, (std::vector<std::string>{"hided", "showed"}));
    EXPECT_FALSE(FadeCanvasShown());
}

TEST_F(UserInterfaceManagerTest, ACoverTakesOneStepPerFrameOfScaledTime) {
    const float speed = GameDatabase::menuSettingsData()->obstructionPanelFadeSpeed();
    ASSERT_EQ(speed, 2.0f) << "the frame counts below are worked out for the shipped speed";
    struct Case {
        float timeScale;
        double frameTime;
        int frames;  // after HideAll until AllHided; -1: never
    } cases[] = {
        {1.0f, 1.0 / 64.0, 32},                            // 2 / 64 per step: 32 steps, the first inside HideAll
        {2.0f, 1.0 / 64.0, 16},                            // twice as fast at twice the time scale
        {Configuration::JUMP_TIME_SCALE, 1.0 / 60.0, 26},  // play speed: 1 / (2 * 1.175 / 60) = 25.5 steps
        {0.0f, 1.0 / 60.0, -1},                            // stands still while the game is frozen
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.timeScale);
        harness->SetFrameTime(c.frameTime);
        Time::SetTimeScale(c.timeScale);
        harness->Step();  // the frame time of the call comes from the last frame
        ui->Init();
        SetAlpha(0.0f);
        log.clear();
        ui->HideAll();
        EXPECT_EQ(FramesUntilLogged(200), c.frames);
        if (c.frames < 0) {
            EXPECT_EQ(ui->obstructionAlpha(), 0.0f);
        }
        ui->StopAllRoutines();
    }
}

TEST_F(UserInterfaceManagerTest, TheAlphaIsNotClampedAndTheNextFadeStartsFromIt) {
    harness->SetFrameTime(1.0 / 60.0);
    harness->Step();
    ui->Init();
    SetAlpha(0.0f);
    ui->HideAll();
    ASSERT_NE(FramesUntilLogged(120), -1);
    const float over = ui->obstructionAlpha();
    EXPECT_GT(over, 1.0f) << "30 steps of 2/60 in single precision end just past 1";
    ui->ShowAll();
    EXPECT_NEAR(ui->obstructionAlpha(), over - 2.0f / 60.0f, 1e-6f);
}

TEST_F(UserInterfaceManagerTest, ReferenceWidthByAspectClass) {
    struct Case {
        ScreenAspectRatio ratio;
        float width;
    } cases[] = {{ScreenAspectRatio::r19_5_9, 2200},
                 {ScreenAspectRatio::r19_5_8, 2350},
                 {ScreenAspectRatio::r16_9, 1920},
                 {ScreenAspectRatio::r4_3, 1800},
                 {static_cast<ScreenAspectRatio>(9), 2200}};
    for (const auto& c : cases) EXPECT_EQ(UserInterfaceManager::ReferenceWidth(c.ratio), c.width);
}

TEST_F(UserInterfaceManagerTest, OnA4To3ScreenEveryCanvasOfTheGameIsLaidOutFor1800By1080) {
    Boot(1440, 1080);
    ASSERT_EQ(SettingsManager::screenAspectRatio(), ScreenAspectRatio::r4_3);
    ui->Init();
    // Every root canvas of the game scene with a scaler is one of the manager's.
    std::vector<Canvas*> canvases;
    harness->runtime().FindComponents<Canvas>(canvases);
    int scaled = 0;
    for (Canvas* canvas : canvases) {
        auto* scaler = canvas->GetComponent<CanvasScaler>();
        if (!scaler || !canvas->isRootCanvas()) continue;
        ++scaled;
        SCOPED_TRACE(canvas->gameObject()->name());
        EXPECT_EQ(scaler->referenceResolution(), Vector2(1800, 1080));
    }
    EXPECT_EQ(scaled, static_cast<int>(ui->childCanvasScalers().size()));
}

TEST_F(UserInterfaceManagerTest, ExactlyOnePageGroupIsShownAndTheMenuReopensItsLastPage) {
    ui->Init();
    ui->EnableMenuPage(false);
    EXPECT_TRUE(MenuShown());
    EXPECT_FALSE(GamePagesShown());
    EXPECT_EQ(menu->currentPage(), 0);
    EXPECT_TRUE(menu->menuPages()[0]->gameObject()->activeSelf());
    EXPECT_FALSE(bar->backButton()->activeSelf());

    menu->OpenPage(3);
    ui->EnableGamePage();
    EXPECT_FALSE(MenuShown());
    EXPECT_TRUE(GamePagesShown());

    ui->EnableMenuPage(true);  // over a paused level: with the way back
    EXPECT_EQ(menu->currentPage(), 3);
    for (int i = 0; i < static_cast<int>(menu->menuPages().size()); ++i)
        EXPECT_EQ(menu->menuPages()[static_cast<std::size_t>(i)]->gameObject()->activeSelf(), i == 3) << i;
    EXPECT_TRUE(bar->backButton()->activeSelf());
}

}  // namespace
