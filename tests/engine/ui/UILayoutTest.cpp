/*
 * Checks how UI rectangles are placed: from anchors to a local rectangle, through the canvas scale
 * to screen pixels, and back from a screen point to local units. The first tests call the layout
 * functions on a bare Runtime. The later ones build canvases and elements with the UITestScene
 * helpers and also check the order in which graphics are drawn. The screen size is held by Device
 * and not by a scene, so tests that change it affect whatever runs on the same device setting.
 */
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UITestScene.h"

using namespace salto;
using namespace salto::test;

namespace {

// Points that went through a matrix carry rounding errors, so they are compared within a
// thousandth of a unit.
void ExpectNear(const Vector2& a, const Vector2& b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
}

TEST(UILayout, AnchorsPivotAndSizeGiveTheRectangleAndPivotPosition) {
    struct Case {
        const char* name;
        Vector2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
        // In the element's own space, where the pivot is the origin. pivotInParent is that same
        // pivot measured in the parent's rectangle.
        Rect rect;
        Vector2 pivotInParent;
    };
    // Parent rectangle 400 x 200 centred on its pivot.
    const Rect parent(-200, -100, 400, 200);
    // The size is the span between the anchors plus sizeDelta. For the top strip the anchors span
    // 400 x 0 at y 100, so the size is 400 x 50. Its pivot is at the middle of the top edge, which
    // puts the rectangle at -200, -50, and the offset of -10 puts the pivot at y 90.
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {50, 30}, {-25, -15, 50, 30}, {10, 20}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -10}, {-190, -95, 380, 190}, {0, 0}},
        {"lower-left corner", {0, 0}, {0, 0}, {0, 0}, {5, 5}, {40, 20}, {0, 0, 40, 20}, {-195, -95}},
        {"upper-right corner", {1, 1}, {1, 1}, {1, 1}, {-5, -5}, {40, 20}, {-40, -20, 40, 20}, {195, 95}},
        {"top strip", {0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {0, 50}, {-200, -50, 400, 50}, {0, 90}},
        {"right half, pivot left", {0.5f, 0}, {1, 1}, {0, 0.5f}, {0, 0}, {0, 0}, {0, -100, 200, 200}, {0, 0}},
    };
    Runtime runtime;
    Object* o = runtime.CreateObject("E");
    auto* rt = o->AddComponent<RectTransform>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One element serves all the cases, so each case sets all five values and nothing is left
        // over from the one before.
        rt->SetAnchorMin(c.anchorMin);
        rt->SetAnchorMax(c.anchorMax);
        rt->SetPivot(c.pivot);
        rt->SetAnchoredPosition(c.anchored);
        rt->SetSizeDelta(c.sizeDelta);
        Rect r;
        glm::mat3 toParent;
        RectTransform::ComputeLocal(rt, o->transform(), parent, r, toParent);
        EXPECT_EQ(r, c.rect);
        ExpectNear(RectTransform::Apply(toParent, {0, 0}), c.pivotInParent);
    }
}

TEST(UILayout, CanvasMatchesTheScreenHeightUnlessTheScreenIsNarrowerThanTheLayout) {
    struct Case {
        int screenW, screenH;
        Vector2 reference;
        float scale;
        Vector2 canvasSize;
    };
    // The scale is screen height over reference height, unless that leaves fewer units across than
    // the reference width. At 1440 x 1080 it would be 1 and leave 1440 of the 1800 units, so width
    // decides: 1440 / 1800 = 0.8, and the height becomes 1080 / 0.8 = 1350. At 1280 x 720 the
    // height gives 2/3 and 1920 units across, which is enough for 1800.
    const Case cases[] = {
        {1920, 1080, {1920, 1080}, 1.0f, {1920, 1080}},
        {2560, 1080, {2200, 1080}, 1.0f, {2560, 1080}},  // wider screen: more width, same height
        {1280, 720, {1800, 1080}, 2.0f / 3.0f, {1920, 1080}},
        {3840, 2160, {1920, 1080}, 2.0f, {1920, 1080}},
        // A 4:3 screen and its layout width: the whole width shows, with more height.
        {1440, 1080, {1800, 1080}, 0.8f, {1800, 1350}},
        {800, 600, {1800, 1080}, 800.0f / 1800.0f, {1800, 1350}},
    };
    for (const Case& c : cases) {
        Device::SetScreenSize(c.screenW, c.screenH);
        Runtime runtime;
        Object* o = runtime.CreateObject("Canvas");
        auto* canvas = o->AddComponent<Canvas>();
        o->AddComponent<CanvasScaler>()->SetReferenceResolution(c.reference);
        SCOPED_TRACE(testing::Message() << c.screenW << "x" << c.screenH);
        EXPECT_FLOAT_EQ(canvas->scaleFactor(), c.scale);
        Rect r;
        glm::mat3 toScreen;
        canvas->GetRootLayout(r, toScreen);
        ExpectNear(r.size(), c.canvasSize);
        // The canvas must cover the screen exactly: its lowest corner lands on pixel 0, 0 and its
        // highest on the full screen size.
        ExpectNear(RectTransform::Apply(toScreen, r.min()), {0, 0});
        ExpectNear(RectTransform::Apply(toScreen, r.max()), {float(c.screenW), float(c.screenH)});
    }
    // The loop uses only EXPECT checks, which do not leave the test, so the screen size is put
    // back even after a failure.
    Device::Reset();
}

// GoogleTest names a suite after its fixture and does not let TEST and TEST_F share one, so the
// scene tests need a name other than UILayout.
class UILayoutScene : public UITestScene {};

TEST_F(UILayoutScene, ScreenPointToLocalPointAtTwoCanvasScales) {
    struct Case {
        int screenW, screenH;
        float scale;
    };
    // The expected local point is the same at all the scales, because the pixel offsets are
    // multiplied by the scale: 130 - 100 = 30 and 60 - 50 = 10. The element reaches from 0 to 200
    // across and 0 to 100 up from the canvas centre, so 195, 95 is inside and 205, 50 is outside.
    for (const Case& c : {Case{1920, 1080, 1.0f}, Case{3840, 2160, 2.0f}, Case{1280, 720, 2.0f / 3.0f}}) {
        SCOPED_TRACE(c.scale);
        Device::SetScreenSize(c.screenW, c.screenH);
        Object* canvas = MakeCanvas("C", 0, {1920, 1080});
        auto* rt = MakeElement("E", canvas, {100, 50}, {200, 100})->GetComponent<RectTransform>();
        Vector2 center(c.screenW * 0.5f, c.screenH * 0.5f);
        Vector2 local{-1, -1};
        ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(
            rt, center + c.scale * Vector2(130, 60), nullptr, local));
        ExpectNear(local, {30, 10});
        EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(rt, center + c.scale * Vector2(195, 95)));
        EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(rt, center + c.scale * Vector2(205, 50)));
        runtime->Destroy(canvas);
        // Destroy takes effect during a frame, so without this the old canvas would still be there
        // in the next case.
        Frame();
    }
}

TEST_F(UILayoutScene, RotationAndScaleTurnTheScreenCornersAboutThePivot) {
    Object* canvas = MakeCanvas("C", 0, {960, 540});  // 2 pixels per unit
    Object* e = MakeElement("E", canvas, {50, 0}, {100, 50});
    e->GetComponent<RectTransform>()->SetPivot({0, 0.5f});
    e->transform().SetLocalEulerAngles({0, 0, 90});
    e->transform().SetLocalScale({2, 1, 1});
    // The corners come in the order lower left, upper left, upper right, lower right, named by the
    // element's own axes and not by where they end up on the screen. Scale applies before
    // rotation: 100, 25 becomes 200, 25, then -25, 200 after the quarter turn, and -50, 400 in
    // pixels.
    Vector2 corners[4];
    e->GetComponent<RectTransform>()->GetScreenCorners(corners);
    // Pivot at (50, 0) units = (1060, 540) px. Local x runs up the screen, local y to the left.
    ExpectNear(corners[0], {1060 + 50, 540});        // lower-left (0, -25)
    ExpectNear(corners[1], {1060 - 50, 540});        // upper-left (0, 25)
    ExpectNear(corners[2], {1060 - 50, 540 + 400});  // upper-right (100, 25), x scaled by 2
    ExpectNear(corners[3], {1060 + 50, 540 + 400});
    Vector2 local;
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(e->GetComponent<RectTransform>(),
                                                                         {1060 - 20, 540 + 100}, nullptr, local));
    // The way back undoes the steps in reverse: -20, 100 pixels are -10, 50 units, turning back
    // gives 50, 10, and dividing x by its scale of 2 gives 25, 10.
    ExpectNear(local, {25, 10});
}

TEST_F(UILayoutScene, NestedRectanglesAndPlainObjectsFollowTheirParents) {
    Object* canvas = MakeCanvas("C");
    Object* panel = MakeElement("Panel", canvas, {-100, 0}, {400, 300}, false);
    Object* group = runtime->CreateObject("Group", panel);  // no RectTransform: fills the panel
    Object* bar = MakeElement("Bar", group, {0, 0}, {-20, 40}, false);
    auto* barRt = bar->GetComponent<RectTransform>();
    barRt->SetAnchorMin({0, 0});
    barRt->SetAnchorMax({1, 0});
    barRt->SetPivot({0.5f, 0});
    barRt->SetAnchoredPosition({0, 10});
    // The anchors span the group's bottom edge, 400 wide and 0 high, so the size is 400 - 20 = 380
    // by 0 + 40 = 40. The width of 400 can only come from the panel, through the group.
    EXPECT_EQ(barRt->rect(), Rect(-190, 0, 380, 40));
    Vector2 corners[4];
    barRt->GetScreenCorners(corners);
    // The panel's bottom edge is at -150 and the bar starts 10 above it; its top is 40 higher, at
    // -150 + 50.
    ExpectNear(corners[0], At(-100 - 190, -150 + 10));
    ExpectNear(corners[2], At(-100 + 190, -150 + 50));
    EXPECT_EQ(barRt->canvas(), canvas->GetComponent<Canvas>());
}

TEST_F(UILayoutScene, NoCanvasOrAFlatRectangleHasNoLocalPoint) {
    Object* loose = runtime->CreateObject("Loose");
    auto* looseRt = loose->AddComponent<RectTransform>();
    looseRt->SetSizeDelta({80, 40});
    EXPECT_EQ(looseRt->rect(), Rect(-40, -20, 80, 40));  // sized by its own sizeDelta
    Vector2 local{7, 7};
    // Without a canvas there is nothing to relate the rectangle to the screen, so the call fails.
    EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(looseRt, {10, 10}, nullptr, local));

    Object* canvas = MakeCanvas("C");
    Object* flat = MakeElement("Flat", canvas, {0, 0}, {100, 100});
    // A scale of 0 squeezes the width to nothing, and such a transform cannot be inverted to find
    // a local point.
    flat->transform().SetLocalScale({0, 1, 1});
    EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(flat->GetComponent<RectTransform>(),
                                                                          At(0, 0), nullptr, local));
    // Neither failed call may touch the output, so it still holds its starting value.
    EXPECT_EQ(local, Vector2(7, 7));
    EXPECT_EQ(ui->Raycast(At(0, 0)), nullptr);
}

TEST_F(UILayoutScene, DrawListFollowsCanvasOrderThenHierarchy) {
    // Made first but with the highest sorting order, so its element has to come out last.
    Object* top = MakeCanvas("Top", 3);
    MakeElement("T1", top, {0, 0}, {10, 10});
    Object* base = MakeCanvas("Base", 0);
    Object* b1 = MakeElement("B1", base, {0, 0}, {10, 10});
    MakeElement("B1a", b1, {0, 0}, {10, 10});
    MakeElement("B2", base, {0, 0}, {10, 10});
    Object* off = MakeElement("Off", base, {0, 0}, {10, 10});
    off->SetActive(false);
    Object* holder = runtime->CreateObject("Holder");  // canvases may sit under plain objects
    MakeElement("H1", MakeCanvas("Nested", 1, {1920, 1080}, holder), {0, 0}, {10, 10});

    std::vector<UIDrawItem> items;
    ui->BuildDrawList(items);
    std::vector<std::string> names;
    for (auto& i : items) names.push_back(i.graphic->gameObject()->name());
    // Sorting orders 0, 1 and 3 come in turn. Within a canvas a parent is drawn before its
    // children and those before its next sibling. The inactive Off is left out.
    EXPECT_EQ(names, (std::vector<std::string>{"B1", "B1a", "B2", "H1", "T1"}));
    EXPECT_EQ(items.back().canvas, top->GetComponent<Canvas>());
    EXPECT_FLOAT_EQ(items.back().pixelsPerUnit(), 1.0f);
}

TEST_F(UILayoutScene, CanvasesComeAndGoWithTheirObjectsAndKeepHierarchyOrderWithinASortingOrder) {
    // Root1 is made first and comes before Root2, whatever the variable names suggest, so F is
    // drawn after A and B although all three share sorting order 0.
    Object* second = runtime->CreateObject("Root1");
    Object* first = runtime->CreateObject("Root2");  // B is made before A but is A's next sibling
    Object* b = MakeCanvas("B", 0, {1920, 1080}, second);
    Object* a = MakeCanvas("A", 0, {1920, 1080}, second);
    a->transform().SetSiblingIndex(0);
    Object* f = MakeCanvas("F", 0, {1920, 1080}, first);
    for (Object* c : {a, b, f}) MakeElement(c->name() + "1", c, {0, 0}, {10, 10});
    Object* inner = MakeCanvas("Inner", 5, {1920, 1080}, f);  // nested: drawn with F's tree, after F1
    MakeElement("Inner1", inner, {0, 0}, {10, 10});
    // Builds a new list on each call, so each check sees the hierarchy as it is at that moment.
    auto drawn = [&] {
        std::vector<UIDrawItem> items;
        ui->BuildDrawList(items);
        std::vector<std::string> names;
        for (auto& i : items) names.push_back(i.graphic->gameObject()->name());
        return names;
    };
    EXPECT_EQ(drawn(), (std::vector<std::string>{"A1", "B1", "F1", "Inner1"}));

    // Hidden and shown again, a canvas goes back to its place in the hierarchy, not to the end.
    a->SetActive(false);
    EXPECT_EQ(drawn(), (std::vector<std::string>{"B1", "F1", "Inner1"}));
    a->SetActive(true);
    EXPECT_EQ(drawn(), (std::vector<std::string>{"A1", "B1", "F1", "Inner1"}));

    // A disabled root canvas hides its nested canvas too; a canvas made later is found at once.
    f->GetComponent<Canvas>()->SetEnabled(false);
    Object* late = MakeCanvas("Late", -1);
    MakeElement("Late1", late, {0, 0}, {10, 10});
    // Order -1 puts the newest canvas in front of the older ones in the list.
    EXPECT_EQ(drawn(), (std::vector<std::string>{"Late1", "A1", "B1"}));
    // Removed at once and not during a frame, because the next list is built without a frame in
    // between.
    runtime->DestroyImmediate(late);
    f->GetComponent<Canvas>()->SetEnabled(true);
    EXPECT_EQ(drawn(), (std::vector<std::string>{"A1", "B1", "F1", "Inner1"}));
}

}  // namespace
