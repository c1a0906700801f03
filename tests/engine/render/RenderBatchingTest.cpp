// Batching keeps the look: merged static scenery and cutout sprites draw in a few calls and give
// the same pixels as drawing each object on its own.
#include "RenderTestWindow.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/render/StreamBuffer.h"

using namespace salto;
using namespace salto::test;

namespace {

const Color SKY{0.30f, 0.55f, 0.90f};

// Builds one scene that can be drawn either object by object or merged, by switching its static
// flags, and counts the pixels in which two pictures differ. BuildStreet has to run before
// SetStatic, which goes through the ground and boxes it stores.
class RenderBatching : public RenderWindowTest {
protected:
    // A lit, shadowed street of boxes in three colours and one texture-less ground, seen from above
    // and to the side, so every box and its shadow are in view.
    void BuildStreet() {
        MakeCamera({0, 6, -14}, {22, 0, 0}, SKY);
        MakeLight({45, 60, 0}, LightShadows::Hard);
        RenderSettings::SetAmbientLight(Color(0.3f, 0.3f, 0.3f));
        ground = MakeShape("Ground", MeshShapeKind::Plane, {60, 0, 60}, {0, 0, 0}, Color(0.7f, 0.7f, 0.6f));
        const Color colors[] = {Color(0.9f, 0.2f, 0.2f), Color(0.2f, 0.8f, 0.3f), Color(0.2f, 0.3f, 0.9f)};
        auto red = std::make_shared<Material>(colors[0]);
        // Column, row, height, colour and turn all come from the index. Box 7 stands at x = 1 * 2
        // - 5 = -3 in the second row at z = 2.5, is 1 + 0.2 * 3 = 1.6 high, takes the second
        // colour and is turned 105 degrees.
        for (int i = 0; i < 12; ++i) {
            MeshRenderer* r = MakeShape("Box" + std::to_string(i), MeshShapeKind::Box, {1, 1.0f + 0.2f * static_cast<float>(i % 4), 1},
                                        {static_cast<float>(i % 6) * 2.0f - 5.0f, 0.6f, static_cast<float>(i / 6) * 2.5f}, colors[i % 3]);
            // Boxes 0, 3, 6 and 9 get the same material object, so one SetColor on redMaterial
            // recolours all four; the others keep the material MakeShape gave them.
            if (i % 3 == 0) r->SetSharedMaterial(red);  // one shared material, as content has
            r->gameObject()->transform().SetEulerAngles({0, static_cast<float>(i) * 15.0f, 0});
            boxes.push_back(r);
        }
        redMaterial = red;
    }
    void SetStatic(bool s) {
        ground->gameObject()->SetStatic(s);
        for (MeshRenderer* b : boxes) b->gameObject()->SetStatic(s);
    }
    // Counts the pixels of a whose counterpart in b is not within the tolerance. The loops run
    // over the size of a, so b must be at least as large.
    static int Differing(const Pixels& a, const Pixels& b, int tolerance) {
        int n = 0;
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x) n += Pixels::Near(a.At(x, y), b.At(x, y), tolerance) ? 0 : 1;
        return n;
    }
    MeshRenderer* ground = nullptr;
    std::vector<MeshRenderer*> boxes;
    std::shared_ptr<Material> redMaterial;
};

}  // namespace

TEST_F(RenderBatching, MergedStaticSceneryLooksTheSameInAFewDrawsAndFollowsChanges) {
    BuildStreet();
    Pixels apart = Draw();
    // Read before the next Draw, since the stats describe the latest picture.
    const int drawsApart = renderer->stats().shadowDraws + renderer->stats().opaqueDraws;

    SetStatic(true);
    Pixels merged = Draw();
    const Renderer::Stats& s = renderer->stats();
    EXPECT_LE(s.opaqueDraws, 1) << "one look (untextured, lit, shadowed) is one draw";
    EXPECT_LE(s.shadowDraws, 1);
    EXPECT_LT(s.shadowDraws + s.opaqueDraws, drawsApart);
    // Pre-transformed vertices round a little differently from the instanced path; the look is the same.
    EXPECT_LE(Differing(apart, merged, 3), WIDTH * HEIGHT / 500);

    // Hidden, moved and recoloured static objects are drawn as they are now.
    boxes[1]->gameObject()->SetActive(false);
    boxes[2]->transform()->SetPosition({40, 0, 0});  // out of view
    // The material is shared, so this reaches merged boxes without any call on their renderers;
    // the merged geometry has to pick the new colour up by itself.
    redMaterial->SetColor(Color(0.2f, 0.8f, 0.3f));
    Pixels changed = Draw();
    // The same changed scene drawn object by object is the reference for the merged one. The first
    // check below makes sure the changes are visible at all, so that the second one means
    // something.
    SetStatic(false);
    Pixels changedApart = Draw();
    EXPECT_GT(Differing(merged, changed, 3), 200) << "the changes show";
    EXPECT_LE(Differing(changedApart, changed, 3), WIDTH * HEIGHT / 500);
}

TEST_F(RenderBatching, CutoutSpritesOfSeveralPicturesDrawInOneCallWhateverTheirDepthOrder) {
    MakeCamera({0, 0, -6}, {0, 0, 0}, Color(0, 0, 0));
    RenderSettings::SetAmbientLight(Color(1, 1, 1));
    AssetRef<Sprite> textures[] = {harness->assets().Load<Sprite>("sprites/location/grass_01.png"),
                                   harness->assets().Load<Sprite>("sprites/location/grass_02.png")};
    // Alternating pictures from near to far: sorted back to front, each would be a draw of its own;
    // cutouts need no order and the pictures share the atlas.
    for (int i = 0; i < 8; ++i) {
        Object* o = rt().CreateObject("Tuft" + std::to_string(i));
        // The camera is at z = -6, so tuft 0 is nearest at 6 m and tuft 7 farthest at 13 m. Their
        // x runs from -1.0 to 1.1 in steps smaller than their width, so they overlap.
        o->transform().SetPosition({static_cast<float>(i) * 0.3f - 1.0f, 0, static_cast<float>(i)});
        SpriteRenderer* s = o->AddComponent<SpriteRenderer>();
        s->SetSprite(textures[i % 2]);
        s->SetSize({2, 1});
        s->SetColor(Color(0.2f, 0.9f, 0.2f));
        s->SetCutout(true);
    }
    Draw();
    EXPECT_EQ(renderer->stats().spriteDraws, 1);
    EXPECT_EQ(renderer->stats().sprites, 8);

    // Alpha-tested: at least half coverage is drawn opaque, less is not drawn at all.
    for (int i = 0; i < 8; ++i) rt().Find("Tuft" + std::to_string(i))->SetActive(false);
    // Makes a cutout sprite with no picture set, so the alpha comes from its colour alone.
    auto plain = [&](const char* name, float x, float alpha) {
        Object* o = rt().CreateObject(name);
        o->transform().SetPosition({x, 0, 0});
        SpriteRenderer* s = o->AddComponent<SpriteRenderer>();
        s->SetSize({1.5f, 1.5f});
        s->SetColor(Color(0.2f, 0.9f, 0.2f, alpha));
        s->SetCutout(true);
    };
    plain("Kept", 1.5f, 0.6f);
    plain("Dropped", -1.5f, 0.4f);
    Pixels p = Draw();
    const int y = HEIGHT / 2;
    // The points lie a quarter of the width either side of the centre, moved 10 pixels inwards.
    // The kept sprite must show its full colour: plain blending over black at alpha 0.6 would turn
    // the green of 0.9 into 0.54. The dropped one must leave pure black.
    EXPECT_TRUE(Pixels::Near(p.At(WIDTH * 3 / 4 - 10, y), Pixels::Of(Color(0.2f, 0.9f, 0.2f)), 2));
    EXPECT_TRUE(Pixels::Near(p.At(WIDTH / 4 + 10, y), {0, 0, 0}, 0));
}

TEST_F(RenderBatching, ASteadyFrameUploadsNothing) {
    BuildStreet();
    SetStatic(true);
    for (int i = 0; i < 3; ++i) {
        Object* o = rt().CreateObject("Cloud" + std::to_string(i));
        o->transform().SetPosition({static_cast<float>(i), 4, 10});
        o->AddComponent<SpriteRenderer>()->SetSize({2, 1});
    }
    // Stats are those of the frame's own render.
    harness->Step(2);
    EXPECT_EQ(renderer->stats().bytesUploaded, 0u);
    // Leaving the static set changes the merged scenery as well. Stepping before the move keeps
    // that work out of the measured frame, where it could break the 1024-byte limit.
    boxes[0]->gameObject()->SetStatic(false);
    harness->Step(2);
    boxes[0]->transform()->SetPosition({0, 0.6f, -2});
    harness->Step();
    EXPECT_GT(renderer->stats().bytesUploaded, 0u) << "a moving box sends its instance";
    EXPECT_LT(renderer->stats().bytesUploaded, 1024u) << "and nothing else";
}

TEST_F(RenderBatching, WithoutBaseInstancesEveryGroupDrawsItsOwnInstances) {
    // Moving boxes of two sizes and spheres, in three colours: several instanced groups, each
    // starting further into the instance buffer. Unlit, so each keeps its exact colour.
    MakeCamera({0, 0, -10}, {0, 0, 0}, Color(0, 0, 0));
    struct Thing {
        MeshShapeKind kind;
        Vector3 size;
        Vector3 position;
        Color color;
    };
    // Two things per mesh make three groups: small boxes on the left, spheres in the middle,
    // larger boxes on the right. Colours differ within a group and between groups, so a group that
    // starts at the wrong instance shows a wrong colour or leaves a sampled point black.
    const Thing things[] = {
        {MeshShapeKind::Box, {1, 1, 1}, {-3, 1.5f, 0}, Color(0.9f, 0.2f, 0.2f)},
        {MeshShapeKind::Sphere, {0, 0, 0}, {0, 1.5f, 0}, Color(0.2f, 0.8f, 0.3f)},
        {MeshShapeKind::Box, {1.2f, 1.2f, 1.2f}, {3, 1.5f, 0}, Color(0.2f, 0.3f, 0.9f)},
        {MeshShapeKind::Box, {1, 1, 1}, {-3, -1.5f, 0}, Color(0.9f, 0.9f, 0.2f)},
        {MeshShapeKind::Sphere, {0, 0, 0}, {0, -1.5f, 0}, Color(0.9f, 0.2f, 0.9f)},
        {MeshShapeKind::Box, {1.2f, 1.2f, 1.2f}, {3, -1.5f, 0}, Color(0.2f, 0.9f, 0.9f)},
    };
    for (const Thing& t : things) {
        MeshRenderer* r = MakeShape("Thing", t.kind, t.size, t.position, t.color);
        auto m = std::make_shared<Material>(t.color);
        m->SetUnlit(true);
        r->SetSharedMaterial(m);
    }
    auto check = [&](const char* path) {
        SCOPED_TRACE(path);
        Pixels p = Draw();
        EXPECT_EQ(renderer->stats().opaqueDraws, 3) << "a draw per mesh";
        for (const Thing& t : things) {
            // The camera sees 10 m away; 1 m is HEIGHT / (2 * 10 * tan(30 degrees)) pixels.
            const float perMetre = static_cast<float>(HEIGHT) / (20.0f * std::tan(30.0f * math::DEG2RAD));
            const int x = WIDTH / 2 + static_cast<int>(t.position.x * perMetre);
            // Pixel rows count downwards while world y goes up, hence the minus.
            const int y = HEIGHT / 2 - static_cast<int>(t.position.y * perMetre);
            EXPECT_TRUE(Pixels::Near(p.At(x, y), Pixels::Of(t.color), 2))
                << "at " << t.position.x << ", " << t.position.y << ": " << p.At(x, y).r << " " << p.At(x, y).g << " "
                << p.At(x, y).b;
        }
        return p;
    };
    Pixels based = check(renderer->baseInstances() ? "with base instances" : "this driver has no base instances");
    // Nothing here switches base instances on again, so the picture that uses them has to be taken
    // first.
    renderer->DisableBaseInstances();
    Pixels pointed = check("attributes pointed per draw");
    // No tolerance here, unlike for merged scenery: both ways draw the same meshes with the same
    // instances.
    EXPECT_EQ(Differing(based, pointed, 0), 0);
}

TEST_F(RenderBatching, MovingShapesOfManySizesDrawFromOneUnitMeshAndLookTheSame) {
    MakeCamera({0, 4, -12}, {18, 0, 0}, SKY);
    MakeLight({45, 60, 0}, LightShadows::Hard);
    RenderSettings::SetAmbientLight(Color(0.3f, 0.3f, 0.3f));
    MakeShape("Ground", MeshShapeKind::Plane, {40, 0, 40}, {0, 0, 0}, Color(0.7f, 0.7f, 0.6f));
    // Boxes and cylinders, each of its own size.
    auto shapeOf = [](int i) {
        MeshShape shape;
        shape.kind = i % 2 ? MeshShapeKind::Cylinder : MeshShapeKind::Box;
        const float k = 0.5f + 0.25f * static_cast<float>(i);
        shape.size = {k, 2 * k, 0.8f};
        shape.radius = 0.3f * k;
        shape.height = 1.5f * k;
        return shape;
    };
    std::vector<MeshRenderer*> shapes;
    for (int i = 0; i < 8; ++i) {
        const float k = shapeOf(i).size.x;
        MeshRenderer* r = MakeShape("Shape" + std::to_string(i), MeshShapeKind::Box, {1, 1, 1},
                                    {static_cast<float>(i) * 1.6f - 5.6f, k, static_cast<float>(i % 3)}, Color(0.8f, 0.4f, 0.2f));
        r->gameObject()->transform().SetEulerAngles({0, static_cast<float>(i) * 20.0f, 0});
        // Replaces the 1 m box from MakeShape. A mesh set this way is drawn as it is, so the eight
        // sizes stay eight meshes in the first picture.
        r->SetMesh(Mesh::Procedural(shapeOf(i)));  // a mesh of its own size
        shapes.push_back(r);
    }
    Pixels ownSizes = Draw();
    const int ownDraws = renderer->stats().opaqueDraws;
    for (int i = 0; i < 8; ++i) {
        const MeshShape shape = shapeOf(i);
        // Given as a shape instead of a mesh, the size can go into the instance, and all boxes can
        // share one mesh, as can all cylinders.
        shapes[static_cast<std::size_t>(i)]->SetShape(shape);
        EXPECT_EQ(shapes[static_cast<std::size_t>(i)]->mesh(), Mesh::Procedural(shape)) << "mesh() keeps its size";
    }
    Pixels unit = Draw();
    // With one draw per mesh, the ground and eight shapes take nine draws and the ground and two
    // unit meshes take three, which is six fewer.
    EXPECT_EQ(renderer->stats().opaqueDraws, ownDraws - 6) << "a box and a cylinder mesh instead of eight";
    EXPECT_EQ(renderer->stats().shadowDraws, 3) << "the ground, a box and a cylinder mesh";
    EXPECT_LE(Differing(ownSizes, unit, 3), WIDTH * HEIGHT / 500);
}

// Compares plain memory and needs no window, so it does not use the render fixture.
TEST(StreamBufferSpan, OnlyTheChangedBytesAreSent) {
    struct Case {
        const char* name;
        std::size_t heldBytes, bytes;
        std::vector<std::size_t> changed;  // byte offsets that differ
        std::size_t first, end;
    };
    // Changes widen to 256-byte blocks: offset 1000 gives 768 to 1024. The end stops at the new
    // size, so a change at 650 of 700 gives 512 to 700. Pure growth starts exactly at the old
    // size, 1000, and distant changes give one span that covers both.
    const Case cases[] = {
        {"equal", 4096, 4096, {}, 4096, 4096},
        {"one byte in the middle", 4096, 4096, {1000}, 768, 1024},
        {"first and last", 4096, 4096, {0, 4095}, 0, 4096},
        {"grown, the old part equal", 1000, 1500, {}, 1000, 1500},
        {"grown with a change", 1000, 1500, {10}, 0, 1500},
        {"shrunk, the rest equal", 2000, 700, {}, 700, 700},
        {"shrunk with a change", 2000, 700, {650}, 512, 700},
        {"nothing held", 0, 300, {}, 0, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both buffers hold 7 throughout, so they differ only where a 9 is written. Each offset
        // must lie inside both of them. With nothing held the vector is empty and its data() may
        // be null, which ChangedSpan has to accept.
        std::vector<std::uint8_t> held(c.heldBytes, 7), next(c.bytes, 7);
        for (std::size_t at : c.changed) next[at] = 9;
        std::size_t first = 0, end = 0;
        StreamBuffer::ChangedSpan(held.data(), held.size(), next.data(), next.size(), first, end);
        // For an empty span only its emptiness counts; the position given in the table is not
        // checked.
        if (c.first == c.end) {
            EXPECT_EQ(first, end);
        } else {
            EXPECT_EQ(first, c.first);
            EXPECT_EQ(end, c.end);
        }
    }
}
