// Windows of different shapes: the picture keeps its proportions whatever the render target's
// shape, and a window narrower than the content allows shows the screen between black bars, with
// pointers mapped onto the screen inside them.
#include <SDL2/SDL.h>

#include "RenderTestWindow.h"
#include "engine/ui/UITestScene.h"

using namespace salto;
using namespace salto::test;

namespace {

constexpr float MIN_ASPECT = 4.0f / 3.0f;
const Color SKY{0.30f, 0.55f, 0.90f};

struct WindowShape {
    const char* name;
    int width, height;
    ScreenPlacement screen;  // expected, from the bottom-left
};

class RenderScreenShape : public RenderWindowTest, public ::testing::WithParamInterface<WindowShape> {
protected:
    void Configure(WindowOptions& options) override {
        options.width = GetParam().width;
        options.height = GetParam().height;
        options.minAspectRatio = MIN_ASPECT;
    }
};

bool White(const Rgb& c) { return c.r > 200 && c.g > 200 && c.b > 200; }
bool Black(const Rgb& c) { return c.r < 4 && c.g < 4 && c.b < 4; }

// Bounding box of the white pixels, in image rows and columns.
struct Box {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    int width() const { return x1 - x0 + 1; }
    int height() const { return y1 - y0 + 1; }
};
Box WhiteBox(const Pixels& p) {
    Box b;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            if (White(p.At(x, y))) {
                b.x0 = std::min(b.x0, x);
                b.y0 = std::min(b.y0, y);
                b.x1 = std::max(b.x1, x);
                b.y1 = std::max(b.y1, y);
            }
    return b;
}

TEST_P(RenderScreenShape, TheBallStaysRoundAndBarsFillWhatTheScreenDoesNot) {
    const WindowShape& shape = GetParam();
    const ScreenPlacement s = Device::screenPlacement();
    EXPECT_EQ(s.x, shape.screen.x);
    EXPECT_EQ(s.y, shape.screen.y);
    EXPECT_EQ(s.width, shape.screen.width);
    EXPECT_EQ(s.height, shape.screen.height);

    MakeCamera({0, 0, -5}, {0, 0, 0}, SKY);
    RenderSettings::SetAmbientLight(Color(1, 1, 1));
    MakeShape("Ball", MeshShapeKind::Sphere, {1, 1, 1}, {0, 0, 0}, Color(1, 1, 1));
    // A square render target on a screen of another shape (drawn offscreen, then stretched): the
    // stretch must not show. At the screen's own size the scene is drawn into the window directly,
    // and the bars must stay black all the same.
    const std::pair<int, int> renderSizes[] = {{200, 200}, {s.width, s.height}};
    for (const auto& [renderWidth, renderHeight] : renderSizes) {
        SCOPED_TRACE(std::to_string(renderWidth) + "x" + std::to_string(renderHeight));
        Device::SetRenderResolution(renderWidth, renderHeight);
        Pixels p = Draw();
        ASSERT_EQ(p.width, shape.width);
        ASSERT_EQ(p.height, shape.height);

        Box ball = WhiteBox(p);
        ASSERT_GT(ball.width(), 10);
        EXPECT_NEAR(ball.width(), ball.height(), 2) << "the ball is squashed";
        EXPECT_NEAR((ball.y0 + ball.y1) / 2.0, shape.height / 2.0, 2);

        // Image rows count from the top; the placement from the bottom.
        const int top = shape.height - (s.y + s.height);
        EXPECT_EQ(p.Count(0, 0, p.width, top, Black), p.width * top);
        EXPECT_EQ(p.Count(0, top + s.height, p.width, p.height, Black), p.width * s.y);
        EXPECT_TRUE(Pixels::Near(p.At(1, top), Pixels::Of(SKY), 2));
        EXPECT_TRUE(Pixels::Near(p.At(p.width - 2, top + s.height - 1), Pixels::Of(SKY), 2));
    }
}

TEST_P(RenderScreenShape, AClickAtTheWindowCentreReachesTheCanvasCentreAndTheBarsHoldNothing) {
    std::vector<std::string> log;
    Object* canvas = rt().CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<CanvasScaler>()->SetReferenceResolution({400, 300});
    canvas->AddComponent<RectTransform>();
    Object* button = rt().CreateObject("Button", canvas);
    button->AddComponent<RectTransform>()->SetSizeDelta({40, 40});
    button->AddComponent<Image>();
    button->AddComponent<PointerRecorder>()->log = &log;
    // Fills the screen: anything that lands on the screen reaches it.
    Object* back = rt().CreateObject("Back", canvas);
    auto* backRect = back->AddComponent<RectTransform>();
    backRect->SetAnchorMin({0, 0});
    backRect->SetAnchorMax({1, 1});
    backRect->SetSizeDelta({0, 0});
    back->AddComponent<Image>();
    back->AddComponent<PointerRecorder>()->log = &log;
    back->transform().SetSiblingIndex(0);
    harness->Step();

    auto click = [&](int x, int y) {
        for (Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
            SDL_Event e{};
            e.type = type;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
            SDL_PushEvent(&e);
        }
        harness->Step();
        return std::exchange(log, {});
    };
    const WindowShape& shape = GetParam();
    using Log = std::vector<std::string>;
    EXPECT_EQ(click(shape.width / 2, shape.height / 2), (Log{"down Button #-1", "up Button #-1", "click Button #-1"}));
    const int top = shape.height - (Device::screenPlacement().y + Device::screenPlacement().height);
    EXPECT_EQ(click(1, top + 1), (Log{"down Back #-1", "up Back #-1", "click Back #-1"}));
    if (top > 1) {
        EXPECT_EQ(click(shape.width / 2, top / 2), Log{});
    }
}

INSTANTIATE_TEST_SUITE_P(Windows, RenderScreenShape,
                         ::testing::Values(WindowShape{"Landscape4to3", 320, 240, {0, 0, 320, 240}},
                                           WindowShape{"Wide", 400, 200, {0, 0, 400, 200}},
                                           WindowShape{"Portrait", 240, 320, {0, 70, 240, 180}},
                                           WindowShape{"Square", 300, 300, {0, 37, 300, 225}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
