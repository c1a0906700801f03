/*
 * Writes small scene and sprite files into a temporary content directory, loads them through
 * AssetDatabase and SceneLoader, and compares the resulting components, or the error text, with
 * what the files say. A loader returns an empty string on success and otherwise a message naming
 * the file, and for a bad field the object and field too. Scene tests reuse one file name, so the
 * database cache has to be cleared between writing a scene and loading it. Sprite tests ask the
 * database directly and give each description a path of its own.
 */
#include <gtest/gtest.h>
#include <stb_image_write.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace salto;
namespace fs = std::filesystem;

namespace {

// Owns the content directory and the database that reads from it. Tests make their Runtime as a
// local, so the loaded objects are gone before the database and the directory are.
class UIContent : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X characters in place, so it needs a writable buffer, and the real
        // directory name is in pattern only after the call.
        std::string pattern = (fs::temp_directory_path() / "salto-ui-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        _dir = pattern;
        // stbi_write_png does not create directories, so this one has to exist first.
        fs::create_directories(_dir / "sprites");
        // Four bytes for each of 8 x 4 pixels, all zero. The tests rely on the picture's size, not
        // its colours; the last argument below is the row length, 32 bytes.
        unsigned char pixels[8 * 4 * 4] = {};
        ASSERT_TRUE(stbi_write_png((_dir / "sprites/bar.png").c_str(), 8, 4, 4, pixels, 8 * 4));
        db = std::make_unique<AssetDatabase>(_dir.string());
    }
    void TearDown() override {
        // With an error code remove_all reports a failure there instead of throwing out of
        // TearDown.
        std::error_code ec;
        fs::remove_all(_dir, ec);
    }
    // Replaces a file that is already there. The stream is a temporary, so it is flushed and
    // closed when the statement ends and a load right after sees the whole text.
    void Write(const std::string& path, const std::string& text) {
        fs::create_directories((_dir / path).parent_path());
        std::ofstream(_dir / path, std::ios::binary) << text;
    }
    // Loads a scene with one canvas holding one element with the given components.
    std::string LoadElement(Runtime& rt, const std::string& components) {
        // The components are pasted between the brackets of E's list, so they must be JSON objects
        // separated by commas, without brackets of their own.
        Write("scene.json", R"({"objects": [{"name": "UI", "components": [
            {"type": "Canvas", "sortingOrder": 2},
            {"type": "CanvasScaler", "referenceResolution": [2200, 1080]}],
          "children": [{"name": "E", "rotation": [0, 0, 90], "components": [)" +
                                components + "]}]}]}");
        // The path stays the same while the text changes from call to call, so nothing read
        // earlier may be reused.
        db->ClearCache();
        return SceneLoader::LoadScene(rt, *db, "scene.json");
    }

    std::unique_ptr<AssetDatabase> db;

private:
    fs::path _dir;
};

TEST_F(UIContent, ElementsLoadFromSceneFiles) {
    Runtime rt;
    ASSERT_EQ(LoadElement(rt, R"(
        {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
         "anchoredPosition": [0, -20], "sizeDelta": [-40, 64]},
        {"type": "Image", "sprite": "sprites/bar.png", "color": "#ff000080", "fillAmount": 0.25,
         "fillMethod": "Radial360", "fillOrigin": 2, "fillClockwise": false, "raycastTarget": false,
         "preserveAspect": true},
        {"type": "Text", "text": "ПРЫЖОК", "fontSize": 40, "alignment": "MiddleCenter", "fontStyle": "Bold",
         "raycastTarget": true})"),
              "");
    Object* e = rt.Find("UI/E");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(rt.Find("UI")->GetComponent<Canvas>()->sortingOrder(), 2);
    EXPECT_EQ(rt.Find("UI")->GetComponent<CanvasScaler>()->referenceResolution(), Vector2(2200, 1080));
    auto* rtf = e->GetComponent<RectTransform>();
    EXPECT_EQ(rtf->anchorMin(), Vector2(0, 1));
    EXPECT_EQ(rtf->pivot(), Vector2(0.5f, 1));
    EXPECT_EQ(rtf->anchoredPosition(), Vector2(0, -20));
    EXPECT_EQ(rtf->sizeDelta(), Vector2(-40, 64));
    auto* img = e->GetComponent<Image>();
    ASSERT_NE(img->sprite(), nullptr);
    EXPECT_EQ(img->sprite()->path, "sprites/bar.png");
    EXPECT_EQ(img->sprite()->width, 8);
    EXPECT_EQ(img->sprite()->height, 4);
    // The last two hex digits are alpha: 80 is 128 of 255, about 0.502.
    EXPECT_NEAR(img->color().a, 128.0f / 255.0f, 1e-6f);
    EXPECT_EQ(img->fillMethod(), FillMethod::Radial360);
    // Origin 2 is accepted because the fill is Radial360. With the default fill method the same
    // number is refused, as the next test shows.
    EXPECT_EQ(img->fillOrigin(), 2);
    EXPECT_FALSE(img->fillClockwise());
    EXPECT_FALSE(img->raycastTarget());
    EXPECT_TRUE(img->preserveAspect());
    auto* text = e->GetComponent<Text>();
    // Text outside ASCII has to come through the JSON reader unchanged.
    EXPECT_EQ(text->text(), "ПРЫЖОК");
    EXPECT_EQ(text->fontSize(), 40);
    EXPECT_EQ(text->alignment(), TextAnchor::MiddleCenter);
    EXPECT_EQ(text->fontStyle(), FontStyle::Bold);
    EXPECT_TRUE(text->raycastTarget());
    EXPECT_EQ(Text::AlignmentPoint(TextAnchor::MiddleCenter), Vector2(0.5f, 0.5f));
    // The point is a fraction of the rectangle with y going up, so a lower right alignment is x 1,
    // y 0.
    EXPECT_EQ(Text::AlignmentPoint(TextAnchor::LowerRight), Vector2(1, 0));
}

TEST_F(UIContent, BadFieldsStopTheLoadNamingTheField) {
    // This file exists but holds no PNG, which must give a different message from the missing
    // sprites/none.png.
    Write("sprites/fake.png", "not a picture");
    struct Case {
        const char* components;
        const char* expected;
    };
    // The cases cover unknown names, wrong JSON types, numbers out of range, files that do not
    // load and a vector with too few numbers. Only part of each message is compared.
    const Case cases[] = {
        {R"({"type": "Image", "fillMethod": "Radial90"})", "field 'fillMethod': unknown value \"Radial90\""},
        {R"({"type": "Image", "fillMethod": 2})", "field 'fillMethod': value 2 is not one of"},
        {R"({"type": "Image", "fillOrigin": 2})", "field 'fillOrigin': must be 0 to 1"},
        {R"({"type": "Image", "fillAmount": 1.5})", "field 'fillAmount'"},
        {R"({"type": "Image", "sprite": "sprites/none.png"})", "field 'sprite': cannot load"},
        {R"({"type": "Image", "sprite": "sprites/fake.png"})", "is not a PNG image"},
        {R"({"type": "Text", "fontSize": 0})", "field 'fontSize': must be at least 1"},
        {R"({"type": "Text", "alignment": "Middle"})", "field 'alignment'"},
        {R"({"type": "Text", "fontStyle": true})", "field 'fontStyle': expected one of Normal, Bold"},
        {R"({"type": "RectTransform", "pivot": [0.5]})", "field 'pivot'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.components);
        // A new Runtime for each case, so the last check can only find objects left by this load.
        Runtime rt;
        std::string err = LoadElement(rt, c.components);
        EXPECT_NE(err.find("scene.json: object 'UI/E'"), std::string::npos) << err;
        EXPECT_NE(err.find(c.expected), std::string::npos) << err;
        rt.Frame(1.0 / 60.0);  // the loader's rollback takes effect at the end of the frame
        EXPECT_EQ(rt.Find("UI"), nullptr);
    }
    Runtime rt;
    // LoadElement always writes a valid CanvasScaler, so this scene is written by hand, and the
    // cache has to be cleared by hand as well.
    Write("scene.json", R"({"objects": [{"name": "UI", "components": [
        {"type": "CanvasScaler", "referenceResolution": [2200, 0]}]}]})");
    db->ClearCache();
    std::string err = SceneLoader::LoadScene(rt, *db, "scene.json");
    EXPECT_NE(err.find("field 'referenceResolution': width and height must be above 0"), std::string::npos) << err;
}

TEST_F(UIContent, SpriteFilesAddABorder) {
    // The border fits the 8 x 4 picture: 2 + 3 = 5 across and 1 + 1 = 2 down.
    Write("sprites/panel.sprite.json", R"({"image": "sprites/bar.png", "border": [2, 1, 3, 1]})");
    auto s = db->Load<Sprite>("sprites/panel.sprite.json");
    // The sprite's path is that of the image, not of the description that was loaded.
    EXPECT_EQ(s->path, "sprites/bar.png");
    EXPECT_EQ(s->width, 8);
    EXPECT_EQ(s->border, Vector4(2, 1, 3, 1));
    EXPECT_TRUE(s->hasBorder());

    std::string png;
    {
        std::ifstream in(fs::path(db->contentDir()) / "sprites/bar.png", std::ios::binary);
        png.assign(std::istreambuf_iterator<char>(in), {});
    }
    // The PNG signature is 8 bytes long, so 12 bytes still look like a PNG and the file is
    // reported as damaged, not as something other than a PNG.
    Write("sprites/cut.png", png.substr(0, 12));  // signature, then nothing usable
    struct Case {
        const char* path;
        const char* file;
        const char* expected;
    };
    // In the first case 5 and 4 would each fit the width of 8, but together they take 9. A null
    // file means nothing is written for the case: cut.png is already there, and bar.bmp is refused
    // by its extension, since no such file is made.
    const Case cases[] = {
        {"sprites/a.sprite.json", R"({"image": "sprites/bar.png", "border": [5, 0, 4, 0]})",
         "sprites/a.sprite.json: object '(root)', field 'border': border is larger than the image (8 x 4 pixels)"},
        {"sprites/b.sprite.json", R"({"image": "sprites/bar.png", "border": [-1, 0, 0, 0]})",
         "field 'border': border sizes must not be negative"},
        {"sprites/c.sprite.json", R"({"border": [1, 1, 1, 1]})", "field 'image': required field is missing"},
        {"sprites/d.sprite.json", R"({"image": "sprites/bar.bmp"})", "field 'image': 'sprites/bar.bmp' is not a .png"},
        {"sprites/e.sprite.json", R"({"image": "../outside.png"})", "leaves the content directory"},
        {"sprites/cut.png", nullptr, "sprites/cut.png: 'sprites/cut.png' is a damaged PNG image"},
        {"sprites/bar.bmp", nullptr, "a sprite is a .png image or a .json sprite description"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        if (c.file) Write(c.path, c.file);
        std::shared_ptr<const Sprite> out;
        // TryLoad hands back the error as text, so one loop can compare all the failures.
        std::string err = db->TryLoad<Sprite>(c.path, out);
        EXPECT_NE(err.find(c.expected), std::string::npos) << err;
    }
}

}  // namespace
