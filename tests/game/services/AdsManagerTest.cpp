/*
 * Checks the manager's rules for timing, state and sound against a fake network, in simulated
 * time. A typical test initializes, advances past a wait (75 s for an interstitial, 60 s for the
 * reward button), asks for an ad and lets the 2 s break run out. The state goes from None to
 * Interstitial during the interstitial's break, then to WaitResult once the network has the ad,
 * and back to None on a result. Sound is muted only in that waiting stretch. Waits are probed from
 * both sides, with a little margin so that frame rounding does not matter.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/core/Configuration.h"
#include "game/data/Localization.h"
#include "game/services/AdsManagerFixture.h"

namespace salto {
namespace {

using test::AdsManagerFixture;

class AdsManagerTest : public AdsManagerFixture {};

TEST_F(AdsManagerTest, NoInterstitialBefore75SecondsThenTheBreakThenTheAdWithSoundMutedUntilClosed) {
    manager->Initialize();
    fake->interstitialReady = true;

    // One second short of the limit. The request is refused and not remembered: no break starts by
    // itself when the time comes.
    harness->Advance(74.0);
    manager->ShowInterstitialAd();
    EXPECT_FALSE(manager->isInterstitialReady());
    EXPECT_EQ(manager->targetAdsStateOnShow(), AdsStateOnShow::None);
    EXPECT_FALSE(PanelShown());

    // 74 + 2 = 76 s, now past the limit.
    harness->Advance(2.0);
    ASSERT_TRUE(manager->isInterstitialReady());
    manager->ShowInterstitialAd();
    // Accepting the request ends the readiness at once, before the ad has been shown.
    EXPECT_FALSE(manager->isInterstitialReady());
    EXPECT_EQ(manager->targetAdsStateOnShow(), AdsStateOnShow::Interstitial);
    EXPECT_TRUE(PanelShown());
    EXPECT_EQ(Title()->text(), "AD BREAK");
    EXPECT_FALSE(CoinBonusShown());
    EXPECT_EQ(TitleRect()->anchoredPosition(), Vector2(0.0f, 0.0f));
    // The break itself leaves the sound on; muting starts with the hand-over to the network.
    EXPECT_FALSE(Muted());

    harness->Advance(1.9);
    EXPECT_EQ(fake->interstitialShows, 0) << "the break lasts 2 s";
    EXPECT_TRUE(PanelShown());

    harness->Advance(0.2);
    EXPECT_EQ(fake->interstitialShows, 1);
    EXPECT_EQ(manager->targetAdsStateOnShow(), AdsStateOnShow::WaitResult);
    EXPECT_FALSE(PanelShown());
    EXPECT_TRUE(Muted());

    // The manager has not given up waiting after 30 s, because it is the network's result that
    // ends the wait.
    harness->Advance(30.0);
    EXPECT_TRUE(Muted()) << "muted for as long as the ad plays";
    EXPECT_EQ(adsShowed, 0);

    fake->Report(AdsResultType::Closed);
    EXPECT_FALSE(Muted());
    EXPECT_EQ(adsShowed, 1);
    EXPECT_EQ(manager->targetAdsStateOnShow(), AdsStateOnShow::None);
}

TEST_F(AdsManagerTest, RewardButtonWithNothingLoadedShowsTheBonusBreakAndPaysNothing) {
    struct Case {
        bool networkLoading;
        int expectedRetryRequests;
    } cases[] = {{false, 1}, {true, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.networkLoading ? "network loading" : "network idle");
        Spawn();
        // With a language other than the default, the title check proves that the word comes from
        // the localization table.
        GameDatabase::SetLanguageIndex(1);
        manager->Initialize();
        fake->rewardedLoading = c.networkLoading;

        // 59 s and then 61 s, on either side of the 60 s wait for the reward button.
        harness->Advance(59.0);
        EXPECT_FALSE(manager->isRewardedVideoReady());
        manager->ShowRewardVideoAd();
        EXPECT_FALSE(PanelShown()) << "not offerable yet";
        harness->Advance(2.0);
        ASSERT_TRUE(manager->isRewardedVideoReady());
        EXPECT_EQ(rewardedVideoReady, 1);

        // Moves the label off its usual place, so the check below can tell that the manager sets y
        // and leaves x alone: (12, 5) becomes (12, -37.785).
        CoinBonusRect()->SetAnchoredPosition({12.0f, 5.0f});
        manager->ShowRewardVideoAd();
        EXPECT_TRUE(PanelShown());
        EXPECT_EQ(Title()->text(), std::string(Localization::GetWord(1, AdsManager::ADS_BREAK_WORD)));
        EXPECT_TRUE(CoinBonusShown());
        EXPECT_EQ(CoinBonus()->text(), "+ 25");
        // The title moves up to make room for the bonus line; for an interstitial it sits at (0,
        // 0).
        EXPECT_EQ(TitleRect()->anchoredPosition(), Vector2(0.0f, 37.78501f));
        EXPECT_EQ(CoinBonusRect()->anchoredPosition(), Vector2(12.0f, -37.785f)) << "x is kept";

        harness->Advance(1.9);
        EXPECT_TRUE(PanelShown());
        // 2.1 s in all, so the break is over with no ad to hand on. An idle network gets one
        // reload request; one that is already loading gets none.
        harness->Advance(0.2);
        EXPECT_FALSE(PanelShown());
        EXPECT_EQ(fake->rewardedShows, 0);
        EXPECT_EQ(fake->retryRequests, c.expectedRetryRequests);
        EXPECT_EQ(GameDatabase::coinCount(), 0);
        EXPECT_FALSE(Muted());
        EXPECT_EQ(manager->targetAdsStateOnShow(), AdsStateOnShow::None);
        EXPECT_TRUE(manager->isRewardedVideoReady()) << "the button is offered again";

        // Asked again with no time passed, which shows that the empty attempt did not restart the
        // 60 s wait.
        manager->ShowRewardVideoAd();
        EXPECT_TRUE(PanelShown()) << "and it works again";
    }
}

TEST_F(AdsManagerTest, ARewardedVideoPaysTheBonusAndPutsTheNextInterstitial75SecondsAway) {
    // Shown while the interstitial count is part-way, and while an interstitial is already due.
    for (double shownAt : {61.0, 80.0}) {
        SCOPED_TRACE(shownAt);
        Spawn();
        manager->Initialize();
        harness->Advance(shownAt);
        ASSERT_TRUE(manager->isRewardedVideoReady());
        // Not due at 61 s, due at 80 s; the reward button is offered in both passes.
        ASSERT_EQ(manager->isInterstitialReady(), shownAt > 75.0);

        fake->rewardedReady = true;
        manager->ShowRewardVideoAd();
        harness->Advance(2.1);
        EXPECT_EQ(fake->rewardedShows, 1);
        EXPECT_TRUE(Muted());
        EXPECT_FALSE(PanelShown());
        // In the 80 s pass an interstitial was already due, and showing the rewarded ad takes that
        // back.
        EXPECT_FALSE(manager->isInterstitialReady());
        EXPECT_FALSE(manager->isRewardedVideoReady());

        // The reward and the closing are separate events: the first pays the coins, the second
        // restores the sound and counts the ad as shown.
        fake->OnUserEarnedReward.Raise();
        EXPECT_EQ(GameDatabase::coinCount(), Configuration::ADS_REWARDED_VIDEO_COIN_BONUS);
        fake->Report(AdsResultType::Closed);
        EXPECT_FALSE(Muted());
        EXPECT_EQ(adsShowed, 1);

        fake->interstitialReady = true;
        // Counted from the rewarded ad, 74 s is still too early and 76 s is enough, wherever the
        // count stood before.
        harness->Advance(74.0);
        manager->ShowInterstitialAd();
        EXPECT_EQ(manager->targetAdsStateOnShow(), AdsStateOnShow::None);
        EXPECT_FALSE(PanelShown());
        harness->Advance(2.0);
        manager->ShowInterstitialAd();
        EXPECT_EQ(manager->targetAdsStateOnShow(), AdsStateOnShow::Interstitial);

        // A reward the network reports is paid whatever the manager is doing.
        fake->OnUserEarnedReward.Raise();
        EXPECT_EQ(GameDatabase::coinCount(), 2 * Configuration::ADS_REWARDED_VIDEO_COIN_BONUS);
        // Spawn leaves the coin count alone, so without this the second pass would start with two
        // bonuses already paid.
        GameDatabase::ResetForTests();
    }
}

// Each row gives a time scale and a real duration; their product is compared with the waits of 60
// s and 75 s. Dividing by 1.175 in the last rows gives the real time that makes 74 or 76 s of game
// time.
TEST_F(AdsManagerTest, TimersCountGameTime) {
    struct Case {
        float timeScale;
        double realSeconds;
        bool interstitialDue;
        bool rewardedOfferable;
    } cases[] = {
        {0.0f, 300.0, false, false},           // paused: nothing moves
        {0.5f, 118.0, false, false},           // slow motion: 59 s of game time
        {0.5f, 148.0, false, true},            // 74 s
        {0.5f, 152.0, true, true},             // 76 s
        {1.175f, 74.0 / 1.175, false, true},   // play speed
        {1.175f, 76.0 / 1.175, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "scale " << c.timeScale << ", " << c.realSeconds << " s");
        Spawn();
        manager->Initialize();
        Time::SetTimeScale(c.timeScale);
        // Steps real frames at 60 a second: 118 s is 7080 frames, which at half speed make 59 s of
        // game time. The cast drops less than one frame, far below the 1 s margin of the rows.
        harness->Step(static_cast<int>(c.realSeconds * 60.0));
        EXPECT_EQ(manager->isInterstitialReady(), c.interstitialDue);
        EXPECT_EQ(manager->isRewardedVideoReady(), c.rewardedOfferable);
        // The scale is global and would otherwise carry over into the next pass.
        Time::SetTimeScale(1.0f);
    }
}

TEST_F(AdsManagerTest, ReloadRequestsAreRationedUntilAnAdIsShown) {
    // Quarter-second frames keep the long run short: the 15 waits of 201 s below take 12060 frames
    // instead of 180900.
    harness->SetFrameTime(0.25);
    manager->Initialize();
    harness->Advance(76.0);
    ASSERT_TRUE(manager->isInterstitialReady());

    // None while the network is still loading.
    fake->interstitialLoading = true;
    // Refused because the network is busy, and without spending the first permission, which the
    // loop below still finds.
    manager->ShowInterstitialAd();
    EXPECT_EQ(fake->retryRequests, 0);
    fake->interstitialLoading = false;

    // The first permission, then one per 200 s, ten times.
    for (int attempt = 0; attempt < 15; ++attempt) {
        manager->ShowInterstitialAd();
        EXPECT_EQ(manager->targetAdsStateOnShow(), AdsStateOnShow::None);
        EXPECT_TRUE(manager->isInterstitialReady()) << "the interstitial stays due";
        // Just over 200 s, so each attempt finds a new permission until the ten are used up.
        harness->Advance(201.0);
    }
    // Attempts 1 to 11 send a request and 12 to 15 do not.
    EXPECT_EQ(fake->retryRequests, 1 + AdsManager::ERROR_REQUEST_COUNT_MAX);

    // Attempts closer together than 200 s share one permission.
    Spawn();
    harness->SetFrameTime(0.25);
    manager->Initialize();
    harness->Advance(76.0);
    // The attempts fall 0, 50, 100 and 150 s after the first. That one spends the permission and
    // the other three come before the next is granted.
    for (int attempt = 0; attempt < 4; ++attempt) {
        manager->ShowInterstitialAd();
        harness->Advance(50.0);
    }
    EXPECT_EQ(fake->retryRequests, 1);

    // A shown ad grants a permission again at once.
    harness->Advance(200.0);
    fake->interstitialReady = true;
    manager->ShowInterstitialAd();
    // Ten frames of 0.25 s, enough to outlast the 2 s break.
    harness->Advance(2.5);
    ASSERT_EQ(fake->interstitialShows, 1);
    fake->Report(AdsResultType::Closed);
    fake->interstitialReady = false;
    // Makes the interstitial due again but stays well under 200 s, so the request below does not
    // depend on a full wait since the ad.
    harness->Advance(76.0);
    manager->ShowInterstitialAd();
    // One request from the attempts above and one after the shown ad.
    EXPECT_EQ(fake->retryRequests, 2);
}

TEST_F(AdsManagerTest, InitializeRunsOnceAndNotAfterAdsAreDisabled) {
    manager->Initialize();
    manager->Initialize();
    EXPECT_EQ(factoryCalls, 1);
    EXPECT_EQ(fake->initializeCalls, 1);

    Spawn();
    int disabled = 0;
    AdsManager::OnAdsDisabled += [&] { ++disabled; };
    manager->DisableAds();
    // Disabling twice must announce it only once.
    manager->DisableAds();
    EXPECT_EQ(disabled, 1);
    EXPECT_TRUE(AdsManager::isDisabled());
    manager->Initialize();
    // Spawn set the counter back to 0, so this covers just the Initialize after disabling: no
    // adapter is even created.
    EXPECT_EQ(factoryCalls, 0);
    EXPECT_EQ(manager->ads(), nullptr);

    // Past both waits, so the refusals below come from the disabled state and not from the timers.
    harness->Advance(80.0);
    EXPECT_FALSE(manager->isInterstitialReady());
    EXPECT_FALSE(manager->isRewardedVideoReady());
    manager->ShowRewardVideoAd();
    manager->ShowInterstitialAd();
    EXPECT_FALSE(PanelShown());
}

TEST_F(AdsManagerTest, ResultsEndTheAwaitedAdAndAreIgnoredOtherwise) {
    struct Case {
        AdsResultType result;
        int expectedShowed;
    } cases[] = {
        {AdsResultType::Closed, 1},
        {AdsResultType::FailedToShow, 0},
        {AdsResultType::NotReady, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.result));
        Spawn();
        manager->Initialize();
        fake->interstitialReady = true;
        harness->Advance(76.0);

        // A Closed counted here or during the break would push adsShowed above the expected value
        // at the end.
        fake->Report(c.result);  // nothing awaited
        manager->ShowInterstitialAd();
        fake->Report(c.result);  // the break is still up: nothing handed to the network yet
        // The early result must not cancel the break either: the state and the panel stay as they
        // were.
        EXPECT_EQ(manager->targetAdsStateOnShow(), AdsStateOnShow::Interstitial);
        EXPECT_TRUE(PanelShown());

        harness->Advance(2.1);
        ASSERT_TRUE(Muted());
        // Any of the three results ends the wait and gives the sound back, but only Closed counts
        // as an ad shown.
        fake->Report(c.result);
        EXPECT_EQ(manager->targetAdsStateOnShow(), AdsStateOnShow::None);
        EXPECT_FALSE(Muted());
        EXPECT_FALSE(PanelShown());
        // After a failure this late Closed must not count, so the total stays 0; after a first
        // Closed it stays 1.
        fake->Report(AdsResultType::Closed);  // a second word about the same ad
        EXPECT_EQ(adsShowed, c.expectedShowed);
    }
}

TEST_F(AdsManagerTest, DisablingAdsWhileOneIsPlayingGivesTheSoundBack) {
    manager->Initialize();
    fake->interstitialReady = true;
    harness->Advance(76.0);
    manager->ShowInterstitialAd();
    harness->Advance(2.1);
    ASSERT_TRUE(Muted());

    // No result has arrived at this point, so disabling has to end the wait and restore the sound
    // by itself.
    manager->DisableAds();
    EXPECT_FALSE(Muted());
    EXPECT_EQ(manager->targetAdsStateOnShow(), AdsStateOnShow::None);
    // The fake is used after DisableAds, so this test relies on the manager keeping its adapter
    // alive. The late result finds nothing awaited and is ignored.
    fake->Report(AdsResultType::Closed);
    EXPECT_EQ(adsShowed, 0);
}

TEST_F(AdsManagerTest, DisablingAdsDuringTheBreakStopsIt) {
    manager->Initialize();
    // An ad is ready, so if none is shown the reason is the disabling and not an empty network.
    fake->rewardedReady = true;
    harness->Advance(61.0);
    manager->ShowRewardVideoAd();
    ASSERT_TRUE(PanelShown());
    manager->DisableAds();
    EXPECT_FALSE(PanelShown());
    // Longer than the 2 s break, which shows that the stopped break does not reach its end later
    // and hand over the ad.
    harness->Advance(3.0);
    EXPECT_EQ(fake->rewardedShows, 0);
    EXPECT_FALSE(Muted());
}

}  // namespace
}  // namespace salto
