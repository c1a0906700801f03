#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/animation/IColorTarget.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using namespace salto;

namespace {

// Signed area of the triangles (positive counter-clockwise); with `absolute`, their total area.
float Area(const std::vector<UIVertex>& v, bool absolute = true) {
    float a = 0;
    for (std::size_t i = 0; i + 2 < v.size(); i += 3) {
        Vector2 p = v[i].position, q = v[i + 1].position, r = v[i + 2].position;
        float t = 0.5f * ((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y));
        a += absolute ? std::fabs(t) : t;
    }
    return a;
}

bool AllInside(const std::vector<UIVertex>& v, const Rect& r) {
    for (const UIVertex& x : v)
        if (x.position.x < r.xMin() - 1e-3f || x.position.x > r.xMax() + 1e-3f || x.position.y < r.yMin() - 1e-3f ||
            x.position.y > r.yMax() + 1e-3f)
            return false;
    return true;
}

std::shared_ptr<Sprite> MakeSprite(int w, int h, Vector4 border = Vector4(0)) {
    auto s = std::make_shared<Sprite>();
    s->path = "sprites/test.png";
    s->width = w;
    s->height = h;
    s->border = border;
    return s;
}

TEST(UIImage, FillCoversTheFilledShareOfTheRectangle) {
    const Rect rect(-100, -50, 200, 100);
    struct Case {
        FillMethod method;
        int origin;
        bool clockwise;
        float amount;
    };
    const Case cases[] = {
        {FillMethod::Horizontal, 0, true, 0.3f}, {FillMethod::Horizontal, 1, true, 0.3f},
        {FillMethod::Vertical, 1, true, 0.7f},   {FillMethod::Radial360, 0, true, 0.1f},
        {FillMethod::Radial360, 2, false, 0.37f}, {FillMethod::Radial360, 3, true, 0.62f},
        {FillMethod::Radial360, 1, false, 0.99f},
    };
    Image image;
    std::vector<UIVertex> mesh;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.method) << " origin " << c.origin << " amount "
                                        << c.amount);
        image.SetFillMethod(c.method);
        image.SetFillOrigin(c.origin);
        image.SetFillClockwise(c.clockwise);
        image.SetFillAmount(c.amount);
        image.BuildMesh(rect, mesh);
        // A radial sweep of a non-square rectangle covers the share of the area only where it is
        // symmetric, so radial cases compare against the wedge of the angle instead.
        float area = Area(mesh);
        if (c.method != FillMethod::Radial360) {
            EXPECT_NEAR(area, c.amount * 20000.0f, 1e-2f);
        } else {
            // On a non-square rectangle the share of area is not the share of angle, but the
            // rest of the sweep, run back from the same origin, covers exactly what is left.
            std::vector<UIVertex> rest;
            image.SetFillClockwise(!c.clockwise);
            image.SetFillAmount(1 - c.amount);
            image.BuildMesh(rect, rest);
            EXPECT_NEAR(area + Area(rest), 20000.0f, 1e-1f);
        }
        EXPECT_TRUE(AllInside(mesh, rect));
        for (const UIVertex& v : mesh) {  // texture follows position across the whole picture
            EXPECT_NEAR(v.uv.x, (v.position.x + 100) / 200, 1e-4f);
            EXPECT_NEAR(v.uv.y, (v.position.y + 50) / 100, 1e-4f);
        }
    }
}

TEST(UIImage, RadialFillSweepsFromItsOriginInItsDirection) {
    // On a square, a quarter from the top clockwise is the upper-right quadrant.
    const Rect square(-50, -50, 100, 100);
    Image image;
    image.SetFillMethod(FillMethod::Radial360);
    image.SetFillOrigin(static_cast<int>(Origin360::Top));
    image.SetFillAmount(0.25f);
    std::vector<UIVertex> mesh;
    image.BuildMesh(square, mesh);
    EXPECT_NEAR(Area(mesh), 2500.0f, 1e-2f);
    for (const UIVertex& v : mesh) EXPECT_TRUE(v.position.x >= -1e-3f && v.position.y >= -1e-3f);
    EXPECT_LT(Area(mesh, false), 0);  // wound clockwise

    image.SetFillClockwise(false);  // now the upper-left quadrant
    image.BuildMesh(square, mesh);
    for (const UIVertex& v : mesh) EXPECT_TRUE(v.position.x <= 1e-3f && v.position.y >= -1e-3f);

    // On a square every eighth of the turn (centre to a corner to an edge middle) is an eighth of
    // the area; between those the share of area is not the share of angle.
    for (float amount : {0.125f, 0.375f, 0.5f, 0.875f}) {
        image.SetFillAmount(amount);
        image.BuildMesh(square, mesh);
        EXPECT_NEAR(Area(mesh), amount * 10000.0f, 1e-1f) << amount;
    }
}

TEST(UIImage, FillAmountIsClampedAndEmptyDrawsNothing) {
    Image image;
    std::vector<UIVertex> mesh;
    const Rect rect(0, 0, 10, 10);
    for (float v : {-0.5f, 0.0f, std::numeric_limits<float>::quiet_NaN()}) {
        image.SetFillAmount(v);
        EXPECT_EQ(image.fillAmount(), 0.0f);
        image.BuildMesh(rect, mesh);
        EXPECT_TRUE(mesh.empty());
    }
    image.SetFillAmount(3);
    EXPECT_EQ(image.fillAmount(), 1.0f);
    image.BuildMesh(rect, mesh);
    EXPECT_EQ(mesh.size(), 6u);
    EXPECT_NEAR(Area(mesh), 100.0f, 1e-4f);

    image.SetFillMethod(FillMethod::Horizontal);
    image.SetFillOrigin(3);  // not an origin of a horizontal fill: ignored
    EXPECT_EQ(image.fillOrigin(), 0);
}

TEST(UIImage, ImagesAndTextsAreColourTargetsForAnimators) {
    // Animators find colour targets among an object's components by interface.
    Image image;
    Text text;
    for (Component* c : {static_cast<Component*>(&image), static_cast<Component*>(&text)}) {
        auto* target = dynamic_cast<IColorTarget*>(c);
        ASSERT_NE(target, nullptr);
        target->SetColor({0.1f, 0.2f, 0.3f, 0.4f});
        EXPECT_EQ(target->GetColor(), Color(0.1f, 0.2f, 0.3f, 0.4f));
    }
    EXPECT_EQ(image.color(), Color(0.1f, 0.2f, 0.3f, 0.4f));
}

TEST(UIImage, PreserveAspectLetterboxesTheSprite) {
    Image image;
    image.SetSprite(MakeSprite(200, 100));
    image.SetPreserveAspect(true);
    EXPECT_EQ(image.GetDrawingRect(Rect(0, 0, 100, 100)), Rect(0, 25, 100, 50));
    EXPECT_EQ(image.GetDrawingRect(Rect(0, 0, 400, 100)), Rect(100, 0, 200, 100));
    image.SetPreserveAspect(false);
    EXPECT_EQ(image.GetDrawingRect(Rect(0, 0, 100, 100)), Rect(0, 0, 100, 100));
}

TEST(UIImage, BorderedSpriteIsNineSliced) {
    Image image;
    image.SetSprite(MakeSprite(64, 32, {16, 8, 16, 8}));
    std::vector<UIVertex> mesh;
    image.BuildMesh(Rect(0, 0, 200, 100), mesh);
    ASSERT_EQ(mesh.size(), 9u * 6u);
    EXPECT_NEAR(Area(mesh), 20000.0f, 1e-2f);
    // The lower-left cell keeps the border size and shows the sprite's corner.
    EXPECT_EQ(mesh[0].position, Vector2(0, 0));
    EXPECT_EQ(mesh[2].position, Vector2(16, 8));
    EXPECT_EQ(mesh[2].uv, Vector2(0.25f, 0.25f));

    // Too small for its borders: they shrink together and the middle column disappears.
    image.BuildMesh(Rect(0, 0, 16, 100), mesh);
    EXPECT_NEAR(Area(mesh), 1600.0f, 1e-2f);
    EXPECT_EQ(mesh.size(), 6u * 6u);
    EXPECT_TRUE(AllInside(mesh, Rect(0, 0, 16, 100)));
}

}  // namespace
