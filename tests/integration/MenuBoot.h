#pragma once
// Boots the start scene headless up to the idle menu of a later start (consent given, tutorial seen),
// for the tests that look at the real menu.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Harness.h"
#include "engine/core/Time.h"
#include "engine/platform/Device.h"
#include "engine/platform/EngineSetup.h"
#include "engine/platform/Preferences.h"
#include "game/data/GameDatabase.h"
#include "game/data/SettingsManager.h"
#include "game/flow/Coordinator.h"
#include "game/flow/PrivacyConfirmationManager.h"
#include "game/level/LevelBoot.h"
#include "game/services/AdsManager.h"
#include "game/services/AdsManagerFixture.h"
#include "game/ui/MenuPageManager.h"
#include "game/ui/UserInterfaceManager.h"
#include "game/world/LocationLoader.h"

namespace salto::test {

// The run-wide state a menu start-up leaves behind.
inline void ResetMenuRunState() {
    GameDatabase::ResetForTests();
    SettingsManager::ResetForTests();
    AdsManager::ResetForTests();
    LocationLoader::ResetForTests();
}

// A run on `store` and a screen of `width` x `height`, with a fake ad network whose object lands in
// `ads` once the menu's ads manager makes it.
inline void BeginMenuRun(IPreferenceStore& store, int width, int height, FakeAds*& ads) {
    Device::SetScreenSize(width, height);
    Preferences::Use(&store);
    ResetMenuRunState();
    AdsManager::SetAdsFactoryForTests([&ads] {
        auto fake = std::make_unique<FakeAds>();
        ads = fake.get();
        return fake;
    });
}

// Undoes BeginMenuRun after the harness is gone.
inline void EndMenuRun(std::unique_ptr<Harness>& harness) {
    harness.reset();
    ResetMenuRunState();
    Preferences::Use(nullptr);
    Device::Reset();
    Time::SetTimeScale(1.0f);
}

// Makes `harness`, boots it on `store` and steps until the menu stands idle; `ui` and `coordinator`
// are the start scene's.
inline void BootToIdleMenu(IPreferenceStore& store, std::unique_ptr<Harness>& harness, UserInterfaceManager*& ui,
                           Coordinator*& coordinator) {
    store.SetInt(PrivacyConfirmationManager::PRIVACY_POLICY_ACCEPTED_KEY, 1);
    store.SetInt("IsTutorialCompleted", 1);
    harness = std::make_unique<Harness>();
    SetUpEngine(harness->runtime(), {});
    ASSERT_EQ(BootStartUp(harness->runtime(), harness->assets()), "");
    ui = harness->runtime().FindComponent<UserInterfaceManager>();
    coordinator = harness->runtime().FindComponent<Coordinator>();
    ASSERT_TRUE(ui && coordinator);
    ASSERT_TRUE(harness->StepUntil([&] {
        return ui->menuPageManager()->gameObject()->activeInHierarchy() &&
               coordinator->loadTarget() == GameLoadTarget::None && !ui->isFading();
    }, 60 * 10));
}

}  // namespace salto::test
