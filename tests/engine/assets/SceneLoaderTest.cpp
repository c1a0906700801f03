/*
 * Writes small JSON scenes, prefabs and data assets into a temporary directory, loads them through
 * SceneLoader, and checks either the resulting objects or the text of the error. LoaderProbe is
 * the component those scenes attach, with reflected fields ranging from plain numbers to object
 * references, an asset and a binding. Write puts content under the directory the AssetDatabase
 * reads, and Load builds it in a Runtime shared by all loads of one test. An empty string from
 * Load means success; failing cases look for fragments of the message and for a Runtime with no
 * objects left in it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Reflect.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Component.h"
#include "engine/core/Runtime.h"

using namespace salto;

namespace {

// Content stores this as its number, so the explicit values are part of the format: "mode": 1 must
// load as B.
enum class Mode { A = 0, B = 1 };

struct Tuning {
    float speed = 1.5f;
    std::vector<int> steps;
    // Serves two routes: an object written inline under "tuning", and a separate JSON file named
    // by "asset". Keys that are absent keep their defaults, so {"speed": 9} leaves steps empty.
    // The route shows in errors: a bad inline element is reported as 'tuning.steps[1]', one in a
    // data file as that file's name plus 'steps[0]'.
    void Reflect(Reflector& r) {
        r.Field("speed", speed);
        r.Field("steps", steps);
    }
};

class LoaderProbe : public Component {
public:
    float power = 1;
    int count = 0;
    bool flag = false;
    std::string label;
    Vector3 offset{0};
    Color tint;
    Mode mode = Mode::A;
    Object* target = nullptr;
    Transform* bone = nullptr;
    LoaderProbe* peer = nullptr;
    std::vector<Transform*> parts;
    Tuning tuning;
    std::shared_ptr<const Tuning> asset;
    Binding onPress;
    // Starts at -1 so that a binding that never fired differs from Reset, which stores 0, and from
    // Press(42).
    int pressedWith = -1;
    bool awakeSawPeer = false;

    void Press(int v) { pressedWith = v; }
    void Reset() { pressedWith = 0; }
    // Records what peer held at the moment Awake ran. Checking peer after loading could not tell
    // whether it had been resolved in time.
    void Awake() override { awakeSawPeer = peer != nullptr; }
    void Reflect(Reflector& r) override {
        // Required makes a missing key an error, which is why the scenes that test some other
        // field still give power a value. The keys read with Field may be left out, and the member
        // then keeps its initial value.
        r.Required("power", power);
        r.Field("count", count);
        r.Field("flag", flag);
        r.Field("label", label);
        r.Field("offset", offset);
        r.Field("tint", tint);
        r.Field("mode", mode);
        r.Field("target", target);
        r.Field("bone", bone);
        r.Field("peer", peer);
        r.Field("parts", parts);
        r.Field("tuning", tuning);
        r.Field("asset", asset);
        r.Field("onPress", onPress);
        // Makes the method available to bindings under this string. The signature matters too:
        // Press takes an int, supplied by the binding's "int" key, while a binding to Reset that
        // supplies one is rejected for a different argument.
        r.Operation("Press", this, &LoaderProbe::Press);
        r.Operation("Reset", this, &LoaderProbe::Reset);
    }
};
// Lets content name this class in a component's "type"; a name that is not registered fails with
// "unknown component type".
SALTO_REGISTER_COMPONENT(LoaderProbe);

class SceneLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the X characters in place, so this has to be a writable array and not
        // a pointer to a literal. The directory must exist in dir before the database is built on
        // it.
        char tmpl[] = "/tmp/salto-loader-XXXXXX";
        dir = mkdtemp(tmpl);
        db = std::make_unique<AssetDatabase>(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    void Write(const std::string& name, const std::string& text) {
        // Creates subdirectories such as prefabs/ on demand, since opening an output stream does
        // not create missing directories.
        std::filesystem::create_directories(std::filesystem::path(dir + "/" + name).parent_path());
        // The temporary stream is closed at the end of this statement, so the text is flushed
        // before a following Load reads it. An existing file is truncated, which lets the case
        // tables reuse bad.json.
        std::ofstream(dir + "/" + name) << text;
    }
    std::string Load(const std::string& scene) { return SceneLoader::LoadScene(rt, *db, scene); }

    std::string dir;
    std::unique_ptr<AssetDatabase> db;
    // Declared last and therefore destroyed first, while db still exists.
    Runtime rt;
};

}  // namespace

TEST_F(SceneLoaderTest, LoadsFieldsReferencesBindingsAndAssets) {
    Write("data/tuning.json", R"({"speed": 4, "steps": [1, 2, 3]})");
    Write("prefabs/hero.json", R"({"root": {"name": "Hero", "children": [
        {"name": "Hips", "children": [{"name": "Foot"}]}],
        "components": [{"type": "LoaderProbe", "power": 2, "bone": {"ref": "Hips/Foot"}, "parts": ["Hips", "."]}]}})");
    // Character comes before Panel yet refers to it, so peer can be resolved only after both
    // objects exist. The other direction, Panel's target and binding, points back at an object
    // listed earlier.
    Write("scene.json", R"({"objects": [
      {"name": "Level", "position": [1, 2, 3], "rotation": [0, 90, 0], "static": true, "children": [
        {"prefab": "prefabs/hero.json", "name": "Character",
         "overrides": [{"type": "LoaderProbe", "power": 3, "peer": {"ref": "/Level/Panel"}}]},
        {"name": "Panel", "active": false, "static": false, "tag": "UI", "layer": 5, "components": [
          {"type": "LoaderProbe", "power": 1.5, "count": 7, "flag": true, "label": "Привет", "offset": [1, 0, -1],
           "tint": "#ff8000", "mode": 1, "target": {"ref": "Level/Character"}, "tuning": {"speed": 9},
           "asset": "data/tuning.json",
           "onPress": {"target": "Level/Character", "component": "LoaderProbe", "op": "Press", "int": 42}}]}
      ]}]})");
    ASSERT_EQ(Load("scene.json"), "");
    // The name given on the instance replaces the prefab root's own name, "Hero", in lookup paths.
    Object* hero = rt.Find("Level/Character");
    ASSERT_NE(hero, nullptr);
    auto* hp = hero->GetComponent<LoaderProbe>();
    EXPECT_FLOAT_EQ(hp->power, 3);  // override wins
    // The prefab wrote "Hips/Foot" relative to its own root, so the path still works under
    // Level/Character. The override lists just power and peer, and the prefab's bone and parts
    // survive it.
    EXPECT_EQ(hp->bone, &rt.Find("Level/Character/Hips/Foot")->transform());
    ASSERT_EQ(hp->parts.size(), 2u);
    // "." stands for the object that owns the component. References in this list are plain
    // strings, without the {"ref": ...} form used for bone.
    EXPECT_EQ(hp->parts[1], &hero->transform());
    Object* panel = rt.Find("Level/Panel");
    auto* pp = panel->GetComponent<LoaderProbe>();
    EXPECT_EQ(hp->peer, pp);
    EXPECT_TRUE(hp->awakeSawPeer);  // references resolve before any Awake
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(panel->tag(), "UI");
    EXPECT_EQ(panel->layer(), 5);
    EXPECT_EQ(pp->count, 7);
    EXPECT_TRUE(pp->flag);
    EXPECT_EQ(pp->label, "Привет");
    EXPECT_EQ(pp->mode, Mode::B);
    // The green byte of #ff8000 is 0x80, or 128, and channels are scaled from 0..255 to 0..1.
    EXPECT_NEAR(pp->tint.g, 128.0f / 255.0f, 1e-6f);
    EXPECT_EQ(pp->target, hero);
    EXPECT_FLOAT_EQ(pp->tuning.speed, 9);
    ASSERT_NE(pp->asset, nullptr);
    EXPECT_EQ(pp->asset->steps, (std::vector<int>{1, 2, 3}));
    // The argument 42 was stored in the scene, so Invoke takes none; the call crosses from Panel's
    // component to the one on Character.
    pp->onPress.Invoke();
    EXPECT_EQ(hp->pressedWith, 42);
    // Character has no position of its own and sits at Level's origin, so the world x is Level's 1
    // and the 90 degree rotation does not move it.
    EXPECT_NEAR(hero->transform().position().x, 1, 1e-5f);
    // Static passes down to children, prefab instances included, unless a child says otherwise.
    EXPECT_TRUE(rt.Find("Level")->isStatic());
    EXPECT_TRUE(rt.Find("Level/Character/Hips/Foot")->isStatic());
    EXPECT_FALSE(panel->isStatic());
}

TEST_F(SceneLoaderTest, EveryErrorNamesFileObjectAndFieldAndLeavesNothingBehind) {
    Write("prefabs/broken.json", R"({"root": {"name": "B", "components": [{"type": "LoaderProbe", "power": "x"}]}})");
    struct Case {
        const char* what;
        std::string scene;
        // Fragments are searched for independently, so their order and the wording between them
        // are free to change.
        std::vector<std::string> mustContain;
    } cases[] = {
        {"syntax", R"({"objects": [ {"name": "A", } ]})", {"bad.json", "syntax error"}},
        {"unknown type", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
         {"bad.json", "object 'A'", "unknown component type 'Nope'"}},
        {"unknown field", R"({"objects": [{"name": "A", "children": [{"name": "K", "components": [{"type": "LoaderProbe", "power": 1, "speed": 2}]}]}]})",
         {"bad.json", "object 'A/K'", "component 'LoaderProbe'", "field 'speed'", "unknown field"}},
        {"missing field", R"({"objects": [{"name": "A", "components": [{"type": "LoaderProbe"}]}]})",
         {"object 'A'", "field 'power'", "required field is missing"}},
        {"wrong type", R"({"objects": [{"name": "A", "components": [{"type": "LoaderProbe", "power": 1, "count": "seven"}]}]})",
         {"field 'count'", "expected an integer"}},
        {"nested wrong type", R"({"objects": [{"name": "A", "components": [{"type": "LoaderProbe", "power": 1, "tuning": {"steps": [1, "x"]}}]}]})",
         {"field 'tuning.steps[1]'", "expected an integer"}},
        {"dangling reference", R"({"objects": [{"name": "A", "components": [{"type": "LoaderProbe", "power": 1, "target": {"ref": "Nowhere/X"}}]}]})",
         {"object 'A'", "field 'target'", "reference 'Nowhere/X' resolves to nothing"}},
        {"missing operation", R"({"objects": [{"name": "A", "components": [{"type": "LoaderProbe", "power": 1, "onPress": {"target": "A", "component": "LoaderProbe", "op": "Fly"}}]}]})",
         {"field 'onPress'", "no operation 'Fly'"}},
        {"wrong argument", R"({"objects": [{"name": "A", "components": [{"type": "LoaderProbe", "power": 1, "onPress": {"target": "A", "component": "LoaderProbe", "op": "Reset", "int": 1}}]}]})",
         {"field 'onPress'", "different argument"}},
        {"bad asset", R"({"objects": [{"name": "A", "components": [{"type": "LoaderProbe", "power": 1, "asset": "data/none.json"}]}]})",
         {"field 'asset'", "data/none.json"}},
        {"error inside prefab", R"({"objects": [{"name": "A", "children": [{"prefab": "prefabs/broken.json"}]}]})",
         {"prefabs/broken.json", "field 'power'", "expected a number"}},
    };
    for (const auto& c : cases) {
        Write("bad.json", c.scene);
        // The same file name gets new text for each case, so cached content is dropped before
        // loading again.
        db->ClearCache();
        std::string err = Load("bad.json");
        for (const auto& m : c.mustContain) EXPECT_NE(err.find(m), std::string::npos) << c.what << ": " << err;
        // All cases share one Runtime, so objects left by a failed load would also show up in the
        // checks of later cases.
        EXPECT_TRUE(rt.rootObjects().empty()) << c.what;
        EXPECT_EQ(rt.componentCount(), 0u) << c.what;
    }
}

namespace {

// `depth` objects, each the only child of the one before.
std::string NestedObjects(int depth) {
    // Depth 2 yields two openings followed by "]}]}", with an empty children list in the innermost
    // object. Each object adds two JSON levels to the two outer ones: 101 objects make 204 levels,
    // under the JSON limit of 256, so the object limit of 100 is what refuses them. 4000 objects
    // make 8002 levels and meet the JSON limit.
    std::string open, close;
    for (int i = 0; i < depth; ++i) {
        open += R"({"name": "N", "children": [)";
        close += "]}";
    }
    return R"({"objects": [)" + open + close + "]}";
}

}  // namespace

// Files a careless editor or a hostile hand could produce: each is refused with a message naming
// where it went wrong, never an abort, a wrapped number or an endless load.
TEST_F(SceneLoaderTest, HostileContentIsRefusedWithAMessage) {
    Write("prefabs/plain.json", R"({"root": {"name": "P", "components": [{"type": "LoaderProbe", "power": 1}]}})");
    Write("prefabs/extra.json", R"({"root": {"name": "P"}, "comment": "not a prefab key"})");
    Write("data/wide.json", R"({"steps": [4294967296]})");
    std::filesystem::create_directories(dir + "/prefabs/folder.json");
    // Stops inside the component object, after power. A case appends its field and then "}]}]}" to
    // close the component, its list, the object, the object list and the scene.
    const std::string probe = R"({"objects": [{"name": "A", "components": [{"type": "LoaderProbe", "power": 1, )";
    // Several numbers would look valid if they wrapped to 32 bits: 4294967296 is 2^32 and would
    // become 0, and 4294967297 would become 1, a real Mode. -2147483649 is one below the smallest
    // int. For floats, 1e39 exceeds the maximum of about 3.4e38, while 1e400 does not even fit a
    // double and so fails during parsing, with no field named.
    struct Case {
        const char* what;
        std::string scene;
        std::vector<std::string> mustContain;
    } cases[] = {
        {"number beyond a double", probe + R"("count": 1e400}]}]})", {"bad.json", "number overflow"}},
        {"child name not a string", R"({"objects": [{"name": "A", "children": [{"name": 5}]}]})",
         {"bad.json", "object 'A/?'", "field 'name'", "expected a string"}},
        {"root name not a string", R"({"objects": [{"name": ["A"]}]})", {"object '?'", "field 'name'"}},
        {"integer beyond 32 bits", probe + R"("count": 4294967296}]}]})",
         {"object 'A'", "field 'count'", "4294967296 does not fit"}},
        {"negative integer beyond 32 bits", probe + R"("count": -2147483649}]}]})", {"field 'count'", "does not fit"}},
        {"whole float beyond 32 bits", probe + R"("count": 1e12}]}]})", {"field 'count'", "does not fit"}},
        {"float beyond a float", R"({"objects": [{"name": "A", "components": [{"type": "LoaderProbe", "power": 1e39}]}]})",
         {"field 'power'", "does not fit"}},
        {"vector element beyond a float", probe + R"("offset": [0, -1e39, 0]}]}]})", {"field 'offset[1]'", "does not fit"}},
        {"position beyond a float", R"({"objects": [{"name": "A", "position": [1e300, 0, 0]}]})",
         {"field 'position[0]'", "does not fit"}},
        {"enumeration beyond 32 bits", probe + R"("mode": 4294967297}]}]})", {"field 'mode'", "does not fit"}},
        {"binding argument beyond 32 bits",
         probe + R"("onPress": {"target": "A", "component": "LoaderProbe", "op": "Press", "int": 8589934592}}]}]})",
         {"field 'onPress.int'", "does not fit"}},
        {"data asset integer beyond 32 bits", probe + R"("asset": "data/wide.json"}]}]})",
         {"data/wide.json", "field 'steps[0]'", "does not fit"}},
        {"unknown top-level key of a scene", R"({"objects": [], "lights": []})",
         {"bad.json", "field 'lights'", "unknown key at the top level"}},
        {"unknown top-level key of a prefab", R"({"objects": [{"prefab": "prefabs/extra.json"}]})",
         {"prefabs/extra.json", "field 'comment'", "unknown key"}},
        {"components of an instance not a list", R"({"objects": [{"prefab": "prefabs/plain.json", "components": {}}]})",
         {"field 'components'", "expected a list"}},
        {"directory in place of a prefab", R"({"objects": [{"prefab": "prefabs/folder.json"}]})",
         {"prefabs/folder.json", "is a directory"}},
        {"missing prefab", R"({"objects": [{"prefab": "prefabs/none.json"}]})", {"prefabs/none.json", "no such file"}},
        {"JSON nested 4000 deep", NestedObjects(4000), {"bad.json", "nest deeper than 256"}},
        {"objects nested past the limit", NestedObjects(SceneLoader::MAX_OBJECT_DEPTH + 1),
         {"bad.json", "objects nest deeper than 100"}},
    };
    for (const auto& c : cases) {
        Write("bad.json", c.scene);
        db->ClearCache();
        std::string err = Load("bad.json");
        EXPECT_FALSE(err.empty()) << c.what;
        for (const auto& m : c.mustContain) EXPECT_NE(err.find(m), std::string::npos) << c.what << ": " << err;
        EXPECT_TRUE(rt.rootObjects().empty()) << c.what;
    }
    // At the limits themselves, everything loads.
    Write("deep.json", NestedObjects(SceneLoader::MAX_OBJECT_DEPTH));
    EXPECT_EQ(Load("deep.json"), "");
    // -2147483648 is the smallest int, 3.4e38 lies just under the largest float, and 1e-45 rounds
    // to the smallest denormal. Being tiny is not treated as out of range.
    Write("edges.json", probe + R"("count": -2147483648, "power": 3.4e38, "offset": [-3.4e38, 0, 1e-45]}]}]})");
    EXPECT_EQ(Load("edges.json"), "");
}

TEST_F(SceneLoaderTest, CommentsInContentDoNotCountTowardsNesting) {
    // The line comment holds a lone quote, which must not be taken for the start of a string that
    // swallows the JSON after it.
    Write("scene.json", "// a [ { \" quote in a comment\n/* and [[[[ here */\n" + NestedObjects(3));
    EXPECT_EQ(Load("scene.json"), "");
    // The escaped quote does not end the name, so the brackets after it are still string text and
    // open nothing.
    Write("strings.json", R"({"objects": [{"name": "[[[[{{{{\"[[[["}]})");
    EXPECT_EQ(Load("strings.json"), "");
}

TEST_F(SceneLoaderTest, ContentPathsCannotLeaveTheContentDirectory) {
    EXPECT_THROW(db->Resolve("../etc/passwd"), ContentError);
    // Nothing has been written at this path, so Resolve accepts a name inside the directory
    // without requiring the file to exist.
    EXPECT_NO_THROW(db->Resolve("data/x.json"));
}

TEST_F(SceneLoaderTest, InstantiatePrefabAtRunTime) {
    Write("prefabs/coin.json", R"({"root": {"name": "Coin", "components": [{"type": "LoaderProbe", "power": 5, "target": "."}]}})");
    Object* parent = rt.CreateObject("Props");
    std::string err;
    // Failure is reported by a null result with the reason in err, unlike LoadScene, which returns
    // the message itself.
    Object* coin = SceneLoader::Instantiate(rt, *db, "prefabs/coin.json", parent, &err);
    ASSERT_NE(coin, nullptr) << err;
    EXPECT_EQ(coin->parent(), parent);
    // "." resolves to the new instance's root, where the component sits, and not to the parent
    // passed in.
    EXPECT_EQ(coin->GetComponent<LoaderProbe>()->target, coin);
}
