// The leaderboard service: the automatic sign-in and its switch, score reports, and the leaderboard
// button; first over a platform the test answers by hand, then over the local stand-in with its
// answers coming from its own thread.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Harness.h"
#include "engine/platform/AdKitTestEnvironment.h"
#include "engine/platform/Device.h"
#include "engine/platform/MemoryPreferenceStore.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/services/GameServicesPlatform.h"
#include "engine/platform/services/GameServicesSettings.h"
#include "engine/platform/services/LeaderboardOverlay.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UITestInput.h"
#include "game/core/GameServicesIds.h"
#include "game/services/SocialSystemManager.h"

using namespace salto;

namespace {

// The stored switch has three states in these tests: a missing key allows the automatic sign-in, 0
// turns it off, and 1 is written after a successful sign-in from the leaderboard button.
constexpr const char* KEY = SocialSystemManager::AUTO_AUTHENTICATE_KEY;

// A platform whose answers the test gives, in the order the requests were made.
class FakeGameServices final : public IGameServices {
public:
    // Set by StartRun for a run that begins signed in, or by AnswerSignIn when the answer is a
    // success.
    bool signedIn = false;
    int activations = 0;
    // Holds the requests still unanswered, oldest first. An answered one is removed, so an empty
    // list means that nothing is waiting, not that nothing was ever asked.
    std::vector<ResultCallback> signIns;
    // Pairs the score sent with its callback, so a test can check the number before it decides how
    // the report ends.
    std::vector<std::pair<std::int64_t, ResultCallback>> reports;
    std::vector<std::string> screens;

    void Activate() override { ++activations; }
    bool IsAuthenticated() override { return signedIn; }
    void Authenticate(ResultCallback onDone) override { signIns.push_back(std::move(onDone)); }
    // The leaderboard id is checked here, so every report made through the fake is covered without
    // the tests repeating it.
    void ReportScore(std::int64_t score, const char* leaderboardId, ResultCallback onDone) override {
        EXPECT_STREQ(leaderboardId, GameServicesIds::leaderboard_total_score);
        reports.emplace_back(score, std::move(onDone));
    }
    void ShowLeaderboardUI(const char* leaderboardId) override { screens.emplace_back(leaderboardId); }
    // Empty because answers are given directly by AnswerSignIn and AnswerReport, with no frame in
    // between.
    void DispatchCallbacks() override {}

    // The callback is moved out and its entry erased before it runs, because it may make new
    // requests on this same object. signedIn is set first as well, so that a manager asking during
    // the callback finds the player signed in. With no request waiting, the ASSERT returns before
    // front() is used on an empty list.
    void AnswerSignIn(bool success) {
        ASSERT_FALSE(signIns.empty());
        auto cb = std::move(signIns.front());
        signIns.erase(signIns.begin());
        if (success) signedIn = true;
        cb(success);
    }
    // Same order as in AnswerSignIn: the entry leaves the list before the callback runs, so a
    // report sent from inside the callback cannot disturb the one being answered.
    void AnswerReport(bool success) {
        ASSERT_FALSE(reports.empty());
        auto cb = std::move(reports.front().second);
        reports.erase(reports.begin());
        cb(success);
    }
};

class SocialSystemManagerTest : public ::testing::Test {
protected:
    // The store must be in use before StartRun, which brings up the manager that reads the sign-in
    // switch.
    void SetUp() override {
        Preferences::Use(&store);
        StartRun();
    }
    // The manager is reset before the store is detached, so it does not outlive the preferences it
    // works with.
    void TearDown() override {
        SocialSystemManager::ResetForTests();
        Preferences::Use(nullptr);
    }
    // A new run of the game over the same stored preferences.
    void StartRun(bool signedIn = false) {
        // The reset comes first so that Initialize builds a new platform through the factory. The
        // store is not cleared, which is how the sign-in switch carries over from one run to the
        // next.
        SocialSystemManager::ResetForTests();
        SocialSystemManager::SetGameServicesFactoryForTests([this, signedIn] {
            auto services = std::make_unique<FakeGameServices>();
            services->signedIn = signedIn;
            // A plain pointer kept for the test's use; ownership goes to the caller of the
            // factory. After another StartRun it points to the new fake, so pointers into the
            // earlier one must not be kept.
            fake = services.get();
            return services;
        });
        SocialSystemManager::Initialize();
        ASSERT_NE(fake, nullptr);
    }

    MemoryPreferenceStore store;
    FakeGameServices* fake = nullptr;
};

// SetUp has already initialised the manager, so the call here is the second one and must not
// activate the platform again.
TEST_F(SocialSystemManagerTest, InitializeActivatesThePlatformOnce) {
    SocialSystemManager::Initialize();
    EXPECT_TRUE(SocialSystemManager::isInit());
    EXPECT_EQ(fake->activations, 1);
}

TEST_F(SocialSystemManagerTest, ARefusedAutomaticSignInSwitchesTheLaterAutomaticOnesOff) {
    EXPECT_FALSE(store.HasKey(KEY));
    SocialSystemManager::Authenticate();
    ASSERT_EQ(fake->signIns.size(), 1u);
    fake->AnswerSignIn(false);
    // The default of -1 tells a stored 0 from a missing key, which would otherwise look the same.
    EXPECT_EQ(store.GetInt(KEY, -1), 0);

    StartRun();
    SocialSystemManager::Authenticate();
    EXPECT_TRUE(fake->signIns.empty()) << "no automatic sign-in on the next start";
}

// With no key written, the next start is still free to sign in automatically.
TEST_F(SocialSystemManagerTest, AnAcceptedAutomaticSignInLeavesTheSwitchAlone) {
    SocialSystemManager::Authenticate();
    fake->AnswerSignIn(true);
    EXPECT_FALSE(store.HasKey(KEY));
    SocialSystemManager::Authenticate();
    EXPECT_TRUE(fake->signIns.empty()) << "already signed in";
}

TEST_F(SocialSystemManagerTest, TheLeaderboardButtonSignsInSwitchesAutomaticSignInBackOnAndOpensTheScreen) {
    // Starts as a player whose automatic sign-in was refused earlier. The button must ask all the
    // same, because the switch governs only the automatic attempts.
    store.SetInt(KEY, 0);
    SocialSystemManager::ShowLeaderboard();
    ASSERT_EQ(fake->signIns.size(), 1u);
    EXPECT_TRUE(fake->screens.empty()) << "not before the sign-in";
    fake->AnswerSignIn(true);
    EXPECT_EQ(store.GetInt(KEY, -1), 1);
    EXPECT_EQ(fake->screens, (std::vector<std::string>{GameServicesIds::leaderboard_total_score}));

    // Signed in, the screen opens at once.
    SocialSystemManager::ShowLeaderboard();
    EXPECT_TRUE(fake->signIns.empty());
    EXPECT_EQ(fake->screens.size(), 2u);
}

// A refusal leaves the 0 as it was and opens no screen, so the player can simply press the button
// again.
TEST_F(SocialSystemManagerTest, ARefusedSignInFromTheButtonChangesNothing) {
    store.SetInt(KEY, 0);
    SocialSystemManager::ShowLeaderboard();
    fake->AnswerSignIn(false);
    EXPECT_EQ(store.GetInt(KEY, -1), 0);
    EXPECT_TRUE(fake->screens.empty());
}

TEST_F(SocialSystemManagerTest, ScoreReports) {
    // Replaces the signed-out fake from SetUp with a signed-in one, so reports go out directly
    // without waiting for a sign-in.
    StartRun(true);
    SocialSystemManager::SendScoreToLeaderboard(0);
    EXPECT_TRUE(fake->reports.empty()) << "0 is the last confirmed score at the start of a run";

    SocialSystemManager::SendScoreToLeaderboard(500);
    ASSERT_EQ(fake->reports.size(), 1u);
    EXPECT_EQ(fake->reports[0].first, 500);
    fake->AnswerReport(false);
    // The remembered score moves only when a report is confirmed. After the failure it is still 0,
    // so the same 500 counts as new and is sent again; once confirmed, 500 is held back and 650
    // goes out.
    EXPECT_EQ(SocialSystemManager::lastReportedScore(), 0);

    SocialSystemManager::SendScoreToLeaderboard(500);
    ASSERT_EQ(fake->reports.size(), 1u) << "a failed report goes again";
    fake->AnswerReport(true);
    EXPECT_EQ(SocialSystemManager::lastReportedScore(), 500);

    SocialSystemManager::SendScoreToLeaderboard(500);
    EXPECT_TRUE(fake->reports.empty()) << "an unchanged score is reported once";
    SocialSystemManager::SendScoreToLeaderboard(650);
    EXPECT_EQ(fake->reports.size(), 1u);
}

// The menu asks to report before the start's sign-in has answered: the newest score asked for
// goes out once a sign-in succeeds, the automatic one or the leaderboard button's.
TEST_F(SocialSystemManagerTest, AScoreAskedForBeforeTheSignInGoesOutWhenItSucceeds) {
    SocialSystemManager::Authenticate();
    SocialSystemManager::SendScoreToLeaderboard(300);
    SocialSystemManager::SendScoreToLeaderboard(420);
    EXPECT_TRUE(fake->reports.empty());
    fake->AnswerSignIn(true);
    // One score is held while the sign-in is pending, and a later one takes its place: 300 gives
    // way to 420, and a single report leaves.
    ASSERT_EQ(fake->reports.size(), 1u);
    EXPECT_EQ(fake->reports[0].first, 420);
    fake->AnswerReport(true);
    EXPECT_EQ(SocialSystemManager::lastReportedScore(), 420);

    // In the second run the refusal sends nothing, yet 700 is kept. The button's successful
    // sign-in then does two jobs: it sends the held score and opens the screen.
    StartRun();
    SocialSystemManager::Authenticate();
    SocialSystemManager::SendScoreToLeaderboard(700);
    fake->AnswerSignIn(false);
    EXPECT_TRUE(fake->reports.empty()) << "a refused sign-in reports nothing";
    SocialSystemManager::ShowLeaderboard();
    fake->AnswerSignIn(true);
    ASSERT_EQ(fake->reports.size(), 1u);
    EXPECT_EQ(fake->reports[0].first, 700);
    EXPECT_EQ(fake->screens.size(), 1u);
}

TEST_F(SocialSystemManagerTest, NothingIsReportedWithoutSignInOrBeforeInitialize) {
    SocialSystemManager::SendScoreToLeaderboard(500);
    EXPECT_TRUE(fake->reports.empty());

    // From here on there is no platform behind the manager, and fake belongs to the run that was
    // just ended. The three calls must return without bringing the manager up, so isInit is what
    // gets checked.
    SocialSystemManager::ResetForTests();
    SocialSystemManager::Authenticate();
    SocialSystemManager::SendScoreToLeaderboard(500);
    SocialSystemManager::ShowLeaderboard();
    EXPECT_FALSE(SocialSystemManager::isInit());
}

// The real stand-in: answers come from its thread after the latency and reach the manager through
// the frame's dispatch.
class SocialSystemStandInTest : public ::testing::Test {
protected:
    // Platform, settings and manager keep their state outside the fixture, so they are reset here
    // to give each test a fresh start.
    void SetUp() override {
        Preferences::Use(&store);
        Device::SetScreenSize(1920, 1080);
        GameServicesPlatform::ResetForTests();
        GameServicesSettings::Reset();
        SocialSystemManager::ResetForTests();
        harness.runtime().AddSystem<UISystem>();
    }
    void TearDown() override {
        // The manager is reset ahead of the platform it talks to.
        SocialSystemManager::ResetForTests();
        GameServicesPlatform::ResetForTests();
        GameServicesSettings::Reset();
        Preferences::Use(nullptr);
        Device::Reset();
    }
    // Lets the stand-in answer what fell due, then runs a frame, which hands the answers over.
    void Answer() {
        // The latency is read at the time of the call, so a test that changes it can still use
        // this helper. One call covers one round trip; a request sent during the frame that
        // follows needs another call.
        test::AdKitTestEnvironment::Advance(GameServicesSettings::current().latencySeconds);
        harness.Step();
    }
    // Kept out of SetUp so that a test can change the latency, the answer or the offline flag
    // before the sign-in is requested.
    void Start() {
        SocialSystemManager::Initialize();
        SocialSystemManager::Authenticate();
    }

    // Declared before the harness and therefore destroyed after it.
    test::AdKitTestEnvironment kits;
    MemoryPreferenceStore store;
    Harness harness;
};

TEST_F(SocialSystemStandInTest, SignInScoreAndLeaderboardScreenOverTheStandInsThread) {
    Start();
    harness.Step();
    EXPECT_FALSE(GameServicesPlatform::isAuthenticated()) << "no answer before the latency";
    Answer();
    ASSERT_TRUE(GameServicesPlatform::isAuthenticated());

    SocialSystemManager::SendScoreToLeaderboard(1234);
    harness.Step();
    EXPECT_EQ(SocialSystemManager::lastReportedScore(), 0);
    Answer();
    EXPECT_EQ(SocialSystemManager::lastReportedScore(), 1234);

    SocialSystemManager::ShowLeaderboard();
    LeaderboardOverlay* screen = LeaderboardOverlay::current();
    ASSERT_NE(screen, nullptr);
    // The overlay opens at once, but its rows are a request of their own and take another latency
    // to arrive.
    EXPECT_FALSE(screen->loaded());
    Answer();
    ASSERT_TRUE(screen->loaded());
    const auto& rows = screen->rows();
    // The roster plus one row for the local player.
    ASSERT_EQ(rows.size(), GameServicesPlatform::roster().size() + 1);
    // Highest score first, with equal neighbours allowed. Starting at 1 keeps i - 1 inside the
    // list.
    for (std::size_t i = 1; i < rows.size(); ++i) EXPECT_GE(rows[i - 1].score, rows[i].score) << i;
    // Must be checked before the casts below, as a negative row would turn into a huge index.
    ASSERT_GE(screen->localRow(), 0);
    EXPECT_EQ(rows[static_cast<std::size_t>(screen->localRow())].score, 1234);
    EXPECT_EQ(rows[static_cast<std::size_t>(screen->localRow())].player, GameServicesPlatform::LOCAL_PLAYER_NAME);

    UITestInput::Click(harness.runtime(), "LeaderboardOverlay/Card/CloseButton");
    harness.Step(2);
    EXPECT_EQ(LeaderboardOverlay::current(), nullptr);
    EXPECT_EQ(harness.Find("LeaderboardOverlay"), nullptr);
}

TEST_F(SocialSystemStandInTest, AScoreAskedForWhileTheSignInIsUnderWayIsReportedWhenItAnswers) {
    // Set before Start, since the sign-in is requested there. The first Answer passes 2 seconds
    // and its frame completes the sign-in, which sends the held 2500; the second passes 2 more and
    // confirms it, 4 seconds in all.
    GameServicesSettings::current().latencySeconds = 2.0f;
    Start();
    SocialSystemManager::SendScoreToLeaderboard(2500);
    harness.Step();
    EXPECT_FALSE(GameServicesPlatform::isAuthenticated());
    Answer();
    ASSERT_TRUE(GameServicesPlatform::isAuthenticated());
    EXPECT_EQ(SocialSystemManager::lastReportedScore(), 0) << "the report is on its way";
    Answer();
    EXPECT_EQ(SocialSystemManager::lastReportedScore(), 2500);
}

TEST_F(SocialSystemStandInTest, RefusedOrOfflineSignInSwitchesAutomaticSignInOff) {
    struct Case {
        const char* name;
        bool accept;
        // The offline case accepts sign-ins, so being offline is the only reason left for it to
        // fail.
        bool offline;
    } cases[] = {{"refused", false, false}, {"offline", true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the 0 written by the first case would suppress the second case's sign-in
        // and still satisfy the check on the key.
        store.Clear();
        GameServicesPlatform::ResetForTests();
        SocialSystemManager::ResetForTests();
        GameServicesSettings::current().acceptSignIn = c.accept;
        GameServicesSettings::current().offline = c.offline;
        Start();
        Answer();
        EXPECT_FALSE(GameServicesPlatform::isAuthenticated());
        EXPECT_EQ(store.GetInt(KEY, -1), 0);
    }
}

TEST_F(SocialSystemStandInTest, AReportThatFailsOfflineIsSentAgainOnceBackOnline) {
    Start();
    Answer();
    GameServicesSettings::current().offline = true;
    SocialSystemManager::SendScoreToLeaderboard(800);
    Answer();
    EXPECT_EQ(SocialSystemManager::lastReportedScore(), 0);
    GameServicesSettings::current().offline = false;
    // The second send is the test's own request. It gets through because the failed report left
    // the confirmed score at 0.
    SocialSystemManager::SendScoreToLeaderboard(800);
    Answer();
    EXPECT_EQ(SocialSystemManager::lastReportedScore(), 800);
}

}  // namespace
