#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Time.h"
#include "engine/platform/Device.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/character/CameraController.h"
#include "game/world/ScratchContent.h"
#include "support/AllocationCounter.h"

using namespace salto;

namespace {

class CameraFixture : public ::testing::Test {
protected:
    void SetUp() override {
        content.Write("prefabs/camera.json", R"({"root": {"name": "GameCamera", "position": [0, 0, -5],
            "components": [{"type": "Camera"},
                           {"type": "CameraController", "_camera": {"ref": "."}, "_lerpSpeed": 2}]}})");
        cameraObject = content.Instantiate("prefabs/camera.json");
        ASSERT_NE(cameraObject, nullptr);
        controller = cameraObject->GetComponent<CameraController>();
        target = content.runtime().CreateObject("Pelvis");
    }
    void TearDown() override { Time::SetTimeScale(1); }

    Vector3 cameraPosition() const { return cameraObject->transform().position(); }

    // Places the target, configures the controller for a jump and follows once without smoothing.
    Vector3 FollowOnce(Vector3 t, Vector3 landing, Vector3 offset, float minY) {
        target->transform().SetPosition(t);
        controller->SetJumpLandingPoint(landing);
        controller->SetOffset(offset);
        controller->SetMinY(minY);
        controller->SetTarget(&target->transform());
        controller->isLerp = false;
        content.harness().Step();
        return cameraPosition();
    }

    test::ScratchContent content;
    Object* cameraObject = nullptr;
    CameraController* controller = nullptr;
    Object* target = nullptr;
};

void ExpectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

}  // namespace

TEST_F(CameraFixture, GoalSitsBetweenBodyAndLandingPoint) {
    struct Case {
        const char* what;
        Vector3 target, landing, offset;
        float minY;
        Vector3 expected;
    } cases[] = {
        {"the jump example", {2, 5, 0}, {10, 1, 3}, {0, 0, -12}, 0, {6, 3, 12}},
        {"body past the landing point, below it", {12, 1, 0}, {10, 3, 7}, {0, 0, -12}, 0, {11, 2, 12}},
        {"offset moves the goal on all axes", {2, 5, 0}, {10, 1, 3}, {1, 2, -12}, -10, {5, 1, 12}},
        {"floor above the computed height holds it", {2, 1, 0}, {10, 2, 3}, {0, 0, -12}, 4, {6, 4, 12}},
        {"floor below the computed height is ignored", {2, 5, 0}, {10, 1, 3}, {0, 0, -12}, 2.5f, {6, 3, 12}},
        // Halves come from absolute values: across zero they are not the midpoints.
        {"coordinates of opposite sign", {-2, -1, 4}, {10, 3, 0}, {0, 0, -12}, -10, {2, 2, 16}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ExpectNear(FollowOnce(c.target, c.landing, c.offset, c.minY), c.expected);
    }
}

// A start shows whole: the camera keeps the jump's depth unless the figure's top or the landing point
// would come closer to the edge than the margin, and then backs off just enough, looking where it follows.
TEST_F(CameraFixture, DepthToShowStartBacksOffOnlyAsFarAsTheFigureNeeds) {
    constexpr float DEPTH = 12, REACH_TOP = 2.7f, REACH_PELVIS = 1.3f;
    const float halfHeightPerMetre = std::tan(Camera::DEFAULT_FIELD_OF_VIEW * math::DEG2RAD * 0.5f);
    enum class Binds { Nothing, Top, Bottom };
    struct Case {
        const char* what;
        float startY, landingY, minY;
        Binds binds;
    } cases[] = {
        {"a low start keeps the jump's depth", 3, 0, 1.5f, Binds::Nothing},
        {"a start high over its landing", 15.6f, 5.2f, 1.5f, Binds::Top},
        {"a floor far above the landing lifts the view off it", 2, 0, 12, Binds::Bottom},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Vector3 start(0, c.startY, 0), landing(8, c.landingY, 0);
        const float depth = CameraController::DepthToShowStart(DEPTH, Camera::DEFAULT_FIELD_OF_VIEW, start, REACH_TOP,
                                                               REACH_PELVIS, landing, 0, c.minY);
        const Vector3 camera = FollowOnce(start + Vector3(0, REACH_PELVIS, 0), landing, {0, 0, depth}, c.minY);
        const float halfHeight = depth * halfHeightPerMetre;
        const float top = (c.startY + REACH_TOP - camera.y) / halfHeight;
        const float bottom = (camera.y - c.landingY) / halfHeight;
        const float edge = 1 - CameraController::START_MARGIN;
        switch (c.binds) {
            case Binds::Nothing:
                EXPECT_FLOAT_EQ(depth, DEPTH);
                EXPECT_LT(top, edge);
                EXPECT_LT(bottom, edge);
                break;
            case Binds::Top:
                EXPECT_GT(depth, DEPTH);
                EXPECT_NEAR(top, edge, 1e-4f);
                EXPECT_LT(bottom, edge);
                break;
            case Binds::Bottom:
                EXPECT_GT(depth, DEPTH);
                EXPECT_NEAR(bottom, edge, 1e-4f);
                EXPECT_LT(top, edge);
                break;
        }
    }
}

// While a start is kept in view, a panel over the top of the screen that the figure stands under
// lifts the camera until the figure's top is the margin below it; one beside the figure or hidden
// leaves the camera where it follows, as does the end of the wait.
TEST_F(CameraFixture, AStartUnderATopPanelLiftsTheCameraUntilTheFigureIsBelowIt) {
    Device::SetScreenSize(1920, 1080);
    Object* canvas = content.runtime().CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<RectTransform>();
    Object* panel = content.runtime().CreateObject("Panel");
    panel->transform().SetParent(&canvas->transform(), false);
    // The screen's top right quarter: x from 0 to 1 and y from 0.5 to 1 in half screens.
    RectTransform* rect = panel->AddComponent<RectTransform>();
    rect->SetAnchorMin({0.5f, 0.75f});
    rect->SetAnchorMax({1, 1});
    rect->SetSizeDelta({0, 0});
    RectTransform* const covers[] = {rect};

    // The camera follows at 0.65 m, 12 m away: a figure 3.5 m tall reaches 0.41 half views up.
    constexpr float DEPTH = 12, TOP = 3.5f, FOLLOWED_Y = 0.65f, PANEL_BOTTOM = 0.5f;
    const float halfView = DEPTH * std::tan(Camera::DEFAULT_FIELD_OF_VIEW * math::DEG2RAD * 0.5f);
    const float lifted = TOP - (PANEL_BOTTOM - CameraController::START_MARGIN) * halfView;
    struct Case {
        const char* what;
        float figureX;
        bool shown, kept;
        float expectedY;
    } cases[] = {
        {"under the panel", 2, true, true, lifted},
        {"beside it", -4, true, true, FOLLOWED_Y},
        {"under it while it is hidden", 2, false, true, FOLLOWED_Y},
        {"under it once the figure has taken off", 2, true, false, FOLLOWED_Y},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        panel->SetActive(c.shown);
        target->transform().SetPosition({0, 1.3f, 0});
        controller->SetJumpLandingPoint({0, 0, 0});
        controller->SetOffset({0, 0, DEPTH});  // the camera 12 m in front of the figure
        controller->SetMinY(0);
        controller->SetTarget(&target->transform());
        controller->KeepInView(0, TOP, c.figureX, 1);
        controller->SetCovers(covers);
        if (!c.kept) controller->StopKeepingInView();
        controller->isLerp = false;
        content.harness().Step();
        EXPECT_NEAR(cameraPosition().y, c.expectedY, 1e-3f);
    }
    // Reading the covers every frame of the wait allocates nothing.
    panel->SetActive(true);
    controller->SetTarget(&target->transform());
    controller->KeepInView(0, TOP, 2, 1);
    controller->SetCovers(covers);
    AllocationCounter counter;
    content.harness().Step(60);
    EXPECT_EQ(counter.count(), 0u);
    EXPECT_NEAR(cameraPosition().y, lifted, 1e-3f);
    Device::Reset();
}

TEST_F(CameraFixture, SmoothingMovesAFractionOfTheWayInGameTime) {
    target->transform().SetPosition({2, 5, 0});
    controller->SetJumpLandingPoint({10, 1, 3});
    controller->SetOffset({0, 0, -12});
    controller->SetTarget(&target->transform());
    const Vector3 goal(6, 3, 12);

    // _lerpSpeed 2 at 1/60 s: a thirtieth of the remaining way per frame.
    Vector3 before = cameraPosition();
    content.harness().Step();
    ExpectNear(cameraPosition(), before + (goal - before) * (2.0f / 60.0f));

    // Paused: no game time passes, so the camera holds.
    Time::SetTimeScale(0);
    before = cameraPosition();
    content.harness().Step(10);
    ExpectNear(cameraPosition(), before);
    Time::SetTimeScale(1);

    // A rate times frame time above 1 is clamped: the goal is reached in one frame, not overshot.
    content.harness().SetFrameTime(0.25);
    before = cameraPosition();
    content.harness().Step();  // 2 * 0.25 = 0.5: halfway
    ExpectNear(cameraPosition(), before + (goal - before) * 0.5f);
    content.harness().SetFrameTime(1.0 / 3.0);
    Time::SetTimeScale(2);     // 2 * 1/3 * 2 > 1
    content.harness().Step();
    ExpectNear(cameraPosition(), goal);
}

TEST_F(CameraFixture, FastTranslateReachesTheGoalAtOnceAndKeepsSmoothingOn) {
    target->transform().SetPosition({2, 5, 0});
    controller->SetJumpLandingPoint({10, 1, 3});
    controller->SetOffset({0, 0, -12});
    controller->SetTarget(&target->transform());
    controller->SetTargetWithFastTranslate();
    ExpectNear(cameraPosition(), {6, 3, 12});
    EXPECT_TRUE(controller->isLerp);

    // Smoothing is back on: a body that moves is followed gradually again.
    target->transform().SetPosition({4, 5, 0});
    content.harness().Step();
    EXPECT_GT(cameraPosition().x, 6.0f);
    EXPECT_LT(cameraPosition().x, 7.0f);
}

TEST_F(CameraFixture, WithoutTargetTheCameraStays) {
    const Vector3 start = cameraPosition();
    controller->SetTargetWithFastTranslate();
    content.harness().Step(30);
    ExpectNear(cameraPosition(), start);

    // Clearing the target after following leaves the camera where it got to.
    ExpectNear(FollowOnce({2, 5, 0}, {10, 1, 3}, {0, 0, -12}, 0), {6, 3, 12});
    controller->SetTarget(nullptr);
    target->transform().SetPosition({50, 50, 50});
    content.harness().Step(30);
    ExpectNear(cameraPosition(), {6, 3, 12});
}

TEST_F(CameraFixture, ViewSettingsReachTheCamera) {
    controller->SetEulerAngles({10, 20, 0});
    ExpectNear(cameraObject->transform().eulerAngles(), {10, 20, 0});
    controller->SetFieldOfView(45);
    EXPECT_FLOAT_EQ(cameraObject->GetComponent<Camera>()->fieldOfView(), 45.0f);
}

TEST_F(CameraFixture, FollowingAllocatesNothing) {
    target->transform().SetPosition({0, 1, 0});
    controller->SetJumpLandingPoint({10, 1, 3});
    controller->SetOffset({0, 0, -12});
    controller->SetTarget(&target->transform());
    content.harness().Step(3);
    AllocationCounter counter;
    for (int i = 0; i < 120; ++i) {
        target->transform().SetPosition({0.1f * i, 1 + 0.05f * i, 0});
        content.harness().Step();
    }
    controller->SetTargetWithFastTranslate();
    EXPECT_EQ(counter.count(), 0u);
}
