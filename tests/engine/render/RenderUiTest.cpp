// UI canvases drawn over the scene: texts in the interface font, images with fills.
#include "RenderTestWindow.h"

#include "support/AllocationCounter.h"

#include <array>

#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace salto;
using namespace salto::test;

namespace {

bool Lit(const Rgb& c) { return c.r + c.g + c.b > 120; }

class RenderUi : public RenderWindowTest {
protected:
    Object* MakeCanvas() {
        Object* o = rt().CreateObject("Canvas");
        o->AddComponent<Canvas>();
        // Half the window's size in canvas units: every unit is two pixels.
        o->AddComponent<CanvasScaler>()->SetReferenceResolution({WIDTH / 2.0f, HEIGHT / 2.0f});
        o->AddComponent<RectTransform>();
        return o;
    }
    // An element centred at `centre` (canvas units from the canvas centre) of `size`.
    Object* MakeElement(const std::string& name, Object* parent, Vector2 centre, Vector2 size) {
        Object* o = rt().CreateObject(name, parent);
        auto* r = o->AddComponent<RectTransform>();
        r->SetAnchoredPosition(centre);
        r->SetSizeDelta(size);
        return o;
    }
    // The element's screen rectangle in image pixels (top-left origin): x0, y0, x1, y1.
    std::array<int, 4> PixelRect(Object* o) {
        Vector2 c[4];
        o->GetComponent<RectTransform>()->GetScreenCorners(c);
        return {static_cast<int>(c[0].x), HEIGHT - static_cast<int>(c[1].y), static_cast<int>(c[2].x),
                HEIGHT - static_cast<int>(c[0].y)};
    }
};

TEST_F(RenderUi, RussianAndGermanLinesDrawGlyphsInsideTheirRectangles) {
    Object* canvas = MakeCanvas();
    struct Line {
        const char* name;
        const char* text;
        float y;
    } lines[] = {{"Russian", "Съешь же ещё этих булок", 30}, {"German", "Größe, Übermaß, Straße", -30}};
    std::vector<Object*> objects;
    for (const Line& l : lines) {
        Object* o = MakeElement(l.name, canvas, {0, l.y}, {140, 20});
        Text* t = o->AddComponent<Text>();
        t->SetText(l.text);
        t->SetFontSize(10);
        t->SetAlignment(TextAnchor::MiddleCenter);
        t->SetColor(Color(1, 1, 1));
        objects.push_back(o);
    }
    Pixels p = Draw();
    int inside = 0;
    for (Object* o : objects) {
        auto r = PixelRect(o);
        int lit = p.Count(r[0], r[1], r[2], r[3], Lit);
        EXPECT_GT(lit, 300) << o->name() << ": no glyphs in its rectangle";
        inside += lit;
        // Glyphs fill a good part of the line, not a stray box or two.
        int litColumns = 0;
        for (int x = r[0]; x < r[2]; ++x) litColumns += p.Count(x, r[1], x + 1, r[3], Lit) > 0 ? 1 : 0;
        EXPECT_GT(litColumns, (r[2] - r[0]) / 3) << o->name();
    }
    EXPECT_EQ(p.Count(0, 0, WIDTH, HEIGHT, Lit), inside) << "glyph pixels outside the texts' rectangles";
}

TEST_F(RenderUi, ImagesTakeTheirColourAndFillOnlyTheirPart) {
    Object* canvas = MakeCanvas();
    Object* bar = MakeElement("Bar", canvas, {0, 20}, {100, 20});
    Image* barImage = bar->AddComponent<Image>();
    barImage->SetColor(Color(1, 0, 0));
    barImage->SetFillMethod(FillMethod::Horizontal);
    barImage->SetFillAmount(0.25f);
    Object* round = MakeElement("Round", canvas, {0, -30}, {40, 40});
    Image* roundImage = round->AddComponent<Image>();
    roundImage->SetColor(Color(0, 1, 0, 0.5f));
    roundImage->SetFillMethod(FillMethod::Radial360);
    roundImage->SetFillAmount(0.5f);

    Pixels p = Draw();
    auto b = PixelRect(bar);
    int barWidth = b[2] - b[0];
    int cy = (b[1] + b[3]) / 2;
    // Only the left quarter of the bar is red.
    EXPECT_TRUE(Pixels::Near(p.At(b[0] + barWidth / 8, cy), {255, 0, 0}, 1));
    EXPECT_TRUE(Pixels::Near(p.At(b[0] + barWidth / 2, cy), {0, 0, 0}, 1));
    // Half a round fill from the bottom, clockwise: one side of the square is covered, the other not;
    // the colour is blended at half strength over the black.
    auto r = PixelRect(round);
    int ry = (r[1] + r[3]) / 2;
    Rgb left = p.At(r[0] + 3, ry), right = p.At(r[2] - 3, ry);
    EXPECT_NE(left.g > 100, right.g > 100) << "a half radial fill covers exactly one side";
    Rgb covered = left.g > 100 ? left : right;
    EXPECT_NEAR(covered.g, 128, 3);
}

TEST_F(RenderUi, AFrameOfSceneSpritesAndTextsAllocatesNothingOnceWarm) {
    MakeCamera({0, 1, -6}, {5, 0, 0}, Color(0.3f, 0.5f, 0.9f));
    MakeLight({40, -30, 0}, LightShadows::Hard);
    RenderSettings::SetFog(true);
    for (int i = 0; i < 20; ++i)
        MakeShape("Box" + std::to_string(i), MeshShapeKind::Box, {0.5f, 0.5f, 0.5f},
                  {static_cast<float>(i % 5) - 2, 0.25f, static_cast<float>(i / 5)}, Color(0.8f, 0.3f, 0.2f));
    Object* figure = rt().CreateObject("Figure");
    figure->AddComponent<SkinnedMeshRenderer>()->SetSharedMesh(harness->assets().Load<SkinnedMesh>("meshes/character/body_01.json"));
    for (int i = 0; i < 5; ++i) {
        Object* o = rt().CreateObject("Sprite" + std::to_string(i));
        o->transform().SetPosition({static_cast<float>(i) - 2, 2, 5});
        o->AddComponent<SpriteRenderer>()->SetColor(Color(1, 1, 1, 0.5f));
    }
    Object* canvas = MakeCanvas();
    Text* t = MakeElement("Label", canvas, {0, 40}, {140, 20})->AddComponent<Text>();
    t->SetText("Прыжок — Sprung — Saut");
    Image* bar = MakeElement("Bar", canvas, {0, -40}, {100, 10})->AddComponent<Image>();
    bar->SetFillMethod(FillMethod::Radial360);
    bar->SetFillAmount(0.3f);

    for (int i = 0; i < 3; ++i) Draw();
    EXPECT_GT(renderer->stats().opaqueItems, 20);
    EXPECT_GT(renderer->stats().uiTriangles, 20);
    AllocationCounter allocations;
    for (int i = 0; i < 5; ++i) {
        bar->SetFillAmount(0.3f + 0.1f * static_cast<float>(i));
        renderer->Render(0);
    }
    EXPECT_EQ(allocations.count(), 0u);
}

// The fade cover fully shown hides everything: the scene and the graphics under it are not drawn.
// Anything less (not opaque, not the whole screen) draws them as before.
TEST_F(RenderUi, AnOpaqueRectangleOverTheWholeScreenHidesTheSceneAndTheGraphicsUnderIt) {
    MakeCamera({0, 0, -5}, {0, 0, 0}, Color(0.3f, 0.5f, 0.9f));
    RenderSettings::SetAmbientLight(Color(1, 1, 1));
    MakeShape("Box", MeshShapeKind::Box, {1, 1, 1}, {0, 0, 0}, Color(1, 1, 1));
    Device::SetRenderResolution(WIDTH / 2, HEIGHT / 2);  // drawn offscreen, then scaled, when shown
    Object* canvas = MakeCanvas();
    MakeElement("Red", canvas, {0, 0}, {20, 20})->AddComponent<Image>()->SetColor(Color(1, 0, 0));
    Object* cover = MakeElement("Cover", canvas, {0, 0}, {WIDTH / 2.0f, HEIGHT / 2.0f});
    Image* coverImage = cover->AddComponent<Image>();
    struct Case {
        const char* name;
        float alpha;
        Vector2 size;  // canvas units; the whole screen is WIDTH / 2 x HEIGHT / 2
        bool hides, redShows;
    };
    const Case cases[] = {
        {"opaque over the whole screen", 1, {WIDTH / 2.0f, HEIGHT / 2.0f}, true, false},
        {"half transparent", 0.5f, {WIDTH / 2.0f, HEIGHT / 2.0f}, false, true},
        {"opaque over the middle half", 1, {WIDTH / 4.0f, HEIGHT / 2.0f}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        coverImage->SetColor(Color(0, 0, 0, c.alpha));
        cover->GetComponent<RectTransform>()->SetSizeDelta(c.size);
        Pixels p = Draw();
        const Renderer::Stats& s = renderer->stats();
        EXPECT_EQ(s.opaqueDraws > 0, !c.hides);
        // The red square and the cover share the white texture, so they draw in one call.
        EXPECT_EQ(s.uiDraws, c.hides ? 1 : 2) << "the cover alone, or the scene's quad, then the square and the cover";
        const Rgb centre = p.At(WIDTH / 2, HEIGHT / 2), corner = p.At(2, 2);
        if (c.hides) EXPECT_EQ(p.Count(0, 0, WIDTH, HEIGHT, Lit), 0) << "only the black cover shows";
        else EXPECT_GT(corner.b, 100) << "the sky shows through or beside the cover";
        EXPECT_EQ(centre.r > 100, c.redShows) << "the red square under the cover";
    }
}

}  // namespace
