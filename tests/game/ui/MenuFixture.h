#pragma once
// The shipped game scene booted headless with a UI system and an in-memory progress store, for the
// interface manager and the menu frame. The ads manager gets an adapter the test controls.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Harness.h"
#include "engine/core/Time.h"
#include "engine/platform/Device.h"
#include "engine/platform/MemoryPreferenceStore.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/UISystem.h"
#include "game/data/GameDatabase.h"
#include "game/data/SettingsManager.h"
#include "game/level/LevelBoot.h"
#include "game/services/AdsManager.h"
#include "game/ui/MenuPage.h"
#include "game/ui/MenuPageManager.h"
#include "game/ui/NavigationBar.h"
#include "game/ui/UserInterfaceManager.h"
#include "game/services/AdsManagerFixture.h"

namespace salto::test {

class MenuFixture : public ::testing::Test {
protected:
    static constexpr const char* NAV_BUTTONS = "Game/Menu/NavigationBar/Buttons/";

    void SetUp() override { Boot(1920, 1080); }
    void TearDown() override {
        harness.reset();
        AdsManager::ResetForTests();
        SettingsManager::ResetForTests();
        GameDatabase::ResetForTests();
        Time::SetTimeScale(1.0f);
        Preferences::Use(nullptr);
        Device::Reset();
    }

    // Boots the game scene again on a screen of that size (the aspect class is read at boot).
    void Boot(int screenWidth, int screenHeight) {
        harness.reset();
        AdsManager::ResetForTests();
        SettingsManager::ResetForTests();
        GameDatabase::ResetForTests();
        Preferences::Use(preferences ? preferences : &store);
        Device::SetScreenSize(screenWidth, screenHeight);
        AdsManager::SetAdsFactoryForTests([this] {
            auto ads = std::make_unique<FakeAds>();
            fakeAds = ads.get();
            return ads;
        });
        harness = std::make_unique<Harness>();
        harness->runtime().AddSystem<UISystem>();
        ASSERT_EQ(BootGame(harness->runtime(), harness->assets()), "");
        ui = harness->runtime().FindComponent<UserInterfaceManager>();
        ASSERT_NE(ui, nullptr);
        menu = ui->menuPageManager();
        bar = menu->navigationBar();
        harness->Step();
    }

    bool MenuShown() const { return menu->gameObject()->activeInHierarchy(); }
    bool GamePagesShown() const { return ui->gamePageManager()->activeInHierarchy(); }
    bool Shown(const std::string& path) const { return harness->Find(path)->activeInHierarchy(); }

    MemoryPreferenceStore store;
    // The store the next Boot uses instead of `store` (a file, to read it back after a restart).
    IPreferenceStore* preferences = nullptr;
    std::unique_ptr<Harness> harness;
    UserInterfaceManager* ui = nullptr;
    MenuPageManager* menu = nullptr;
    NavigationBar* bar = nullptr;
    FakeAds* fakeAds = nullptr;
};

}  // namespace salto::test
