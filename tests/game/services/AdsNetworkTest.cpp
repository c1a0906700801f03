/*
 * Runs one set of expectations against two ad adapters through a parameterised fixture, then
 * checks the start-up of the primary one by itself. A test gives the adapter an order, moves the
 * kits' time on through the environment, and calls DispatchKitCallbacks, because the adapter
 * learns of loads and failures during that call. What the adapter raises is written as text into a
 * single list, so the order of a reward and a close can be compared directly. Closing an ad goes
 * through the real overlay and a simulated click, which is why the fixture also needs a harness
 * with the UI system.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Harness.h"
#include "engine/platform/AdKitTestEnvironment.h"
#include "engine/platform/Device.h"
#include "engine/platform/ads/AdOverlay.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UITestInput.h"
#include "game/services/AdsPrimaryNetwork.h"
#include "game/services/AdsRussianNetwork.h"

namespace salto {
namespace {

using test::AdKitTestEnvironment;

// One adapter to test. hasStartUp tells the tests whether a further latency must pass between
// Initialize and the load requests.
struct NetworkCase {
    const char* name;
    std::function<std::unique_ptr<IAds>()> make;
    bool hasStartUp;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in failure messages in
// place of the raw bytes of the struct.
void PrintTo(const NetworkCase& c, std::ostream* os) { *os << c.name; }

const NetworkCase NETWORKS[] = {
    {"Primary", [] { return std::make_unique<AdsPrimaryNetwork>(); }, true},
    {"Russian", [] { return std::make_unique<AdsRussianNetwork>(); }, false},
};

class AdsNetworkTest : public ::testing::TestWithParam<NetworkCase> {
protected:
    // The handlers are attached before a test can call Initialize, so no result is missed. They
    // capture this, and TearDown destroys the adapter while the results list is still alive.
    void SetUp() override {
        Device::SetScreenSize(1920, 1080);
        harness = std::make_unique<Harness>();
        harness->runtime().AddSystem<UISystem>();
        ads = GetParam().make();
        ads->OnAdsResult += [this](AdsResultType r) { results.push_back(Name(r)); };
        ads->OnUserEarnedReward += [this] { results.push_back("reward"); };
    }
    void TearDown() override {
        ads.reset();
        harness.reset();
        Device::Reset();
    }

    // Turning results into text lets them share one list with "reward". The switch has no default,
    // so compilers that check enum switches can point out a new value. The final return serves
    // values outside the enum.
    static std::string Name(AdsResultType r) {
        switch (r) {
            case AdsResultType::NotReady: return "NotReady";
            case AdsResultType::Closed: return "Closed";
            case AdsResultType::FailedToShow: return "FailedToShow";
        }
        return "?";
    }

    // What a frame does for the adapter: the kits' word reaches it on this thread.
    void Dispatch() {
        // Unlike AdvanceKits this asks for no passing of time. It is meant for answers that are
        // already due.
        env.Settle();
        ads->DispatchKitCallbacks();
    }
    void AdvanceKits(double seconds) {
        env.Advance(seconds);
        ads->DispatchKitCallbacks();
    }
    // Initialize, and let the start-up (if any) and both loads complete.
    void StartLoaded() {
        // A failed ASSERT here leaves this helper but not the test that called it, so the test
        // carries on after the failure is recorded.
        ads->Initialize();
        if (GetParam().hasStartUp) AdvanceKits(AdKitTestEnvironment::LATENCY);
        ASSERT_TRUE(ads->IsInterstitialLoading());
        ASSERT_TRUE(ads->IsRewardedAdLoading());
        AdvanceKits(AdKitTestEnvironment::LATENCY);
        ASSERT_TRUE(ads->IsInterstitialReady());
        ASSERT_TRUE(ads->IsRewardedAdReady());
    }
    // Lets the player leave the ad on screen after `seconds`, and hands the kit's word over.
    void WatchAndClose(double seconds) {
        // Turns seconds into frames at 60 a second. Adding 0.5 before the cast rounds to the
        // nearest frame: 1.0 gives 60.5, cut to 60.
        harness->Step(static_cast<int>(seconds * 60.0 + 0.5));
        UITestInput::Click(harness->runtime(), std::string(AdOverlay::OBJECT_NAME) + "/Card/CloseButton");
        // The click gets a frame of its own before Dispatch collects what the kit has to say about
        // the closing.
        harness->Step();
        Dispatch();
    }
    // Leaves the list empty, so the next check sees just the events raised since this one.
    std::vector<std::string> TakeResults() { return std::exchange(results, {}); }

    // Declared first and so destroyed last, after the harness and the adapter that work on top of
    // it.
    AdKitTestEnvironment env;
    std::unique_ptr<Harness> harness;
    std::unique_ptr<IAds> ads;
    std::vector<std::string> results;
};

// The name becomes the suffix of the test's name, so it must be unique among the cases and hold
// only characters GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(AdsNetworks, AdsNetworkTest, ::testing::ValuesIn(NETWORKS),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(AdsNetworkTest, LoadsBothAdsAndActsOnTheKitsWordOnlyWhenDispatched) {
    ads->Initialize();
    if (GetParam().hasStartUp) {
        EXPECT_FALSE(ads->IsInterstitialLoading()) << "nothing is requested before the kit has started";
        AdvanceKits(AdKitTestEnvironment::LATENCY);
    } else {
        // Without a start-up phase the consent must be in place as soon as Initialize returns,
        // since both loads are already under way by then.
        EXPECT_TRUE(RussianAdKit::consentDeclared());
        EXPECT_TRUE(RussianAdKit::userConsent());
    }
    EXPECT_TRUE(ads->IsInterstitialLoading());
    EXPECT_TRUE(ads->IsRewardedAdLoading());

    // Calls the environment directly and not AdvanceKits, which would dispatch as well and close
    // the gap this test looks at.
    env.Advance(AdKitTestEnvironment::LATENCY);
    EXPECT_TRUE(ads->IsInterstitialLoading()) << "the kit has answered, but the adapter has not been told yet";
    ads->DispatchKitCallbacks();
    EXPECT_FALSE(ads->IsInterstitialLoading());
    EXPECT_FALSE(ads->IsRewardedAdLoading());
    EXPECT_TRUE(ads->IsInterstitialReady());
    EXPECT_TRUE(ads->IsRewardedAdReady());
}

TEST_P(AdsNetworkTest, ShowingWhileLoadingAnswersNotReadyAtOnce) {
    ads->Initialize();
    if (GetParam().hasStartUp) AdvanceKits(AdKitTestEnvironment::LATENCY);
    ads->ShowRewardedAd();
    ads->ShowInterstitialAd();
    // Nothing is dispatched between the two calls and this check, so both answers must have been
    // raised inside the Show calls themselves.
    EXPECT_EQ(TakeResults(), (std::vector<std::string>{"NotReady", "NotReady"}));
    EXPECT_EQ(AdOverlay::current(), nullptr);

    // Still loading even once the kit holds the ad, until the adapter has heard of it.
    env.Advance(AdKitTestEnvironment::LATENCY);
    ads->ShowRewardedAd();
    EXPECT_EQ(TakeResults(), std::vector<std::string>{"NotReady"});
}

TEST_P(AdsNetworkTest, ADismissedAdIsReplacedAtOnce) {
    StartLoaded();
    ads->ShowInterstitialAd();
    ASSERT_NE(AdOverlay::current(), nullptr);
    EXPECT_FALSE(ads->IsInterstitialReady());
    // The extra 0.1 second is about six frames, which puts the click past the interstitial's full
    // length.
    WatchAndClose(AdKitSettings::DEFAULT_INTERSTITIAL_SECONDS + 0.1);
    EXPECT_EQ(TakeResults(), std::vector<std::string>{"Closed"});
    // The test asked for no load here: the adapter requested the replacement while handling the
    // close.
    EXPECT_TRUE(ads->IsInterstitialLoading());

    AdvanceKits(AdKitTestEnvironment::LATENCY);
    EXPECT_TRUE(ads->IsInterstitialReady());
}

TEST_P(AdsNetworkTest, AFailedShowWaitsForTheRetryRequest) {
    StartLoaded();
    ads->ShowRewardedAd();
    ASSERT_NE(AdOverlay::current(), nullptr);
    // The kit cannot put a second ad over the first.
    ads->ShowInterstitialAd();
    Dispatch();
    EXPECT_EQ(TakeResults(), std::vector<std::string>{"FailedToShow"});
    // A failed show uses up the loaded ad and starts no new load, so the interstitial is neither
    // ready nor loading.
    EXPECT_FALSE(ads->IsInterstitialReady());
    EXPECT_FALSE(ads->IsInterstitialLoading());

    // Closes the rewarded ad that was opened first. Its single "Closed" shows that the failed
    // interstitial left it in place.
    WatchAndClose(1.0);
    EXPECT_EQ(TakeResults(), std::vector<std::string>{"Closed"});
    // Gives the rewarded ad time to load again, so that the retry below finds the interstitial as
    // the one ad missing.
    AdvanceKits(30.0);
    EXPECT_FALSE(ads->IsInterstitialReady());
    EXPECT_FALSE(ads->IsInterstitialLoading()) << "nothing requested on its own after a failed show";

    ads->ConnectionErrorRetryRequest();
    EXPECT_TRUE(ads->IsInterstitialLoading());
    EXPECT_FALSE(ads->IsRewardedAdLoading()) << "the rewarded ad was loaded again already";
    AdvanceKits(AdKitTestEnvironment::LATENCY);
    EXPECT_TRUE(ads->IsInterstitialReady());
}

// Half the length must give "Closed" alone, and the full length plus 0.1 second "reward" and then
// "Closed". Comparing whole lists checks the order as well as the content.
TEST_P(AdsNetworkTest, TheRewardComesBeforeClosedAndOnlyForAVideoWatchedToTheEnd) {
    struct Case {
        double seconds;
        std::vector<std::string> expected;
    } cases[] = {
        {AdKitSettings::DEFAULT_REWARDED_SECONDS * 0.5, {"Closed"}},
        {AdKitSettings::DEFAULT_REWARDED_SECONDS + 0.1, {"reward", "Closed"}},
    };
    StartLoaded();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        ASSERT_TRUE(ads->IsRewardedAdReady());
        ads->ShowRewardedAd();
        WatchAndClose(c.seconds);
        EXPECT_EQ(TakeResults(), c.expected);
        // Lets the replacement finish loading, which the readiness check at the top of the next
        // round depends on.
        AdvanceKits(AdKitTestEnvironment::LATENCY);
    }
}

TEST_P(AdsNetworkTest, FailedLoadsWaitForTheRetryRequest) {
    // Set before Initialize, so that both first loads are made offline and fail.
    AdKitSettings::current().offline = true;
    ads->Initialize();
    if (GetParam().hasStartUp) AdvanceKits(AdKitTestEnvironment::LATENCY);
    AdvanceKits(AdKitTestEnvironment::LATENCY);
    EXPECT_FALSE(ads->IsInterstitialLoading());
    EXPECT_FALSE(ads->IsRewardedAdLoading());
    AdvanceKits(100.0);
    EXPECT_FALSE(ads->IsInterstitialLoading()) << "no retry of its own";
    EXPECT_FALSE(ads->IsInterstitialReady());

    AdKitSettings::current().offline = false;
    // One request covers both ads, as both loads had failed.
    ads->ConnectionErrorRetryRequest();
    EXPECT_TRUE(ads->IsInterstitialLoading());
    EXPECT_TRUE(ads->IsRewardedAdLoading());
    AdvanceKits(AdKitTestEnvironment::LATENCY);
    EXPECT_TRUE(ads->IsInterstitialReady());
    EXPECT_TRUE(ads->IsRewardedAdReady());

    // Loaded ads are left alone.
    ads->ConnectionErrorRetryRequest();
    EXPECT_FALSE(ads->IsInterstitialLoading());
    EXPECT_FALSE(ads->IsRewardedAdLoading());
}

// The start count belongs to the kit class and not to the adapter, so expecting exactly 1 relies
// on it being zero when the test begins.
TEST(AdsPrimaryNetworkTest, StartsItsKitOnceAndRequestsNothingBeforeIt) {
    AdKitTestEnvironment env;
    AdsPrimaryNetwork ads;
    ads.Initialize();
    ads.Initialize();
    EXPECT_EQ(PrimaryAdKit::startCount(), 1);
    EXPECT_EQ(ads.adsInitializationState(), AdsInitializationState::WaitingForInitialization);
    ads.ConnectionErrorRetryRequest();
    EXPECT_FALSE(ads.IsInterstitialLoading()) << "requests before the start-up are ignored";

    env.Advance(AdKitTestEnvironment::LATENCY);
    ads.DispatchKitCallbacks();
    EXPECT_EQ(ads.adsInitializationState(), AdsInitializationState::Initialized);
    EXPECT_TRUE(ads.IsInterstitialLoading());
    EXPECT_TRUE(ads.IsRewardedAdLoading());
    ads.Initialize();
    // Gives a second start, had the last Initialize made one, the chance to show up before the
    // count is read again.
    env.Settle();
    ads.DispatchKitCallbacks();
    EXPECT_EQ(PrimaryAdKit::startCount(), 1);
}

}  // namespace
}  // namespace salto
