// CPU side of drawing: procedural meshes, camera projection, fog, text layout and the font's reach.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/platform/Device.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/Utf8.h"

using namespace salto;

namespace {

// Checks the arithmetic behind drawing on the CPU, with no window open. Meshes are built from a
// shape description and judged by their bounds, winding, normals and texture coordinates; the
// camera is checked by projecting points whose pixels can be worked out by hand. Fog is a plain
// function of settings and distance. The text tests share a fixture that loads the default font,
// lays strings out into a list of glyph quads and measures those quads against the rectangle.
TEST(RenderMesh, ProceduralShapesFaceOutwardAndHaveTheirSize) {
    struct Case {
        MeshShapeKind kind;
        Vector3 size;
        // The capsule's height includes its round ends: radius 0.2 and height 1 give a half height
        // of 0.5, not 0.7.
        float radius, height;
        Vector3 extent;  // expected half size of the bounds
        // Set only in the last case, which repeats the first box to show that metre texture
        // coordinates leave the bounds alone.
        bool textureMetres = false;
    } cases[] = {
        {MeshShapeKind::Box, {1, 2, 3}, 0, 0, {0.5f, 1, 1.5f}},
        {MeshShapeKind::Sphere, {}, 0.25f, 0, {0.25f, 0.25f, 0.25f}},
        {MeshShapeKind::Capsule, {}, 0.2f, 1.0f, {0.2f, 0.5f, 0.2f}},
        {MeshShapeKind::Cylinder, {}, 0.3f, 1.5f, {0.3f, 0.75f, 0.3f}},
        {MeshShapeKind::Box, {}, 0, 0, {0.5f, 0.5f, 0.5f}},  // defaults
        {MeshShapeKind::Box, {1, 2, 3}, 0, 0, {0.5f, 1, 1.5f}, true},
    };
    for (const Case& c : cases) {
        MeshShape shape;
        shape.kind = c.kind;
        shape.size = c.size;
        shape.radius = c.radius;
        shape.height = c.height;
        shape.textureMetres = c.textureMetres;
        auto mesh = Mesh::Build(shape);
        SCOPED_TRACE(MeshShape::NameOf(c.kind));
        ASSERT_GT(mesh->triangleCount(), 0u);
        for (int a = 0; a < 3; ++a) {
            EXPECT_NEAR(mesh->boundsMax()[a], c.extent[a], 1e-4f);
            EXPECT_NEAR(mesh->boundsMin()[a], -c.extent[a], 1e-4f);
        }
        // Every triangle of these convex, centred shapes winds outward and agrees with its normals.
        const auto& v = mesh->vertices();
        const auto& idx = mesh->indices();
        int wrong = 0;
        for (std::size_t t = 0; t < idx.size(); t += 3) {
            Vector3 p0 = v[idx[t]].position, p1 = v[idx[t + 1]].position, p2 = v[idx[t + 2]].position;
            // The order of the corners decides which way this vector points. Its length is twice
            // the triangle's area, so a triangle with no area gives zero and is counted as wrong
            // by the <= below.
            Vector3 face = glm::cross(p1 - p0, p2 - p0);
            Vector3 centroid = (p0 + p1 + p2) / 3.0f;
            // Seen from the origin, the centroid lies in the outward direction, so a positive dot
            // product means the face winds outward. The second product compares the winding with
            // the normal stored at the triangle's first corner.
            if (glm::dot(face, centroid) <= 0 || glm::dot(face, v[idx[t]].normal) <= 0) ++wrong;
        }
        EXPECT_EQ(wrong, 0);
    }
}

TEST(RenderMesh, ABoxInMetreTextureCoordinatesKeepsItsTexturesScaleAndItsSize) {
    MeshShape shape;
    shape.kind = MeshShapeKind::Box;
    shape.size = {2, 3, 4};
    shape.textureMetres = true;
    auto mesh = Mesh::Procedural(shape);
    // The axes u and v run along on the faces across x, y and z, from the face's lowest corner.
    const int uAxis[3] = {2, 0, 0}, vAxis[3] = {1, 2, 1};
    for (const MeshVertex& v : mesh->vertices()) {
        // Ends up as the axis with the largest part of the normal, which is the one the face lies
        // across.
        int across = 0;
        for (int a = 1; a < 3; ++a)
            if (std::abs(v.normal[a]) > std::abs(v.normal[across])) across = a;
        // Shifts the box so that its lowest corner is at zero. On an x face of this 2 x 3 x 4 box,
        // the corner (1, 1.5, 2) becomes (2, 3, 4), and its texture coordinates are u = 4 from z
        // and v = 3 from y.
        const Vector3 fromCorner = v.position + shape.size * 0.5f;
        EXPECT_NEAR(v.uv.x, fromCorner[uAxis[across]], 1e-5f);
        EXPECT_NEAR(v.uv.y, fromCorner[vAxis[across]], 1e-5f);
    }
    MeshShape plain = shape;
    plain.textureMetres = false;
    // This compares pointers, not vertices: two boxes of equal size must not share a mesh when
    // only textureMetres differs.
    EXPECT_NE(Mesh::Procedural(plain), mesh) << "told apart from a box with a picture per face";
    // Starts at zero so that the check for a scale of one proves that Unit wrote it.
    Vector3 scale(0);
    EXPECT_EQ(Mesh::Unit(shape, scale), mesh) << "scaling would stretch the texture";
    EXPECT_EQ(scale, Vector3(1));
    Vector3 unitScale(0);
    // Plain boxes of different sizes share one mesh and differ only in the scale handed back: (2,
    // 3, 4) for this one, (1, 1, 1) for the default box. Each call gets its own variable, so both
    // scales can be checked afterwards.
    EXPECT_EQ(Mesh::Unit(plain, scale), Mesh::Unit(MeshShape{MeshShapeKind::Box}, unitScale)) << "a plain box is scaled";
    EXPECT_EQ(scale, shape.size);
    EXPECT_EQ(unitScale, Vector3(1));
}

TEST(RenderMesh, FlatShapesFaceWhereTheCameraConventionNeedsThem) {
    MeshShape plane;
    plane.kind = MeshShapeKind::Plane;
    MeshShape quad;
    quad.kind = MeshShapeKind::Quad;
    auto p = Mesh::Build(plane);
    auto q = Mesh::Build(quad);
    EXPECT_NEAR(p->boundsMax().x, 5, 1e-5f);  // 10 x 10 by default
    EXPECT_NEAR(p->boundsMax().z, 5, 1e-5f);
    for (const MeshVertex& v : p->vertices()) EXPECT_EQ(v.normal, Vector3(0, 1, 0));
    // A quad faces a camera that looks along +z.
    for (const MeshVertex& v : q->vertices()) EXPECT_EQ(v.normal, Vector3(0, 0, -1));
    const auto& i = q->indices();
    Vector3 face = glm::cross(q->vertices()[i[1]].position - q->vertices()[i[0]].position,
                              q->vertices()[i[2]].position - q->vertices()[i[0]].position);
    // The winding has to agree with the stored normals, which point to -z; only the sign matters
    // here.
    EXPECT_LT(face.z, 0);
    // Equal shapes share one mesh.
    EXPECT_EQ(Mesh::Procedural(quad), Mesh::Procedural(quad));
    EXPECT_NE(Mesh::Procedural(quad), Mesh::Procedural(plane));
}

// Fixes the screen at 800 x 600 so that its centre is (400, 300), and resets Device afterwards
// because its static state would carry over into later tests.
class RenderCamera : public ::testing::Test {
protected:
    void SetUp() override { Device::SetScreenSize(800, 600); }
    void TearDown() override { Device::Reset(); }
    Runtime runtime;
};

TEST_F(RenderCamera, LooksAlongPlusZWithPlusXOnTheRight) {
    Object* o = runtime.CreateObject("Camera");
    o->transform().SetPosition({0, 0, -10});
    Camera* cam = o->AddComponent<Camera>();
    Vector3 centre = cam->WorldToScreenPoint({0, 0, 0});
    EXPECT_NEAR(centre.x, 400, 1e-3f);
    EXPECT_NEAR(centre.y, 300, 1e-3f);
    // The z of a screen point is the depth along the view: the camera stands at z = -10, so the
    // origin is 10 away.
    EXPECT_NEAR(centre.z, 10, 1e-4f);
    Vector3 right = cam->WorldToScreenPoint({1, 0, 0});
    Vector3 up = cam->WorldToScreenPoint({0, 1, 0});
    EXPECT_GT(right.x, 400);
    EXPECT_GT(up.y, 300);
    // The top edge of the view is half the field of view above the axis.
    float top = 10 * std::tan(30 * math::DEG2RAD);
    // The default field of view is 60 degrees from bottom to top. Half of it at depth 10 reaches
    // 10 x tan 30 = 5.77 up, which must land on y = 600, as screen y runs upwards.
    EXPECT_NEAR(cam->WorldToScreenPoint({0, top, 0}).y, 600, 1e-2f);
    // Screen to world undoes world to screen.
    Vector3 back = cam->ScreenToWorldPoint(cam->WorldToScreenPoint({2, -1, 3}));
    // The way back needs the depth in z as well as the pixel; for this point it is 13.
    EXPECT_NEAR(glm::length(back - Vector3(2, -1, 3)), 0, 1e-3f);
    EXPECT_EQ(Camera::main(), cam);
    o->SetActive(false);
    // The runtime's only camera is now inactive, so main() gives null and callers have to be ready
    // for that.
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST(RenderFog, FactorFollowsTheMode) {
    RenderSettings::Values v;
    v.fog = true;
    v.fogStartDistance = 10;
    v.fogEndDistance = 110;
    // At distance 10 both exponential modes give exp(-1), since 0.1 x 10 = 1 and its square is 1
    // too. Distance 20 tells them apart: the squared mode gives exp(-4), where the plain one would
    // give exp(-2).
    v.fogDensity = 0.1f;
    struct Case {
        FogMode mode;
        float distance, factor;
    } cases[] = {
        {FogMode::Linear, 0, 1},    {FogMode::Linear, 60, 0.5f},  {FogMode::Linear, 500, 0},
        {FogMode::Exponential, 10, std::exp(-1.0f)},              {FogMode::ExponentialSquared, 10, std::exp(-1.0f)},
        {FogMode::ExponentialSquared, 20, std::exp(-4.0f)},
    };
    // A factor of 1 means no fog and 0 means fog only. Linear fog at 60 gives (110 - 60) / (110 -
    // 10) = 0.5, and distances outside the start and end are held at 1 and 0.
    for (const Case& c : cases) {
        v.fogMode = c.mode;
        EXPECT_NEAR(RenderSettings::FogFactor(v, c.distance), c.factor, 1e-5f) << static_cast<int>(c.mode) << " at " << c.distance;
    }
    v.fog = false;
    // With fog off the mode and density must not count; the squared mode still set here would give
    // almost 0 at this distance.
    EXPECT_EQ(RenderSettings::FogFactor(v, 1000), 1);
}

class RenderText : public ::testing::Test {
protected:
    void SetUp() override {
        font = Font::Default();
        // A skip in SetUp keeps the test body from running, so the tests can use the font without
        // checking it for null.
        if (!font) GTEST_SKIP() << "DejaVu Sans is not installed";
    }
    std::shared_ptr<const Font> font;
    TextLayout layout;
    std::vector<GlyphQuad> quads;
};

TEST_F(RenderText, TheAtlasHasEveryLetterOfTheSevenLanguages) {
    const char* alphabets[] = {
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+-.,:!?%",
        "АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдеёжзийклмнопрстуфхцчшщъыьэюя№",
        "ÁÂÃÀÇÉÊÍÓÔÕÚáâãàçéêíóôõú",  // Portuguese
        "ÁÉÍÑÓÚÜáéíñóúü¿¡",          // Spanish
        "ÀÈÉÌÒÙàèéìòù",              // Italian
        "ÀÂÆÇÈÉÊËÎÏÔŒÙÛÜŸàâæçèéêëîïôœùûüÿ«»",  // French
        "ÄÖÜäöüß„“",                 // German
    };
    for (const char* a : alphabets) {
        std::vector<char32_t> cps;
        Utf8::Decode(a, cps);
        for (char32_t c : cps) EXPECT_TRUE(font->Has(c)) << "U+" << std::hex << static_cast<unsigned>(c);
    }
    // A code point outside the atlas draws as the replacement mark, not as nothing.
    const Font::Glyph& missing = font->Find(0x4E2D);
    const Font::Glyph& replacement = font->Find(0xFFFD);
    EXPECT_TRUE(missing.present);
    EXPECT_EQ(missing.s0, replacement.s0);
    // The glyph's place in the atlas serves as its identity: a different s0 shows that this letter
    // has a picture of its own.
    EXPECT_NE(font->Find(U'Ж').s0, replacement.s0);
}

TEST_F(RenderText, LinesWrapAtSpacesInsideTheRectangleAndFollowTheAlignment) {
    const std::string text = "Съешь же ещё этих мягких французских булок";
    float oneLine = layout.MeasureWidth(*font, text, 20);
    // Two lines of 0.45 hold at most 0.9 of the text's width, so at least three are needed.
    Rect rect(0, 0, oneLine * 0.45f, 200);
    int lines = layout.Layout(*font, text, 20, rect, TextAnchor::UpperRight, quads);
    EXPECT_GE(lines, 3);
    // Quads carry the distance field's soft margin around each glyph.
    const float margin = Font::PADDING * 20.0f / Font::BAKE_PIXEL_HEIGHT + 0.5f;
    float minY = 1e9f, maxX = -1e9f;
    for (const GlyphQuad& q : quads) {
        EXPECT_GE(q.min.x, rect.x - margin);
        EXPECT_LE(q.max.x, rect.xMax() + margin);
        EXPECT_LE(q.max.y, rect.yMax() + margin);
        minY = std::min(minY, q.min.y);
        maxX = std::max(maxX, q.max.x);
    }
    EXPECT_NEAR(maxX, rect.xMax(), 3) << "right-aligned lines end at the right edge";
    // Here y runs upwards from 0 to 200, so three lines of size 20 from the top end near 200 - 60
    // = 140. The tolerance leaves room for descenders and the soft margin.
    EXPECT_NEAR(minY, rect.yMax() - 20.0f * static_cast<float>(lines), 8) << "lines are a font size apart";

    // "\n" breaks too, and a centred block sits around the middle.
    quads.clear();
    EXPECT_EQ(layout.Layout(*font, "Größe\nStraße", 20, Rect(-100, -100, 200, 200), TextAnchor::MiddleCenter, quads), 2);
    float top = -1e9f, bottom = 1e9f, left = 1e9f, right = -1e9f;
    for (const GlyphQuad& q : quads) {
        top = std::max(top, q.max.y);
        bottom = std::min(bottom, q.min.y);
        left = std::min(left, q.min.x);
        right = std::max(right, q.max.x);
    }
    // The rectangle is centred on the origin, so opposite edges of a centred block cancel out,
    // apart from the uneven shapes of the letters.
    EXPECT_NEAR(top + bottom, 0, 8);
    EXPECT_NEAR(left + right, 0, 4);
    // Five letters and six; the line break makes no quad, and ö and ß count once each although
    // they take two bytes in UTF-8.
    EXPECT_EQ(quads.size(), 11u) << "one quad per visible glyph";
}

TEST_F(RenderText, AWordWiderThanTheRectangleOverflowsRatherThanVanishing) {
    // There is no space to break at, so the word keeps to one line and all seven letters stay,
    // even past the edge of a rectangle 10 wide.
    int lines = layout.Layout(*font, "Übermaß", 20, Rect(0, 0, 10, 40), TextAnchor::UpperLeft, quads);
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(quads.size(), 7u);
}

}  // namespace
