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

enum class Mode { A = 0, B = 1 };

struct Tuning {
    float speed = 1.5f;
    std::vector<int> steps;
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
    int pressedWith = -1;
    bool awakeSawPeer = false;

    void Press(int v) { pressedWith = v; }
    void Reset() { pressedWith = 0; }
    void Awake() override { awakeSawPeer = peer != nullptr; }
    void Reflect(Reflector& r) override {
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
        r.Operation("Press", this, &LoaderProbe::Press);
        r.Operation("Reset", this, &LoaderProbe::Reset);
    }
};
SALTO_REGISTER_COMPONENT(LoaderProbe);

class SceneLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/salto-loader-XXXXXX";
        dir = mkdtemp(tmpl);
        db = std::make_unique<AssetDatabase>(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    void Write(const std::string& name, const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(dir + "/" + name).parent_path());
        std::ofstream(dir + "/" + name) << text;
    }
    std::string Load(const std::string& scene) { return SceneLoader::LoadScene(rt, *db, scene); }

    std::string dir;
    std::unique_ptr<AssetDatabase> db;
    Runtime rt;
};

}  // namespace

TEST_F(SceneLoaderTest, LoadsFieldsReferencesBindingsAndAssets) {
    Write("data/tuning.json", R"({"speed": 4, "steps": [1, 2, 3]})");
    Write("prefabs/hero.json", R"({"root": {"name": "Hero", "children": [
        {"name": "Hips", "children": [{"name": "Foot"}]}],
        "components": [{"type": "LoaderProbe", "power": 2, "bone": {"ref": "Hips/Foot"}, "parts": ["Hips", "."]}]}})");
    Write("scene.json", R"({"objects": [
      {"name": "Level", "position": [1, 2, 3], "rotation": [0, 90, 0], "children": [
        {"prefab": "prefabs/hero.json", "name": "Character",
         "overrides": [{"type": "LoaderProbe", "power": 3, "peer": {"ref": "/Level/Panel"}}]},
        {"name": "Panel", "active": false, "tag": "UI", "layer": 5, "components": [
          {"type": "LoaderProbe", "power": 1.5, "count": 7, "flag": true, "label": "Привет", "offset": [1, 0, -1],
           "tint": "#ff8000", "mode": 1, "target": {"ref": "Level/Character"}, "tuning": {"speed": 9},
           "asset": "data/tuning.json",
           "onPress": {"target": "Level/Character", "component": "LoaderProbe", "op": "Press", "int": 42}}]}
      ]}]})");
    ASSERT_EQ(Load("scene.json"), "");
    Object* hero = rt.Find("Level/Character");
    ASSERT_NE(hero, nullptr);
    auto* hp = hero->GetComponent<LoaderProbe>();
    EXPECT_FLOAT_EQ(hp->power, 3);  // override wins
    EXPECT_EQ(hp->bone, &rt.Find("Level/Character/Hips/Foot")->transform());
    ASSERT_EQ(hp->parts.size(), 2u);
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
    EXPECT_NEAR(pp->tint.g, 128.0f / 255.0f, 1e-6f);
    EXPECT_EQ(pp->target, hero);
    EXPECT_FLOAT_EQ(pp->tuning.speed, 9);
    ASSERT_NE(pp->asset, nullptr);
    EXPECT_EQ(pp->asset->steps, (std::vector<int>{1, 2, 3}));
    pp->onPress.Invoke();
    EXPECT_EQ(hp->pressedWith, 42);
    EXPECT_NEAR(hero->transform().position().x, 1, 1e-5f);
}

TEST_F(SceneLoaderTest, EveryErrorNamesFileObjectAndFieldAndLeavesNothingBehind) {
    Write("prefabs/broken.json", R"({"root": {"name": "B", "components": [{"type": "LoaderProbe", "power": "x"}]}})");
    struct Case {
        const char* what;
        std::string scene;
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
        db->ClearCache();
        std::string err = Load("bad.json");
        for (const auto& m : c.mustContain) EXPECT_NE(err.find(m), std::string::npos) << c.what << ": " << err;
        EXPECT_TRUE(rt.rootObjects().empty()) << c.what;
        EXPECT_EQ(rt.componentCount(), 0u) << c.what;
    }
}

TEST_F(SceneLoaderTest, ContentPathsCannotLeaveTheContentDirectory) {
    EXPECT_THROW(db->Resolve("../etc/passwd"), ContentError);
    EXPECT_NO_THROW(db->Resolve("data/x.json"));
}

TEST_F(SceneLoaderTest, InstantiatePrefabAtRunTime) {
    Write("prefabs/coin.json", R"({"root": {"name": "Coin", "components": [{"type": "LoaderProbe", "power": 5, "target": "."}]}})");
    Object* parent = rt.CreateObject("Props");
    std::string err;
    Object* coin = SceneLoader::Instantiate(rt, *db, "prefabs/coin.json", parent, &err);
    ASSERT_NE(coin, nullptr) << err;
    EXPECT_EQ(coin->parent(), parent);
    EXPECT_EQ(coin->GetComponent<LoaderProbe>()->target, coin);
}
