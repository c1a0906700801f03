/*
 * Sends synthetic pointer input through the UI system and checks which element hears it. A typical
 * test queues downs, moves and ups, runs a frame to deliver them, then compares the text log that
 * the recorders on its elements share. Taking the log also empties it, so each comparison covers
 * what happened since the previous one. The first group of tests queues raw pointers under ids of
 * its own choosing. The second goes through UITestInput, which finds an object by its path and
 * uses pointer ids counted up from FIRST_SCRIPTED_POINTER_ID.
 */
#include <stdexcept>

#include "engine/ui/UITestInput.h"
#include "engine/ui/UITestScene.h"

using namespace salto;
using namespace salto::test;
using Log = std::vector<std::string>;

namespace {

class UIPointerRouting : public UITestScene {};

TEST_F(UIPointerRouting, DownGoesToTheTopMostTargetAcrossSiblingsAndCanvases) {
    Object* low = MakeCanvas("Low", 0);
    // Under spans x from -400 to 400, Over from -100 to 300 and Popup from -350 to -250. So x =
    // 150 lies in two siblings of one canvas, -150 in Under alone, and -300 in elements of two
    // canvases.
    MakeElement("Under", low, {0, 0}, {800, 400});
    MakeElement("Over", low, {100, 0}, {400, 400});  // later sibling: drawn on top
    // Created before "Low" in hierarchy terms does not matter: the sort order puts it on top.
    Object* high = MakeCanvas("High", 5);
    MakeElement("Popup", high, {-300, 0}, {100, 100});

    Tap(1, At(150, 0), At(150, 0));
    EXPECT_EQ(TakeLog(), (Log{"down Over #1", "up Over #1", "click Over #1"}));
    Tap(1, At(-150, 0), At(-150, 0));  // only "Under" is there
    EXPECT_EQ(TakeLog(), (Log{"down Under #1", "up Under #1", "click Under #1"}));
    Tap(1, At(-300, 0), At(-300, 0));  // "Popup" over "Under"
    EXPECT_EQ(TakeLog(), (Log{"down Popup #1", "up Popup #1", "click Popup #1"}));

    // Raising the low canvas above puts its elements on top.
    low->GetComponent<Canvas>()->SetSortingOrder(9);
    Tap(1, At(-300, 0), At(-300, 0));
    EXPECT_EQ(TakeLog(), (Log{"down Under #1", "up Under #1", "click Under #1"}));
    // And sibling order decides within a canvas.
    runtime->Find("Low/Under")->transform().SetAsLastSibling();
    Tap(1, At(150, 0), At(150, 0));
    EXPECT_EQ(TakeLog(), (Log{"down Under #1", "up Under #1", "click Under #1"}));
}

TEST_F(UIPointerRouting, ChildGraphicBubblesToTheFirstEnabledHandlerAbove) {
    Object* canvas = MakeCanvas("C");
    Object* button = MakeElement("Button", canvas, {0, 0}, {300, 100});
    Object* frame = MakeElement("Frame", button, {0, 0}, {300, 100});
    // The icon has a raycast-target image but no recorder, so it is the graphic that gets hit
    // while some object above it is notified.
    Object* icon = MakeElement("Icon", frame, {0, 0}, {50, 50}, false);

    Tap(3, At(0, 0), At(0, 0));
    EXPECT_EQ(TakeLog(), (Log{"down Frame #3", "up Frame #3", "click Frame #3"}));
    PointerRecorder* frameRec = frame->GetComponent<PointerRecorder>();
    // The raycast result and rawPointerPress keep the graphic that was hit; pointerPress names the
    // object whose handler took the down.
    EXPECT_EQ(frameRec->lastClick.pointerCurrentRaycast.gameObject, icon);
    EXPECT_EQ(frameRec->lastClick.pointerPress, frame);
    EXPECT_EQ(frameRec->lastClick.rawPointerPress, icon);

    // A disabled handler does not take events; they go on to the next one up.
    frameRec->SetEnabled(false);
    // Frame's object is still active and the icon is still what gets hit; only the search upwards
    // for a handler ends one level higher.
    Tap(3, At(0, 0), At(0, 0));
    EXPECT_EQ(TakeLog(), (Log{"down Button #3", "up Button #3", "click Button #3"}));
}

TEST_F(UIPointerRouting, ReleaseGoesToThePressedElementAndClicksOnlyOnIt) {
    Object* canvas = MakeCanvas("C");
    MakeElement("A", canvas, {-200, 0}, {100, 100});
    MakeElement("B", canvas, {200, 0}, {100, 100});

    // Slides off onto another button: A still gets its up, nobody a click.
    Tap(1, At(-200, 0), At(200, 0));
    EXPECT_EQ(TakeLog(), (Log{"down A #1", "up A #1"}));
    // Slides off into empty space.
    Tap(1, At(-200, 0), At(0, 300));
    EXPECT_EQ(TakeLog(), (Log{"down A #1", "up A #1"}));
    // Slides off and back on before lifting: a click.
    ui->QueuePointerDown(1, At(-200, 0));
    ui->QueuePointerMove(1, At(200, 0));
    // A covers -250 to -150 by -50 to 50, so this point is inside it without being the press
    // point: the click depends on the element under the release, not on a return to the same spot.
    ui->QueuePointerMove(1, At(-190, 10));
    ui->QueuePointerUp(1, At(-190, 10));
    Frame();
    EXPECT_EQ(TakeLog(), (Log{"down A #1", "up A #1", "click A #1"}));
    // Down on empty space and up on a button: neither down nor up nor click for it.
    Tap(1, At(0, 300), At(200, 0));
    EXPECT_EQ(TakeLog(), Log{});
}

TEST_F(UIPointerRouting, EventDataCarriesPressAndReleasePositions) {
    Object* canvas = MakeCanvas("C");
    Object* a = MakeElement("A", canvas, {0, 0}, {200, 200});
    Tap(7, At(-50, 20), At(40, -30));
    // The recorder copies the event data on a click, so it can be read after the frame. Both
    // points lie inside the 200 by 200 square; otherwise no click would come and this copy would
    // stay at its defaults.
    const PointerEventData& e = a->GetComponent<PointerRecorder>()->lastClick;
    EXPECT_EQ(e.pointerId, 7);
    EXPECT_EQ(e.pressPosition, At(-50, 20));
    EXPECT_EQ(e.position, At(40, -30));
    EXPECT_EQ(e.pointerPressRaycast.gameObject, a);
}

TEST_F(UIPointerRouting, TwoTouchesHoldTwoElementsAtOnce) {
    Object* canvas = MakeCanvas("C");
    MakeElement("Jump", canvas, {-400, 0}, {200, 200});
    MakeElement("Trick", canvas, {400, 0}, {200, 200});

    ui->QueuePointerDown(1, At(-400, 0));
    Frame();
    ui->QueuePointerDown(2, At(400, 0));
    Frame();
    EXPECT_TRUE(ui->IsPointerDown(1));
    EXPECT_EQ(ui->pressedObject(2), runtime->Find("C/Trick"));
    // Finger 1 slides onto the trick button and lifts: only the jump button hears about it.
    ui->QueuePointerUp(1, At(400, 0));
    Frame();
    // Presses are kept per pointer id, so lifting finger 1 over the element that finger 2 holds
    // must leave finger 2's press alone.
    EXPECT_TRUE(ui->IsPointerDown(2));
    ui->QueuePointerUp(2, At(400, 0));
    Frame();
    // The log was not taken in between, so this one comparison fixes the order over all four
    // frames. Jump gets no click because finger 1 lifted outside it.
    EXPECT_EQ(TakeLog(), (Log{"down Jump #1", "down Trick #2", "up Jump #1", "up Trick #2", "click Trick #2"}));
    // An up for a pointer that is not down does nothing.
    ui->QueuePointerUp(2, At(400, 0));
    Frame();
    EXPECT_EQ(TakeLog(), Log{});
}

TEST_F(UIPointerRouting, SecondDownWithoutUpReleasesTheFirstPressWithoutAClick) {
    Object* canvas = MakeCanvas("C");
    MakeElement("A", canvas, {-200, 0}, {100, 100});
    MakeElement("B", canvas, {200, 0}, {100, 100});
    // All three events wait for one frame, so the second down meets a pointer that is still
    // pressed on A. A must get its up before B gets its down, and B's press then completes as an
    // ordinary click.
    ui->QueuePointerDown(1, At(-200, 0));
    ui->QueuePointerDown(1, At(200, 0));
    ui->QueuePointerUp(1, At(200, 0));
    Frame();
    EXPECT_EQ(TakeLog(), (Log{"down A #1", "up A #1", "down B #1", "up B #1", "click B #1"}));
}

TEST_F(UIPointerRouting, InactiveObjectsAndCanvasesAreIgnored) {
    Object* canvas = MakeCanvas("C");
    // Below is created first, so whatever is made after it would cover it at the centre. A tap
    // that reaches it shows that all the others were passed over.
    MakeElement("Below", canvas, {0, 0}, {400, 400});
    Object* hidden = MakeElement("Hidden", canvas, {0, 0}, {100, 100});
    Object* panel = runtime->CreateObject("Panel", canvas);  // no RectTransform: fills the canvas
    MakeElement("InPanel", panel, {0, 0}, {100, 100});
    Object* disabledImage = MakeElement("DisabledImage", canvas, {0, 0}, {100, 100});

    hidden->SetActive(false);
    panel->SetActive(false);
    // The object and its recorder stay active here; without an enabled image there is nothing to
    // hit, so the recorder is not reached.
    disabledImage->GetComponent<Image>()->SetEnabled(false);
    Tap(1, At(0, 0), At(0, 0));
    EXPECT_EQ(TakeLog(), (Log{"down Below #1", "up Below #1", "click Below #1"}));

    // Hidden and DisabledImage are still off, which leaves InPanel as the topmost target.
    panel->SetActive(true);
    Tap(1, At(0, 0), At(0, 0));
    EXPECT_EQ(TakeLog(), (Log{"down InPanel #1", "up InPanel #1", "click InPanel #1"}));

    // Only the component is disabled and the objects below it stay active, yet none of them may be
    // hit.
    canvas->GetComponent<Canvas>()->SetEnabled(false);
    Tap(1, At(0, 0), At(0, 0));
    EXPECT_EQ(TakeLog(), Log{});
}

TEST_F(UIPointerRouting, PressedElementHiddenBeforeTheUpGetsNoUp) {
    Object* canvas = MakeCanvas("C");
    Object* a = MakeElement("A", canvas, {0, 0}, {100, 100});
    ui->QueuePointerDown(1, At(0, 0));
    // The down has to be delivered while A is still active, so it needs a frame of its own before
    // the hide.
    Frame();
    a->SetActive(false);
    ui->QueuePointerUp(1, At(0, 0));
    Frame();
    EXPECT_EQ(TakeLog(), (Log{"down A #1"}));
    // The pointer's own state is cleared by the up even though no handler was told about it.
    EXPECT_FALSE(ui->IsPointerDown(1));
}

TEST_F(UIPointerRouting, PressedElementDestroyedBeforeTheUpIsForgotten) {
    Object* canvas = MakeCanvas("C");
    Object* a = MakeElement("A", canvas, {0, 0}, {100, 100});
    ui->QueuePointerDown(1, At(0, 0));
    Frame();
    runtime->Destroy(a);
    Frame();
    // The pointer outlives what it pressed: it still counts as down, with a null pressed object,
    // until its up arrives.
    EXPECT_TRUE(ui->IsPointerDown(1));
    EXPECT_EQ(ui->pressedObject(1), nullptr);
    ui->QueuePointerUp(1, At(0, 0));
    Frame();
    EXPECT_EQ(TakeLog(), (Log{"down A #1"}));
}

TEST_F(UIPointerRouting, NonTargetGraphicsDoNotBlock) {
    Object* canvas = MakeCanvas("C");
    MakeElement("Button", canvas, {0, 0}, {200, 200});
    Object* glow = MakeElement("Glow", canvas, {0, 0}, {400, 400}, false);
    // Glow is drawn over Button and covers it completely; with this off, the hit test goes on to
    // what lies beneath.
    glow->GetComponent<Image>()->SetRaycastTarget(false);
    Object* label = runtime->CreateObject("Label", canvas);
    // The label is the last sibling and covers the button too, so it would take the tap if texts
    // were targets by default.
    label->AddComponent<RectTransform>()->SetSizeDelta({400, 400});
    label->AddComponent<Text>();  // texts are not targets unless asked
    Tap(1, At(0, 0), At(0, 0));
    EXPECT_EQ(TakeLog(), (Log{"down Button #1", "up Button #1", "click Button #1"}));

    // A target with no handler anywhere above swallows the press.
    glow->GetComponent<Image>()->SetRaycastTarget(true);
    // Bubbling goes from the hit graphic to its parents. Button is a sibling of Glow, not a
    // parent, so it hears nothing although it lies under the same point.
    Tap(1, At(0, 0), At(0, 0));
    EXPECT_EQ(TakeLog(), Log{});
}

TEST_F(UIPointerRouting, ACoverThatPassesKeysStopsTouchesButNotAKeysPress) {
    Object* canvas = MakeCanvas("C");
    MakeElement("Button", canvas, {0, 0}, {200, 200});
    // The cover's canvas sorts above the button's, and the cover has no recorder, so a press it
    // takes shows up as an empty log.
    Object* cover = MakeElement("Cover", MakeCanvas("Fade", 100), {0, 0}, {2000, 2000}, false);
    cover->GetComponent<Image>()->SetPassesKeys(true);
    Tap(1, At(0, 0), At(0, 0));
    EXPECT_EQ(TakeLog(), Log{}) << "a touch stops at the cover";
    // The last argument marks the press as a key's. The up is queued without it, and the click
    // must still come, so the cover may not get between press and release either.
    ui->QueuePointerDown(2, At(0, 0), true);
    Frame();
    ui->QueuePointerUp(2, At(0, 0));
    Frame();
    EXPECT_EQ(TakeLog(), (Log{"down Button #2", "up Button #2", "click Button #2"}));

    // Without it the cover takes keys too.
    cover->GetComponent<Image>()->SetPassesKeys(false);
    ui->QueuePointerDown(2, At(0, 0), true);
    Frame();
    ui->QueuePointerUp(2, At(0, 0));
    Frame();
    EXPECT_EQ(TakeLog(), Log{});
}

TEST_F(UIPointerRouting, RotatedAndScaledRectanglesAreHitWhereTheyAreDrawn) {
    Object* canvas = MakeCanvas("C");
    Object* diamond = MakeElement("Diamond", canvas, {0, 0}, {200, 200});
    // The turned square has its corners on the axes at 100 × √2, about 141, and a point is inside
    // while |x| + |y| stays below that: 120 is inside, 90 + 90 = 180 is not.
    diamond->transform().SetLocalEulerAngles({0, 0, 45});
    Object* wide = MakeElement("Wide", canvas, {0, 300}, {100, 100});
    // Three times 100 units reaches 150 to each side of the centre, so 140 hits and 160 misses.
    wide->transform().SetLocalScale({3, 1, 1});

    struct Case {
        Vector2 point;
        const char* expected;
    };
    const Case cases[] = {
        {At(120, 0), "Diamond"},  // along the diagonal of the turned square
        {At(90, 90), nullptr},    // a corner of the unturned square, outside the diamond
        {At(140, 300), "Wide"},   // outside 100 units wide, inside 300
        {At(160, 300), nullptr},
    };
    for (const Case& c : cases) {
        // No frame runs between building the scene and these raycasts, so the hit test has to work
        // from the current transforms without one.
        Graphic* g = ui->Raycast(c.point);
        SCOPED_TRACE(testing::Message() << c.point.x << ", " << c.point.y);
        // A miss becomes the same text on both sides, so a null graphic is not dereferenced and a
        // failure prints readable names.
        EXPECT_EQ(g ? g->gameObject()->name() : std::string("(nothing)"), c.expected ? c.expected : "(nothing)");
    }
}

TEST_F(UIPointerRouting, ButtonHiddenByItsOwnDownLetsTheNextPressThrough) {
    // A down handler that hides its own button: the up is not delivered, the next frame's press
    // falls through to what is below.
    struct HideOnDown : Component, IPointerDownHandler {
        void OnPointerDown(PointerEventData&) override { gameObject()->SetActive(false); }
    };
    Object* canvas = MakeCanvas("C");
    MakeElement("Below", canvas, {0, 0}, {300, 300});
    // Top has no recorder and HideOnDown logs nothing, so an empty log after the first tap means
    // that Below received no part of it.
    Object* top = MakeElement("Top", canvas, {0, 0}, {100, 100}, false);
    top->AddComponent<HideOnDown>();
    // Down and up share a frame, so the hide falls between them. The release is then over Below,
    // which did not take the down and so gets neither up nor click.
    Tap(1, At(0, 0), At(0, 0));
    EXPECT_EQ(TakeLog(), Log{});
    Tap(1, At(0, 0), At(0, 0));
    EXPECT_EQ(TakeLog(), (Log{"down Below #1", "up Below #1", "click Below #1"}));
}

// ---- scripted presses ----

class UIScriptedInput : public UITestScene {};

TEST_F(UIScriptedInput, PressReleaseAndClickRouteThroughTheElementCentre) {
    Object* canvas = MakeCanvas("C", 0, {960, 540});  // scale 2: centres are in pixels
    Object* a = MakeElement("A", canvas, {-200, 100}, {100, 50});
    // Canvas units count double here: x is 960 + 2 × (-200) = 560 and y is 540 + 2 × 100 = 740,
    // the position the click below has to report.
    EXPECT_EQ(UITestInput::ScreenCenter(*runtime, "C/A"), Vector2(960 - 400, 540 + 200));

    UITestInput::Click(*runtime, "C/A");
    Frame();
    std::string first = std::to_string(UISystem::FIRST_SCRIPTED_POINTER_ID);
    EXPECT_EQ(TakeLog(), (Log{"down A #" + first, "up A #" + first, "click A #" + first}));
    EXPECT_EQ(a->GetComponent<PointerRecorder>()->lastClick.position, Vector2(560, 740));

    // Press only puts the pointer down. It takes the next id after the click's and stays held
    // across frames until a Release for the same path.
    UITestInput::Press(*runtime, "C/A");
    Frame();
    std::string second = std::to_string(UISystem::FIRST_SCRIPTED_POINTER_ID + 1);
    EXPECT_EQ(TakeLog(), (Log{"down A #" + second}));
    // Release is given only a path, so a path can hold one press at a time; a second press is
    // refused instead of replacing the first.
    EXPECT_THROW(UITestInput::Press(*runtime, "C/A"), std::runtime_error);  // still held
    // Hidden while held: the release still goes out, from where the press was.
    a->SetActive(false);
    UITestInput::Release(*runtime, "C/A");
    Frame();
    EXPECT_FALSE(ui->IsPointerDown(UISystem::FIRST_SCRIPTED_POINTER_ID + 1));
    EXPECT_EQ(TakeLog(), Log{});  // hidden: its recorder is inactive and hears nothing
    // The release above used up the held press although the object was hidden, so there is nothing
    // left to let go.
    EXPECT_THROW(UITestInput::Release(*runtime, "C/A"), std::runtime_error);
}

TEST_F(UIScriptedInput, TwoScriptedPressesAreTwoPointers) {
    Object* canvas = MakeCanvas("C");
    MakeElement("A", canvas, {-200, 0}, {100, 100});
    MakeElement("B", canvas, {200, 0}, {100, 100});
    UITestInput::Press(*runtime, "C/A");
    UITestInput::Press(*runtime, "C/B");
    Frame();
    // The path must lead back to the pointer that pressed A, not to the latest one, which is
    // holding B.
    UITestInput::Release(*runtime, "C/A");
    Frame();
    std::string a = std::to_string(UISystem::FIRST_SCRIPTED_POINTER_ID);
    std::string b = std::to_string(UISystem::FIRST_SCRIPTED_POINTER_ID + 1);
    EXPECT_EQ(TakeLog(), (Log{"down A #" + a, "down B #" + b, "up A #" + a, "click A #" + a}));
    EXPECT_TRUE(ui->IsPointerDown(UISystem::FIRST_SCRIPTED_POINTER_ID + 1));
}

TEST_F(UIScriptedInput, CoveredElementGivesThePressToItsCover) {
    Object* canvas = MakeCanvas("C");
    MakeElement("Button", canvas, {0, 0}, {100, 100});
    MakeElement("Overlay", canvas, {0, 0}, {500, 500});
    // The path only supplies the screen point. The press is then routed like any other, so the
    // larger, later sibling on top takes it.
    UITestInput::Click(*runtime, "C/Button");
    Frame();
    std::string id = std::to_string(UISystem::FIRST_SCRIPTED_POINTER_ID);
    EXPECT_EQ(TakeLog(), (Log{"down Overlay #" + id, "up Overlay #" + id, "click Overlay #" + id}));
}

TEST_F(UIScriptedInput, BadTargetsAreReportedByPath) {
    Object* canvas = MakeCanvas("C");
    MakeElement("Hidden", canvas, {0, 0}, {100, 100})->SetActive(false);
    // Loose exists and is active but has no parent, so only the check for a canvas can refuse it.
    runtime->CreateObject("Loose");
    // Turns the outcome into text, so a press that wrongly succeeds fails the comparison as "no
    // error". An exception of another type is not caught here and fails the test itself.
    auto message = [&](const std::string& path) {
        try {
            UITestInput::Press(*runtime, path);
        } catch (const std::runtime_error& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    EXPECT_EQ(message("C/Nope"), "Press 'C/Nope': no object at this path");
    EXPECT_EQ(message("C/Hidden"), "Press 'C/Hidden': the object is not active");
    EXPECT_EQ(message("Loose"), "Press 'Loose': the object is under no canvas");
}

}  // namespace
