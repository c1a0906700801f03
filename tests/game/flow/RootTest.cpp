// The start scene's root: its children outlive every scene load, and wake as one freshly loaded scene.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/SceneLoader.h"
#include "game/flow/Root.h"
#include "game/world/ScratchContent.h"

namespace salto {
namespace {

// Records the order of the lifecycle calls of every probe, and whether its peer was awake by its OnEnable.
std::vector<std::string> g_calls;

class RootProbe : public Component {
public:
    RootProbe* peer = nullptr;
    bool peerAwakeAtEnable = false;
    bool awake = false;
    void Reflect(Reflector& r) override { r.Field("peer", peer); }
    void Awake() override {
        awake = true;
        g_calls.push_back("Awake " + gameObject()->name());
    }
    void OnEnable() override {
        peerAwakeAtEnable = !peer || peer->awake;
        g_calls.push_back("OnEnable " + gameObject()->name());
    }
};
SALTO_REGISTER_COMPONENT(RootProbe);

TEST(Root, ChildrenBecomePersistentRootsAndTheRootGoes) {
    test::ScratchContent content;
    content.Write("scenes/start.json", R"({"objects": [{"name": "Root", "components": [{"type": "Root"}],
        "children": [
          {"name": "Game", "position": [2, 0, 0], "components": [{"type": "RootProbe", "peer": {"ref": "/Root/Interface"}}],
           "children": [{"name": "Character"}]},
          {"name": "Interface", "components": [{"type": "RootProbe", "peer": {"ref": "/Root/Game"}}]}]}]})");
    content.Write("scenes/location.json", R"({"objects": [{"name": "Hills"}]})");
    Runtime& rt = content.runtime();
    SceneLoader::Install(rt, content.harness().assets());
    rt.SetSceneList({"scenes/start.json", "scenes/location.json"});
    g_calls.clear();
    ASSERT_EQ(rt.LoadSceneNow(0), "");

    // Every Awake before any OnEnable, as in one scene load, so references between them are safe.
    EXPECT_EQ(g_calls, (std::vector<std::string>{"Awake Game", "Awake Interface", "OnEnable Game", "OnEnable Interface"}));
    Object* game = rt.Find("Game");
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->parent(), nullptr);
    EXPECT_TRUE(game->dontDestroyOnLoad());
    EXPECT_EQ(game->transform().position(), Vector3(2, 0, 0));
    EXPECT_NE(rt.Find("Game/Character"), nullptr);
    EXPECT_TRUE(game->GetComponent<RootProbe>()->peerAwakeAtEnable);
    EXPECT_TRUE(rt.Find("Interface")->GetComponent<RootProbe>()->peerAwakeAtEnable);

    content.harness().Step();
    EXPECT_EQ(rt.Find("Root"), nullptr);

    ASSERT_EQ(rt.LoadSceneNow(1), "");
    EXPECT_NE(rt.Find("Game/Character"), nullptr);
    EXPECT_NE(rt.Find("Interface"), nullptr);
    EXPECT_NE(rt.Find("Hills"), nullptr);
}

}  // namespace
}  // namespace salto
