/*
 * Builds a complete ads manager for a test and takes it down again, leaving no global state
 * behind. SetUp clears the static services, creates the harness and calls Spawn, which
 * instantiates the prefab and installs a factory for FakeAds. The manager calls that factory in
 * Initialize, so a test first initializes, then sets readiness flags on the fake, advances time
 * and raises results. Tests with several cases call Spawn again for each one. The coin count, the
 * time scale and the sound are global and are not reset by Spawn.
 */
#pragma once
// The ads manager from its real prefab in a headless runtime with a UI system, an in-memory
// progress store, and an adapter the test controls.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/assets/SceneLoader.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Harness.h"
#include "engine/core/Time.h"
#include "engine/platform/Device.h"
#include "engine/platform/MemoryPreferenceStore.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "game/data/GameDatabase.h"
#include "game/services/AdsManager.h"
#include "game/services/IAds.h"

namespace salto::test {

// An adapter whose readiness the test sets and whose results the test raises.
class FakeAds final : public IAds {
public:
    // Plain switches that showing or closing an ad does not change. A test that wants the network
    // empty after a show must clear them itself.
    bool interstitialReady = false;
    bool interstitialLoading = false;
    bool rewardedReady = false;
    bool rewardedLoading = false;

    int initializeCalls = 0;
    int retryRequests = 0;
    int interstitialShows = 0;
    int rewardedShows = 0;

    bool IsInterstitialLoading() override { return interstitialLoading; }
    bool IsRewardedAdLoading() override { return rewardedLoading; }
    void Initialize() override { ++initializeCalls; }
    bool IsInterstitialReady() override { return interstitialReady; }
    // Only counts the call and raises no result, so the manager goes on waiting until the test
    // calls Report.
    void ShowInterstitialAd() override { ++interstitialShows; }
    bool IsRewardedAdReady() override { return rewardedReady; }
    void ShowRewardedAd() override { ++rewardedShows; }
    void ConnectionErrorRetryRequest() override { ++retryRequests; }
    // Nothing is queued here: results are raised directly on the test's own thread.
    void DispatchKitCallbacks() override {}

    // The handlers run inside this call, so a test can check the outcome without stepping a frame.
    void Report(AdsResultType result) { OnAdsResult.Raise(result); }
};

class AdsManagerFixture : public ::testing::Test {
protected:
    static constexpr const char* PANEL = "AdsManager/AdsBreakCanvas/AdsBreakPanel";

    // The stores and statics are put in order before Spawn, so the manager starts from clean
    // state.
    void SetUp() override {
        GameDatabase::ResetForTests();
        Preferences::Use(&store);
        AudioListener::Reset();
        Device::SetScreenSize(1920, 1080);
        harness = std::make_unique<Harness>();
        harness->runtime().AddSystem<UISystem>();
        Spawn();
    }

    // The harness goes first, while the preference store is still installed. Preferences must then
    // let go of the store, which is a member of this fixture and dies with it.
    void TearDown() override {
        harness.reset();
        AdsManager::ResetForTests();
        AudioListener::Reset();
        Time::SetTimeScale(1.0f);
        GameDatabase::ResetForTests();
        Preferences::Use(nullptr);
        Device::Reset();
    }

    // A fresh manager (as if the run started again) whose adapter is a FakeAds.
    void Spawn() {
        // Skipped on the first call from SetUp. Later calls remove the old manager and run a frame
        // before the new one is created.
        if (root) {
            harness->runtime().Destroy(root);
            harness->Step();
        }
        // The manager also has static members, such as the disabled state, which destroying its
        // object does not touch.
        AdsManager::ResetForTests();
        // Stays null until Initialize runs the factory, so tests must not use it earlier.
        fake = nullptr;
        factoryCalls = 0;
        AdsManager::SetAdsFactoryForTests([this] {
            auto ads = std::make_unique<FakeAds>();
            // The manager receives the ownership; this is a borrowed pointer, good only while the
            // manager keeps its adapter.
            fake = ads.get();
            ++factoryCalls;
            return ads;
        });
        std::string error;
        root = SceneLoader::Instantiate(harness->runtime(), harness->assets(), "prefabs/ads_manager.json", nullptr,
                                        &error);
        ASSERT_NE(root, nullptr) << error;
        manager = root->GetComponent<AdsManager>();
        ASSERT_NE(manager, nullptr);
        manager->OnInterstitialAdShowed += [this] { ++adsShowed; };
        manager->OnRewardedVideoReady += [this] { ++rewardedVideoReady; };
        adsShowed = 0;
        rewardedVideoReady = 0;
    }

    bool PanelShown() const { return harness->Find(PANEL)->activeInHierarchy(); }
    // False also while the panel itself is hidden, since a parent that is off counts.
    bool CoinBonusShown() const { return harness->Find(std::string(PANEL) + "/CoinBonus")->activeInHierarchy(); }
    Text* Title() const { return harness->Get<Text>(std::string(PANEL) + "/Title"); }
    Text* CoinBonus() const { return harness->Get<Text>(std::string(PANEL) + "/CoinBonus"); }
    RectTransform* TitleRect() const { return harness->Get<RectTransform>(std::string(PANEL) + "/Title"); }
    RectTransform* CoinBonusRect() const { return harness->Get<RectTransform>(std::string(PANEL) + "/CoinBonus"); }
    bool Muted() const { return AudioListener::volume() == 0.0f; }

    MemoryPreferenceStore store;
    std::unique_ptr<Harness> harness;
    Object* root = nullptr;
    AdsManager* manager = nullptr;
    FakeAds* fake = nullptr;
    int factoryCalls = 0;
    int adsShowed = 0;
    int rewardedVideoReady = 0;
};

}  // namespace salto::test
