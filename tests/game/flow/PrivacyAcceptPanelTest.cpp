// The consent panel from its shipped prefab: words in the language in use, the policy opened in the
// browser without accepting, and the acceptance raised only by the accept button.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/SceneLoader.h"
#include "engine/core/Harness.h"
#include "engine/platform/Browser.h"
#include "engine/platform/Device.h"
#include "engine/platform/MemoryPreferenceStore.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UITestInput.h"
#include "game/core/Configuration.h"
#include "game/data/GameDatabase.h"
#include "game/flow/PrivacyAcceptPanel.h"

namespace salto {
namespace {

// Loads the panel's prefab through SceneLoader into a Harness runtime and drives it with simulated
// clicks and frame steps. SetUp first installs a memory preference store and a launcher that only
// records its arguments, then builds the harness that may use them. Each test calls Spawn, reads
// labels by object path, and checks the recorded launches or the acceptance count. One test sets
// the language index before Spawn, while the other relies on the reset database giving English.
class PrivacyAcceptPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        Device::SetScreenSize(1920, 1080);
        Preferences::Use(&store);
        GameDatabase::ResetForTests();
        // Returning true tells the caller that the launch succeeded, though no process starts
        // here.
        Browser::SetLauncher([this](const std::vector<std::string>& argv) {
            launched.push_back(argv);
            return true;
        });
        harness = std::make_unique<Harness>();
        harness->runtime().AddSystem<UISystem>();
    }
    void TearDown() override {
        // The harness goes first, so its objects are destroyed while the store and launcher are
        // still installed.
        harness.reset();
        Browser::SetLauncher({});
        GameDatabase::ResetForTests();
        Preferences::Use(nullptr);
        Device::Reset();
    }
    PrivacyAcceptPanel* Spawn() {
        std::string error;
        Object* o = SceneLoader::Instantiate(harness->runtime(), harness->assets(), "prefabs/privacy_accept_panel.json",
                                             nullptr, &error);
        // ASSERT_NE cannot be used in a function that returns a value, so a failed load returns
        // null and the tests assert on that.
        EXPECT_NE(o, nullptr) << error;
        if (!o) return nullptr;
        o->SetActive(true);
        harness->Step();
        return o->GetComponent<PrivacyAcceptPanel>();
    }
    std::string TextAt(const std::string& path) const {
        auto* t = harness->Get<Text>(path);
        // A missing label yields its path as text, so the comparison fails readably instead of
        // dereferencing null.
        return t ? t->text() : "<missing " + path + ">";
    }

    MemoryPreferenceStore store;
    std::unique_ptr<Harness> harness;
    std::vector<std::vector<std::string>> launched;
};

TEST_F(PrivacyAcceptPanelTest, ShowsTheWordsOfTheLanguageInUse) {
    GameDatabase::SetLanguageIndex(1);
    ASSERT_NE(Spawn(), nullptr);
    EXPECT_EQ(TextAt("PrivacyAcceptPanel/Card/AcceptButton/Label"), "ПРИНЯТЬ");
    EXPECT_EQ(TextAt("PrivacyAcceptPanel/Card/ReadPolicyButton/Label"), "ПОЛИТИКА КОНФИДЕНЦИАЛЬНОСТИ");
    EXPECT_NE(TextAt("PrivacyAcceptPanel/Card/ConsentText").find("идентификатор"), std::string::npos);
}

TEST_F(PrivacyAcceptPanelTest, ReadPolicyOpensTheBrowserAndOnlyAcceptAccepts) {
    PrivacyAcceptPanel* panel = Spawn();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(TextAt("PrivacyAcceptPanel/Card/AcceptButton/Label"), "ACCEPT");
    int accepted = 0;
    panel->OnPrivacyAccepted += [&] { ++accepted; };

    UITestInput::Click(harness->runtime(), "PrivacyAcceptPanel/Card/ReadPolicyButton");
    harness->Step();
    // This has to be an ASSERT, because the next line indexes the first launch.
    ASSERT_EQ(launched.size(), 1u);
    EXPECT_EQ(launched[0], (std::vector<std::string>{Browser::OPENER, Configuration::PRIVACY_POLICY_URL}));
    EXPECT_EQ(accepted, 0);
    EXPECT_TRUE(panel->gameObject()->activeInHierarchy());

    UITestInput::Click(harness->runtime(), "PrivacyAcceptPanel/Card/AcceptButton");
    harness->Step();
    EXPECT_EQ(accepted, 1);
    // The count is still one, so accepting did not open the policy again.
    EXPECT_EQ(launched.size(), 1u);
}

}  // namespace
}  // namespace salto
