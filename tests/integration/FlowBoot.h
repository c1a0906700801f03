#pragma once
// Boots the start scene the way the app does with --level N on a later start (consent given before):
// through the start-up sequence and the coordinator's fade into the level, with an ad network the
// test controls and a game-services platform that never answers. For tests whose level exits (next
// level, home) need the scene flow.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Harness.h"
#include "engine/platform/Preferences.h"
#include "game/flow/Coordinator.h"
#include "game/flow/Initializer.h"
#include "game/flow/PrivacyConfirmationManager.h"
#include "game/level/GameLevelCoordinator.h"
#include "game/level/LevelBoot.h"
#include "game/services/AdsManager.h"
#include "game/services/AdsManagerFixture.h"
#include "game/services/IGameServices.h"
#include "game/services/SocialSystemManager.h"
#include "game/ui/UserInterfaceManager.h"

namespace salto::test {

// Counts what start-up asks of the platform; no thread, no answer.
class QuietGameServices final : public IGameServices {
public:
    int* activations = nullptr;
    void Activate() override {
        if (activations) ++*activations;
    }
    bool IsAuthenticated() override { return false; }
    void Authenticate(ResultCallback) override {}
    void ReportScore(std::int64_t, const char*, ResultCallback) override {}
    void ShowLeaderboardUI(const char*) override {}
    void DispatchCallbacks() override {}
};

// Ads and game services the test controls. Undo with AdsManager::ResetForTests() and
// SocialSystemManager::ResetForTests().
inline void UseTestServices(FakeAds** ads = nullptr, int* serviceActivations = nullptr) {
    AdsManager::SetAdsFactoryForTests([ads] {
        auto fake = std::make_unique<FakeAds>();
        if (ads) *ads = fake.get();
        return fake;
    });
    SocialSystemManager::SetGameServicesFactoryForTests([serviceActivations] {
        auto fake = std::make_unique<QuietGameServices>();
        fake->activations = serviceActivations;
        return fake;
    });
}

// Returns the level coordinator once the level is shown and the fade-in is over; null on failure
// (the test has failed then). Reset the ads and game services when the test ends (UseTestServices).
inline GameLevelCoordinator* BootIntoLevel(Harness& harness, int levelIndex, GameMode mode) {
    UseTestServices();
    Preferences::SetInt(PrivacyConfirmationManager::PRIVACY_POLICY_ACCEPTED_KEY, 1);
    Runtime& rt = harness.runtime();
    const std::string err = BootStartUp(rt, harness.assets());
    EXPECT_EQ(err, "");
    auto* initializer = rt.FindComponent<Initializer>();
    auto* coordinator = rt.FindComponent<Coordinator>();
    auto* ui = rt.FindComponent<UserInterfaceManager>();
    auto* level = rt.FindComponent<GameLevelCoordinator>();
    if (!err.empty() || !initializer || !coordinator || !ui || !level) return nullptr;
    GameStartShortcut shortcut;
    shortcut.target = GameStartShortcut::Target::Level;
    shortcut.levelIndex = levelIndex;
    shortcut.gameMode = mode;
    initializer->SetStartShortcut(shortcut);
    const bool shown = harness.StepUntil([&] {
        return coordinator->isInit() && coordinator->loadTarget() == GameLoadTarget::None && !ui->isFading() &&
               level->isInit() && level->currentGameLevelIndex() == levelIndex && level->currentGameMode() == mode;
    }, 60 * 5);
    EXPECT_TRUE(shown) << "level " << levelIndex + 1 << " was not shown";
    return shown ? level : nullptr;
}

}  // namespace salto::test
