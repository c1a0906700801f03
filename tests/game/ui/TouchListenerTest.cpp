/*
 * Drives one touch widget on a small canvas built in code, by queueing pointer events and then
 * running a frame that delivers them. The fixture's helper wires the widget's three events to a
 * log of names, so a test can check which calls came and in what order, next to the tint of the
 * button's image. The last test adds the widget by itself, because it sets a state before the
 * first activation.
 */
#include <gtest/gtest.h>

#include "engine/ui/UITestInput.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/RectTransformUtility.h"
#include "game/ui/TouchListener.h"
#include "engine/ui/UITestScene.h"

using namespace salto;

namespace {

const Color kStart{1, 1, 1, 1};
const Color kPress{0.5f, 0.5f, 0.5f, 1};

class TouchListenerTest : public test::UITestScene {
protected:
    void SetUp() override {
        UITestScene::SetUp();
        canvas = MakeCanvas("Canvas");
        button = MakeElement("Button", canvas, {0, 0}, {200, 100}, false);
        image = button->GetComponent<Image>();
        image->SetColor(kStart);
    }
    // Adds the widget to the button (created active, so Awake runs at once).
    TouchListener* AddListener(bool activeOnAwake = true, bool withImage = true) {
        // The button is off while the widget is added, so its first activation waits until
        // activeOnAwake, the image and the subscribers are in place; SetActive(true) below then
        // starts it.
        button->SetActive(false);
        auto* t = button->AddComponent<TouchListener>();
        t->activeOnAwake = activeOnAwake;
        if (withImage) {
            // Whatever the editor stored as the start colour is replaced at the first Init.
            TargetGraphicsStruct g;
            g.targetGraphic = image;
            g.startColor = Color{0, 1, 0, 1};
            g.pressColor = kPress;
            t->targetImages().push_back(g);
        }
        t->touchDown.Subscribe([this] { log.push_back("down"); });
        t->touchUp.Subscribe([this] { log.push_back("up"); });
        t->OnClick.Subscribe([this](Vector2 p) {
            log.push_back("click");
            lastPoint = p;
        });
        listener = t;
        button->SetActive(true);
        return t;
    }

    Object* canvas = nullptr;
    Object* button = nullptr;
    Image* image = nullptr;
    TouchListener* listener = nullptr;
    Vector2 lastPoint{-1, -1};
};

}  // namespace

TEST_F(TouchListenerTest, StateTableForDownAndUp) {
    auto* t = AddListener();
    EXPECT_EQ(image->color(), kStart);  // start colour captured from the image, not the stored one
    UITestInput::Press(*runtime, "Canvas/Button");
    Frame();
    EXPECT_TRUE(t->GetPressedState());
    EXPECT_EQ(image->color(), kPress);
    // A second pointer going down on the pressed widget calls nothing.
    ui->QueuePointerDown(7, UITestInput::ScreenCenter(*runtime, "Canvas/Button"));
    Frame();
    // The first release ends the press and gives up, then click. Pointer 7 is still down, but its
    // later release adds only a click.
    UITestInput::Release(*runtime, "Canvas/Button");
    Frame();
    ui->QueuePointerUp(7, UITestInput::ScreenCenter(*runtime, "Canvas/Button"));
    Frame();
    // One touchDown and one touchUp; each pointer's own down-up on the button is still a click.
    EXPECT_EQ(log, (std::vector<std::string>{"down", "up", "click", "click"}));
    EXPECT_FALSE(t->GetPressedState());
    EXPECT_EQ(image->color(), kStart);
}

// The inactive look and the pressed look share one tint, so the colour alone cannot show that a
// touch was ignored; the empty log does.
TEST_F(TouchListenerTest, InactiveIgnoresTouchesAndShowsPressTint) {
    auto* t = AddListener(false);
    EXPECT_FALSE(t->GetActiveState());
    EXPECT_EQ(image->color(), kPress);
    UITestInput::Click(*runtime, "Canvas/Button");
    Frame();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(image->color(), kPress);
}

TEST_F(TouchListenerTest, SetActiveStateFalseOnPressedWidgetCallsNoTouchUp) {
    auto* t = AddListener();
    UITestInput::Press(*runtime, "Canvas/Button");
    Frame();
    // Deactivating drops the press silently, and the release below gives neither up nor click.
    // Code that starts something on touchDown cannot count on touchUp to end it.
    t->SetActiveState(false);
    EXPECT_FALSE(t->GetPressedState());
    UITestInput::Release(*runtime, "Canvas/Button");
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"down"}));
    t->SetActiveState(true);
    EXPECT_EQ(image->color(), kStart);
}

TEST_F(TouchListenerTest, HidingAPressedWidgetCallsNothingAndShowingRestoresItsLook) {
    auto* t = AddListener();
    UITestInput::Press(*runtime, "Canvas/Button");
    Frame();
    // Hiding ends the press without repainting, so the press tint stays until the next activation
    // paints the start colour.
    button->SetActive(false);
    EXPECT_FALSE(t->GetPressedState());
    EXPECT_EQ(image->color(), kPress);  // left as it was
    button->SetActive(true);
    EXPECT_EQ(image->color(), kStart);
    EXPECT_EQ(log, (std::vector<std::string>{"down"}));
}

TEST_F(TouchListenerTest, PauseReleasesAHeldButtonOnce) {
    auto* t = AddListener();
    runtime->SendApplicationPause(true);  // released: nothing
    EXPECT_TRUE(log.empty());
    UITestInput::Press(*runtime, "Canvas/Button");
    Frame();
    // Only the first of these three calls finds a held button and gives up; the second pause and
    // the resume add nothing.
    runtime->SendApplicationPause(true);
    runtime->SendApplicationPause(true);
    runtime->SendApplicationPause(false);
    EXPECT_EQ(log, (std::vector<std::string>{"down", "up"}));
    EXPECT_FALSE(t->GetPressedState());
    EXPECT_EQ(image->color(), kStart);
}

TEST_F(TouchListenerTest, ClickReportsTheLocalPointAndEmptyImageListStillCalls) {
    AddListener(true, false);
    Vector2 center = UITestInput::ScreenCenter(*runtime, "Canvas/Button");
    // Down and up are queued together and handled in order within one frame. The offset (30, 10)
    // from the centre comes back as the local point.
    ui->QueuePointerDown(1, center + Vector2(30, 10));
    ui->QueuePointerUp(1, center + Vector2(30, 10));
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"down", "up", "click"}));
    EXPECT_NEAR(lastPoint.x, 30, 0.5f);
    EXPECT_NEAR(lastPoint.y, 10, 0.5f);
}

TEST_F(TouchListenerTest, ActiveOnAwakeReplacesAStateSetBeforeFirstActivation) {
    button->SetActive(false);
    auto* t = button->AddComponent<TouchListener>();
    t->activeOnAwake = true;
    // The first activation writes activeOnAwake over this state, so a widget meant to start
    // inactive needs activeOnAwake false.
    t->SetActiveState(false);
    button->SetActive(true);
    EXPECT_TRUE(t->GetActiveState());
}
