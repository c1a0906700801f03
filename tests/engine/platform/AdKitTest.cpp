/*
 * Drives the two ad kits through loading, showing, rewarding and closing, with no wait on real
 * latencies. Two kinds of time are stepped by hand: env.Advance moves the kit clock that loads and
 * start-up run on, and harness frames move the overlay's countdown. Callbacks arrive on kit
 * threads and go into a mutex-guarded log, which a test reads once Advance or Settle has waited
 * for the kits to go idle. Take empties the log, so an expectation covers only what was reported
 * since the previous one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Harness.h"
#include "engine/platform/AdKitTestEnvironment.h"
#include "engine/platform/DesktopPlatform.h"
#include "engine/platform/Device.h"
#include "engine/platform/ads/AdKitCore.h"
#include "engine/platform/ads/AdOverlay.h"
#include "engine/platform/ads/PrimaryAdKit.h"
#include "engine/platform/ads/PrimaryInterstitialAd.h"
#include "engine/platform/ads/PrimaryRewardedAd.h"
#include "engine/platform/ads/RussianAdKit.h"
#include "engine/platform/ads/RussianInterstitialAd.h"
#include "engine/platform/ads/RussianRewardedAd.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UITestInput.h"

namespace salto {
namespace {

// What the kits reported, from whichever thread they reported it on.
class KitLog {
public:
    void Add(std::string entry, bool onKitThread) {
        std::lock_guard lock(_mutex);
        _entries.push_back(std::move(entry));
        if (!onKitThread) _offKitThread = true;
    }
    // Swaps the entries out under the lock, so an entry is returned once and the next phase of a
    // test starts with an empty log.
    std::vector<std::string> Take() {
        std::lock_guard lock(_mutex);
        return std::exchange(_entries, {});
    }
    bool anyOffKitThread() {
        std::lock_guard lock(_mutex);
        return _offKitThread;
    }

private:
    std::mutex _mutex;
    std::vector<std::string> _entries;
    // Sticky: Take does not clear it, so one callback on a wrong thread still shows at the end of
    // the test.
    bool _offKitThread = false;
};

class AdsKitTest : public ::testing::Test {
protected:
    // The screen size is set before the runtime and its UI system exist, and TearDown destroys the
    // harness before it resets Device, so the UI lives with one screen size throughout.
    void SetUp() override {
        Device::SetScreenSize(1920, 1080);
        harness = std::make_unique<Harness>();
        harness->runtime().AddSystem<UISystem>();
    }
    void TearDown() override {
        harness.reset();
        Device::Reset();
    }

    // Subscribes the log to every callback of a second-network ad.
    void Watch(RussianInterstitialAd& ad) {
        // The kit's thread is looked up once here, but isCurrentThread has to run inside the
        // handlers, because it is the thread delivering the callback that is being checked.
        AdKitThread* kit = &RussianAdKit::core().thread();
        ad.OnLoaded() += [this, kit] { log.Add("loaded", kit->isCurrentThread()); };
        ad.OnFailedToLoad() += [this, kit](const AdError& e) { log.Add("failed to load " + Code(e), kit->isCurrentThread()); };
        ad.OnFailedToShow() += [this, kit](const AdError& e) { log.Add("failed to show " + Code(e), kit->isCurrentThread()); };
        ad.OnDismissed() += [this, kit] { log.Add("dismissed", kit->isCurrentThread()); };
    }
    void Watch(RussianRewardedAd& ad) {
        AdKitThread* kit = &RussianAdKit::core().thread();
        ad.OnLoaded() += [this, kit] { log.Add("loaded", kit->isCurrentThread()); };
        ad.OnFailedToLoad() += [this, kit](const AdError& e) { log.Add("failed to load " + Code(e), kit->isCurrentThread()); };
        ad.OnFailedToShow() += [this, kit](const AdError& e) { log.Add("failed to show " + Code(e), kit->isCurrentThread()); };
        ad.OnRewarded() += [this, kit](const AdReward&) { log.Add("rewarded", kit->isCurrentThread()); };
        ad.OnDismissed() += [this, kit] { log.Add("dismissed", kit->isCurrentThread()); };
    }
    // The primary kit has its own event names, and its end of ad is logged as "closed" where the
    // other kit's ads log "dismissed". Expected logs must use the word that belongs to the kit
    // under test.
    void Watch(PrimaryRewardedAd& ad) {
        AdKitThread* kit = &PrimaryAdKit::core().thread();
        ad.OnAdLoaded() += [this, kit] { log.Add("loaded", kit->isCurrentThread()); };
        ad.OnAdFailedToLoad() += [this, kit](const AdError& e) { log.Add("failed to load " + Code(e), kit->isCurrentThread()); };
        ad.OnAdFailedToShow() += [this, kit](const AdError& e) { log.Add("failed to show " + Code(e), kit->isCurrentThread()); };
        ad.OnUserEarnedReward() += [this, kit](const AdReward&) { log.Add("rewarded", kit->isCurrentThread()); };
        ad.OnAdClosed() += [this, kit] { log.Add("closed", kit->isCurrentThread()); };
    }

    // Gives the words that the expected logs are written in. A code without a case of its own
    // reads "internal".
    static std::string Code(const AdError& e) {
        switch (e.code) {
            case AdErrorCode::NoFill: return "no fill";
            case AdErrorCode::NetworkError: return "network";
            case AdErrorCode::NotInitialized: return "not initialized";
            case AdErrorCode::NotLoaded: return "not loaded";
            case AdErrorCode::AlreadyShowing: return "already showing";
            case AdErrorCode::NoWindow: return "no window";
            default: return "internal";
        }
    }

    // Frames of real (unscaled) time, as the overlay counts.
    void StepSeconds(double seconds) { harness->Step(static_cast<int>(seconds * 60.0 + 0.5)); }
    // Null when no ad is on screen. A pointer kept from an earlier call must not be used once the
    // overlay has closed, so the tests look it up again.
    Object* Overlay() { return harness->Find(AdOverlay::OBJECT_NAME); }
    // Throws std::runtime_error when the button is not there, which the interstitial test uses to
    // prove that an ad cannot be closed yet.
    void ClickClose() { UITestInput::Click(harness->runtime(), std::string(AdOverlay::OBJECT_NAME) + "/Card/CloseButton"); }

    // Declared first, so it is built before the harness and log and destroyed after them: the kits
    // are on the manual clock for as long as the other members exist.
    test::AdKitTestEnvironment env;
    std::unique_ptr<Harness> harness;
    KitLog log;
};

TEST_F(AdsKitTest, LoadsCompleteAfterTheLatencyOnTheKitsOwnThread) {
    RussianInterstitialAd ad("unit-a");
    Watch(ad);
    ad.Load(AdRequest{});
    // With a latency of 1 s, the clock has moved 0.9 s here and 1.1 s after the second step, so
    // the load has to fall due between the two.
    env.Advance(test::AdKitTestEnvironment::LATENCY * 0.9);
    EXPECT_FALSE(ad.IsLoaded());
    EXPECT_TRUE(log.Take().empty());

    env.Advance(test::AdKitTestEnvironment::LATENCY * 0.2);
    EXPECT_TRUE(ad.IsLoaded());
    EXPECT_EQ(log.Take(), std::vector<std::string>{"loaded"});
    EXPECT_FALSE(log.anyOffKitThread());
}

// The row with both offline and a fill rate of 0 fixes the precedence: it reports a network error,
// not a lack of fill.
TEST_F(AdsKitTest, LoadOutcomesFollowTheSettings) {
    struct Case {
        bool offline;
        float fill;
        const char* expected;
    } cases[] = {
        {false, 1.0f, "loaded"},
        {true, 1.0f, "failed to load network"},
        {false, 0.0f, "failed to load no fill"},
        {true, 0.0f, "failed to load network"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        // Both settings are in place before Load and stay until the outcome has been logged, so
        // the result does not depend on when in between the kit reads them.
        AdKitSettings::current().offline = c.offline;
        AdKitSettings::current().fillRate = c.fill;
        RussianRewardedAd ad("unit-b");
        Watch(ad);
        ad.Load(AdRequest{});
        env.Advance(test::AdKitTestEnvironment::LATENCY);
        EXPECT_EQ(log.Take(), std::vector<std::string>{c.expected});
        EXPECT_EQ(ad.IsLoaded(), std::string(c.expected) == "loaded");
    }
}

TEST_F(AdsKitTest, APartialFillRateFillsThatShareOfLoads) {
    AdKitSettings::current().fillRate = 0.5f;
    RussianAdKit::ResetForTests();  // reseed the draws
    int loaded = 0;
    const int LOADS = 400;
    for (int i = 0; i < LOADS; ++i) {
        RussianInterstitialAd ad("unit-c");
        ad.Load(AdRequest{});
        env.Advance(test::AdKitTestEnvironment::LATENCY);
        loaded += ad.IsLoaded() ? 1 : 0;
    }
    // About 200 of the 400 loads should fill. The bounds of 160 and 240 lie four standard
    // deviations away (the square root of 400 * 0.5 * 0.5 is 10), wide enough for random draws yet
    // narrow enough to expose a rate that is ignored.
    EXPECT_GT(loaded, LOADS * 4 / 10);
    EXPECT_LT(loaded, LOADS * 6 / 10);
}

TEST_F(AdsKitTest, PrimaryKitLoadsOnlyAfterItsStartUpCompletes) {
    PrimaryRewardedAd early("unit-d");
    Watch(early);
    early.LoadAd(AdRequest{});
    // The clock is not moved: a load before start-up fails at once instead of after the latency.
    env.Settle();
    EXPECT_EQ(log.Take(), std::vector<std::string>{"failed to load not initialized"});

    // The completion handler runs on the kit thread while this thread reads the results, so the
    // mutex guards both completions and offKitThread.
    std::mutex m;
    std::vector<bool> completions;
    bool offKitThread = false;
    auto onComplete = [&](const AdKitInitializationStatus& status) {
        std::lock_guard lock(m);
        completions.push_back(status.ready);
        offKitThread |= !PrimaryAdKit::core().thread().isCurrentThread();
    };
    PrimaryAdKit::Initialize(onComplete);
    PrimaryAdKit::Initialize(onComplete);
    // Start-up takes one latency of 1 s: it is still pending after 0.5 s and finished after 1.1 s.
    // The second Initialize arrives while the first is pending and joins it, which is why
    // startCount stays at 1.
    env.Advance(test::AdKitTestEnvironment::LATENCY * 0.5);
    EXPECT_FALSE(PrimaryAdKit::isInitialized());
    {
        // Held only within this block. Keeping the lock across the next Advance would deadlock,
        // since Advance waits for the kit thread and the handler there waits for the same mutex.
        std::lock_guard lock(m);
        EXPECT_TRUE(completions.empty());
    }
    env.Advance(test::AdKitTestEnvironment::LATENCY * 0.6);
    EXPECT_TRUE(PrimaryAdKit::isInitialized());
    EXPECT_EQ(PrimaryAdKit::startCount(), 1);
    // Both callers hear of the one start-up; a later caller hears at once.
    PrimaryAdKit::Initialize(onComplete);
    // Settle is enough because the kit is already started. The third completion still comes
    // through the kit thread, so it has to be waited for.
    env.Settle();
    {
        std::lock_guard lock(m);
        EXPECT_EQ(completions, (std::vector<bool>{true, true, true}));
        EXPECT_FALSE(offKitThread);
    }
    EXPECT_EQ(PrimaryAdKit::startCount(), 1);

    PrimaryRewardedAd later("unit-d");
    Watch(later);
    later.LoadAd(AdRequest{});
    env.Advance(test::AdKitTestEnvironment::LATENCY);
    EXPECT_EQ(log.Take(), std::vector<std::string>{"loaded"});
}

TEST_F(AdsKitTest, AnOfflineStartUpStillCompletesButIsNotReady) {
    AdKitSettings::current().offline = true;
    std::atomic<int> calls{0};
    // Starts as true so that the false expected below can only have been written by the callback.
    // Being initialized means that start-up has ended; whether it succeeded is told by ready
    // alone.
    std::atomic<bool> ready{true};
    PrimaryAdKit::Initialize([&](const AdKitInitializationStatus& s) {
        ready = s.ready;
        ++calls;
    });
    env.Advance(test::AdKitTestEnvironment::LATENCY);
    EXPECT_EQ(calls.load(), 1);
    EXPECT_FALSE(ready.load());
    EXPECT_TRUE(PrimaryAdKit::isInitialized());
}

TEST_F(AdsKitTest, AShownInterstitialIsAnOverlayThatClosesOnlyAfterItsCountdown) {
    RussianInterstitialAd ad("unit-e");
    Watch(ad);
    ad.Load(AdRequest{});
    env.Advance(test::AdKitTestEnvironment::LATENCY);
    // Drops the "loaded" entry, leaving only what happens from Show onwards for the final check.
    log.Take();

    // The overlay runs on real time: a paused game does not hold it up.
    Time::SetTimeScale(0.0f);
    ad.Show();
    Object* overlay = Overlay();
    ASSERT_NE(overlay, nullptr);
    EXPECT_FALSE(ad.IsLoaded()) << "a shown ad is used up";
    ASSERT_NE(overlay->GetComponent<Canvas>(), nullptr);
    EXPECT_GE(overlay->GetComponent<Canvas>()->sortingOrder(), AdOverlay::SORTING_ORDER);
    EXPECT_TRUE(overlay->dontDestroyOnLoad());
    EXPECT_THROW(ClickClose(), std::runtime_error) << "no close button during the countdown";

    // Stops half a second short of the end, then the next 0.6 s, which is 36 frames, carries the
    // countdown about 0.1 s past it. The close button has to appear within that span.
    StepSeconds(AdKitSettings::DEFAULT_INTERSTITIAL_SECONDS - 0.5);
    EXPECT_FALSE(overlay->GetComponent<AdOverlay>()->canClose());
    StepSeconds(0.6);
    ASSERT_TRUE(overlay->GetComponent<AdOverlay>()->canClose());
    ClickClose();
    // The frame lets the clicked overlay go away, and Settle further down waits for the kit thread
    // to deliver the dismissal. Reading the log without it would race with that thread.
    harness->Step();
    EXPECT_EQ(Overlay(), nullptr);
    env.Settle();
    EXPECT_EQ(log.Take(), std::vector<std::string>{"dismissed"});
    EXPECT_FALSE(log.anyOffKitThread());
    Time::SetTimeScale(1.0f);
}

TEST_F(AdsKitTest, EscOrEnterCloseAnOverlayWhoseCountdownStandsStillWhileTheGameIsSuspended) {
    // Never opened: its key routing is all this needs.
    auto* keys = harness->runtime().AddSystem<DesktopPlatform>(&harness->runtime());
    // A shown ad is used up, so each key gets a newly loaded one.
    for (const char* key : {"escape", "return"}) {
        RussianInterstitialAd ad("unit-k");
        Watch(ad);
        ad.Load(AdRequest{});
        env.Advance(test::AdKitTestEnvironment::LATENCY);
        log.Take();
        ad.Show();
        Object* overlay = Overlay();
        ASSERT_NE(overlay, nullptr);
        harness->Step();
        const float remaining = overlay->GetComponent<AdOverlay>()->remainingSeconds();
        harness->runtime().SetSuspended(true);
        // Runs a second longer than the whole countdown, so an overlay that still counted while
        // suspended would have finished. The exact float comparison holds because nothing at all
        // may be subtracted.
        StepSeconds(AdKitSettings::DEFAULT_INTERSTITIAL_SECONDS + 1);
        EXPECT_EQ(overlay->GetComponent<AdOverlay>()->remainingSeconds(), remaining);
        harness->runtime().SetSuspended(false);
        StepSeconds(AdKitSettings::DEFAULT_INTERSTITIAL_SECONDS + 0.1);
        ASSERT_TRUE(overlay->GetComponent<AdOverlay>()->canClose());
        // Press and release go through the platform's key handling instead of a click on the
        // button, and the release leaves no key held for the next round.
        keys->HandleKey(key, true);
        keys->HandleKey(key, false);
        harness->Step(2);
        EXPECT_EQ(Overlay(), nullptr) << key;
        env.Settle();
        EXPECT_EQ(log.Take(), std::vector<std::string>{"dismissed"}) << key;
    }
}

// Unlike the interstitial, a rewarded video can be closed at any moment, at the price of the
// reward. When it is earned, the reward is reported before the close.
TEST_F(AdsKitTest, ARewardedVideoRewardsOnlyWhenWatchedToTheEnd) {
    struct Case {
        double watchSeconds;
        std::vector<std::string> expected;
    } cases[] = {
        {0.0, {"closed"}},
        {AdKitSettings::DEFAULT_REWARDED_SECONDS - 1.0, {"closed"}},
        {AdKitSettings::DEFAULT_REWARDED_SECONDS + 0.1, {"rewarded", "closed"}},
    };
    // The primary kit refuses loads until its start-up is done, so one start-up precedes all the
    // rows.
    std::atomic<bool> started{false};
    PrimaryAdKit::Initialize([&](const AdKitInitializationStatus&) { started = true; });
    env.Advance(test::AdKitTestEnvironment::LATENCY);
    ASSERT_TRUE(started.load());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.watchSeconds);
        PrimaryRewardedAd ad("unit-f");
        Watch(ad);
        ad.LoadAd(AdRequest{});
        env.Advance(test::AdKitTestEnvironment::LATENCY);
        log.Take();
        ad.Show();
        ASSERT_NE(Overlay(), nullptr);
        // For 0.0 seconds this runs no frame at all (0.5 truncates to 0), so the first row closes
        // the video straight after Show.
        StepSeconds(c.watchSeconds);
        ClickClose();
        harness->Step();
        env.Settle();
        EXPECT_EQ(log.Take(), c.expected);
    }
}

TEST_F(AdsKitTest, ShowFailsForAnAdNotLoadedOrWhileAnotherIsOnScreen) {
    RussianInterstitialAd notLoaded("unit-g");
    Watch(notLoaded);
    // Showing an ad that was not loaded does not throw. The failure comes as a callback on the kit
    // thread, hence the Settle before the log is read.
    notLoaded.Show();
    env.Settle();
    EXPECT_EQ(log.Take(), std::vector<std::string>{"failed to show not loaded"});
    EXPECT_EQ(Overlay(), nullptr);

    RussianInterstitialAd first("unit-g");
    RussianRewardedAd second("unit-h");
    first.Load(AdRequest{});
    second.Load(AdRequest{});
    env.Advance(test::AdKitTestEnvironment::LATENCY);
    // Subscribed only after loading, and only to the second ad, so the log holds nothing but the
    // answer to the refused Show.
    Watch(second);
    first.Show();
    second.Show();
    env.Settle();
    EXPECT_EQ(log.Take(), std::vector<std::string>{"failed to show already showing"});
    EXPECT_TRUE(second.IsLoaded()) << "a failed show does not use the ad up";
}

TEST_F(AdsKitTest, DestroyedAdsStaySilent) {
    RussianRewardedAd loading("unit-i");
    Watch(loading);
    loading.Load(AdRequest{});
    // Destroyed with the load still pending. The latency then runs out in Advance, and neither a
    // callback nor a loaded state may come of it.
    loading.Destroy();
    env.Advance(test::AdKitTestEnvironment::LATENCY);
    EXPECT_TRUE(log.Take().empty());
    EXPECT_FALSE(loading.IsLoaded());

    RussianRewardedAd shown("unit-i");
    Watch(shown);
    shown.Load(AdRequest{});
    env.Advance(test::AdKitTestEnvironment::LATENCY);
    log.Take();
    shown.Show();
    ASSERT_NE(Overlay(), nullptr);
    // Destroying the ad removes its overlay by the next frame but reports no dismissal, in
    // contrast to the next test, where the overlay is removed while the ad lives on.
    shown.Destroy();
    harness->Step();
    env.Settle();
    EXPECT_EQ(Overlay(), nullptr) << "destroying an ad takes it off the screen";
    EXPECT_TRUE(log.Take().empty());
}

TEST_F(AdsKitTest, AnOverlayRemovedByOtherMeansCountsAsLeft) {
    RussianRewardedAd ad("unit-j");
    Watch(ad);
    ad.Load(AdRequest{});
    env.Advance(test::AdKitTestEnvironment::LATENCY);
    log.Take();
    ad.Show();
    // Whatever takes the overlay away, the game must hear that the ad is over.
    harness->runtime().Destroy(Overlay());
    harness->Step();
    env.Settle();
    // No "rewarded" entry, because the video was taken away before its countdown ended.
    EXPECT_EQ(log.Take(), std::vector<std::string>{"dismissed"});
    EXPECT_EQ(AdOverlay::current(), nullptr);
}

}  // namespace
}  // namespace salto
