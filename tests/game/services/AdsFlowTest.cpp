// The ads manager over the real adapters and local kits: kit threads, the hand-over to the main
// thread, the overlay and the sound, end to end.
#include <gtest/gtest.h>

#include <thread>

#include "engine/platform/AdKitTestEnvironment.h"
#include "engine/platform/ads/AdOverlay.h"
#include "engine/ui/UITestInput.h"
#include "game/core/Configuration.h"
#include "game/services/AdsManagerFixture.h"
#include "game/services/AdsPrimaryNetwork.h"
#include "game/services/AdsRussianNetwork.h"

namespace salto {
namespace {

using test::AdKitTestEnvironment;

// The environment is a member of this class, so it exists before SetUp runs and outlives TearDown.
// The harness is therefore gone while the kit environment is still there.
class AdsFlowTest : public test::AdsManagerFixture {
protected:
    void SetUp() override {
        // The base SetUp calls Spawn, which installs the FakeAds factory, so the factory has to be
        // cleared after it. The adapter is only built in Initialize, which leaves time for this,
        // and the fixture's fake pointer stays null in these tests.
        AdsManagerFixture::SetUp();
        // The real adapters, chosen by language.
        AdsManager::SetAdsFactoryForTests(nullptr);
    }
    void TearDown() override {
        AdsManagerFixture::TearDown();
        Device::Reset();
    }

    // Converts seconds to frames at 60 a second. Adding 0.5 rounds to the nearest frame: 5.1 s is
    // 306 frames even if the product comes out a hair under 306, where a plain cast would lose
    // one.
    void StepSeconds(double seconds) { harness->Step(static_cast<int>(seconds * 60.0 + 0.5)); }
    void ClickClose() {
        UITestInput::Click(harness->runtime(), std::string(AdOverlay::OBJECT_NAME) + "/Card/CloseButton");
    }

    AdKitTestEnvironment env;
};

TEST_F(AdsFlowTest, TheNetworkIsChosenByTheSystemLanguage) {
    struct Case {
        const char* language;
        bool russian;
    } cases[] = {{"ru", true}, {"en", false}, {"de", false}, {"pt", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        Spawn();
        // Spawn has just put the FakeAds factory back, so each pass clears it again before
        // Initialize picks an adapter.
        AdsManager::SetAdsFactoryForTests(nullptr);
        Device::SetSystemLanguage(c.language);
        manager->Initialize();
        ASSERT_NE(manager->ads(), nullptr);
        EXPECT_EQ(dynamic_cast<AdsRussianNetwork*>(manager->ads()) != nullptr, c.russian);
        EXPECT_EQ(dynamic_cast<AdsPrimaryNetwork*>(manager->ads()) != nullptr, !c.russian);
    }
}

TEST_F(AdsFlowTest, AKitCallbackFromItsThreadIsActedOnInTheNextFrameOnTheMainThread) {
    Device::SetSystemLanguage("ru");
    manager->Initialize();
    IAds* ads = manager->ads();
    ASSERT_TRUE(ads->IsInterstitialLoading());

    // The kit thread has delivered "loaded"; the adapter has not acted on it yet.
    env.Advance(AdKitTestEnvironment::LATENCY);
    EXPECT_TRUE(ads->IsInterstitialLoading());
    // One frame is enough for the adapter to take in what the kit thread left for it.
    harness->Step();
    EXPECT_FALSE(ads->IsInterstitialLoading());
    ASSERT_TRUE(ads->IsInterstitialReady());

    const std::thread::id mainThread = std::this_thread::get_id();
    std::thread::id closedOn;
    std::uint64_t closedInFrame = 0;
    manager->OnInterstitialAdShowed += [&] {
        closedOn = std::this_thread::get_id();
        closedInFrame = Time::frameCount();
    };

    // 76 s gets past the 75 s an interstitial has to wait.
    harness->Advance(76.0);
    manager->ShowInterstitialAd();
    EXPECT_TRUE(PanelShown());
    EXPECT_EQ(AdOverlay::current(), nullptr) << "the break comes first";
    // The break lasts 2 s, so 2.1 s ends it and hands over to the kit's overlay.
    harness->Advance(2.1);
    EXPECT_FALSE(PanelShown());
    ASSERT_NE(AdOverlay::current(), nullptr);
    EXPECT_TRUE(Muted());

    // Runs just past the ad's default length, after which the overlay may be closed.
    StepSeconds(AdKitSettings::DEFAULT_INTERSTITIAL_SECONDS + 0.1);
    EXPECT_TRUE(Muted());
    // Closed between frames, as its button does, so the kit's answer surely lands after this
    // frame's drain (a click inside a frame may be answered before or after that frame's drain).
    ASSERT_TRUE(AdOverlay::current()->canClose());
    AdOverlay::current()->Close();
    env.Settle();  // the kit has answered on its thread
    // Read before the next Step, so the handler is pinned to exactly the following frame and not
    // merely to some later one.
    const std::uint64_t answeredBy = Time::frameCount();
    EXPECT_EQ(adsShowed, 0);
    EXPECT_TRUE(Muted()) << "nothing acts on the kit's word off the main thread";

    harness->Step();
    EXPECT_EQ(adsShowed, 1);
    EXPECT_EQ(closedOn, mainThread);
    EXPECT_EQ(closedInFrame, answeredBy + 1);
    EXPECT_FALSE(Muted());
    EXPECT_EQ(manager->targetAdsStateOnShow(), AdsStateOnShow::None);
}

TEST_F(AdsFlowTest, ARewardedVideoWatchedToTheEndPaysTheBonus) {
    Device::SetSystemLanguage("en");
    manager->Initialize();
    // This adapter needs two round trips: start-up has to be answered and taken in by a frame
    // before the loads can be answered in their turn. The adapter used for "ru" is already loading
    // straight after Initialize.
    env.Advance(AdKitTestEnvironment::LATENCY);  // start-up
    harness->Step();
    env.Advance(AdKitTestEnvironment::LATENCY);  // loads
    harness->Step();
    ASSERT_TRUE(manager->ads()->IsRewardedAdReady());

    // The reward button has its own wait of 60 s, shorter than the interstitial's 75 s.
    harness->Advance(61.0);
    ASSERT_TRUE(manager->isRewardedVideoReady());
    manager->ShowRewardVideoAd();
    harness->Advance(2.1);
    ASSERT_NE(AdOverlay::current(), nullptr);
    EXPECT_EQ(AdOverlay::current()->format(), AdFormat::Rewarded);
    EXPECT_TRUE(Muted());

    StepSeconds(AdKitSettings::DEFAULT_REWARDED_SECONDS + 0.1);
    ClickClose();
    // The first Step handles the click, Settle waits for the kit thread, and the second Step takes
    // in an answer that came too late for the first frame's drain.
    harness->Step();
    env.Settle();
    harness->Step();
    EXPECT_EQ(GameDatabase::coinCount(), Configuration::ADS_REWARDED_VIDEO_COIN_BONUS);
    EXPECT_FALSE(Muted());
    EXPECT_EQ(adsShowed, 1);
    EXPECT_FALSE(manager->isRewardedVideoReady());
}

TEST_F(AdsFlowTest, OfflineTheRewardButtonPaysNothingAndAsksForAReload) {
    // Set before Initialize so that the very first load already runs offline.
    AdKitSettings::current().offline = true;
    Device::SetSystemLanguage("ru");
    manager->Initialize();
    env.Advance(AdKitTestEnvironment::LATENCY);
    harness->Advance(61.0);
    // The failed load must have been taken in by now, because the manager asks for a reload only
    // when the network is not loading.
    ASSERT_FALSE(manager->ads()->IsRewardedAdLoading());

    manager->ShowRewardVideoAd();
    harness->Advance(2.1);
    EXPECT_FALSE(PanelShown());
    EXPECT_EQ(AdOverlay::current(), nullptr);
    EXPECT_EQ(GameDatabase::coinCount(), 0);
    // A break that ends without an ad does not use up the offer, so the player need not wait
    // another 60 s.
    EXPECT_TRUE(manager->isRewardedVideoReady());
    EXPECT_TRUE(manager->ads()->IsRewardedAdLoading()) << "the reload request went to the network";
}

}  // namespace
}  // namespace salto
