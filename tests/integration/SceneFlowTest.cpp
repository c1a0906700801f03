// Start-up and scene flow through the real start scene, headless: logo, consent, services, the
// first screen, and the moves between menu, levels and tutorial with their fades and music.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Harness.h"
#include "engine/core/Time.h"
#include "engine/platform/Browser.h"
#include "engine/platform/Device.h"
#include "engine/platform/EngineSetup.h"
#include "engine/platform/MemoryPreferenceStore.h"
#include "engine/platform/Preferences.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/UITestInput.h"
#include "engine/animation/Animator.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/render/SkinnedMesh.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/audio/MusicSourceController.h"
#include "game/character/Character.h"
#include "game/core/Configuration.h"
#include "game/data/GameDatabase.h"
#include "game/data/GameLevelData.h"
#include "game/data/LocationData.h"
#include "game/data/SettingsManager.h"
#include "game/flow/Coordinator.h"
#include "game/flow/Initializer.h"
#include "game/flow/PrivacyConfirmationManager.h"
#include "game/level/GameLevelCoordinator.h"
#include "game/level/JumpRecorder.h"
#include "game/level/JumpSolver.h"
#include "game/level/LevelBoot.h"
#include "game/level/PagePlayer.h"
#include "game/services/AdsManager.h"
#include "game/ui/GameplayPage.h"
#include "game/ui/MenuPageManager.h"
#include "game/ui/UserInterfaceManager.h"
#include "game/world/GameLocation.h"
#include "game/world/LocationLoader.h"
#include "game/services/SocialSystemManager.h"
#include "integration/FlowBoot.h"

namespace salto {
namespace {

// Boots the real start-up, steps it frame by frame and checks what is shown, playing, stored and
// timed after each move between screens. A test first seeds the in-memory preferences, then boots,
// asks for a move by a click or a coordinator call, and steps until a predicate over the live
// objects holds. The game keeps much of its state in statics (database, settings, services, loaded
// location, time scale), so the fixture resets them on both sides of a test. The order is fixed:
// preferences before the boot, the boot before any helper that reads the runtime, and an idle
// screen before the next request.
constexpr const char* LOGO_PANEL = "GameLogoPanel";
constexpr const char* CONSENT_PANEL = "PrivacyAcceptPanel";
constexpr const char* ACCEPT_BUTTON = "PrivacyAcceptPanel/Card/AcceptButton";
constexpr const char* READ_POLICY_BUTTON = "PrivacyAcceptPanel/Card/ReadPolicyButton";
constexpr const char* MENU_BUTTON = "Game/GamePages/GameplayPage/General/MenuButton";
constexpr const char* BACK_BUTTON = "Game/Menu/NavigationBar/BackButton";
constexpr const char* FAILED_HOME_BUTTON = "Game/GamePages/ResultPageFailed/Card/HomeButton";
// A preference key, not an object path like the names above. Stored as 1 together with the consent
// key, it makes start-up end in the menu instead of the tutorial.
constexpr const char* TUTORIAL_COMPLETED_KEY = "IsTutorialCompleted";
// A fade of the cover takes 1 / fade speed seconds (content: 2 per second).
constexpr double FADE_SECONDS = 0.5;

// GoogleTest builds a new fixture for each test, so the store starts empty each time. The raw
// pointers own nothing and stay null until Boot() finds their objects; helpers such as Idle() and
// MenuShown() dereference them unchecked and need a booted game.
class SceneFlow : public ::testing::Test {
protected:
    // Boots nothing, so that a test can still write preferences that the start-up is to find.
    // Screen size, store and launcher are in place before any game object exists.
    void SetUp() override {
        Device::SetScreenSize(1920, 1080);
        Preferences::Use(&store);
        ResetRunState();
        // Records the command instead of running it, and returns true so the caller sees a
        // successful launch. The lambda holds this, so TearDown() must replace it before the
        // fixture goes.
        Browser::SetLauncher([this](const std::vector<std::string>& argv) {
            launched.push_back(argv);
            return true;
        });
    }
    // The harness goes first, while the store, the fake network and the launcher its objects were
    // started with are still in place.
    void TearDown() override {
        harness.reset();
        ResetRunState();
        // ResetRunState() has just registered test services again, with addresses of this
        // fixture's members, so the two service managers are reset once more before those members
        // go.
        AdsManager::ResetForTests();
        SocialSystemManager::ResetForTests();
        Browser::SetLauncher({});
        Preferences::Use(nullptr);
        Device::Reset();
        // The time scale is global and a level changes it to JUMP_TIME_SCALE. A test that ends
        // inside a level would otherwise hand that speed to the next one.
        Time::SetTimeScale(1.0f);
    }
    // The statics a new run of the game starts without, and an ad network the test controls.
    void ResetRunState() {
        // Also called in the middle of a test, after a solver run that played levels in this same
        // process. The preference store is left alone, so keys a test has written survive.
        GameDatabase::ResetForTests();
        SettingsManager::ResetForTests();
        AdsManager::ResetForTests();
        LocationLoader::ResetForTests();
        SocialSystemManager::ResetForTests();
        // Cleared before their addresses go to the test services, so that calls counted for an
        // earlier run can't pass for calls of this one.
        ads = nullptr;
        serviceActivations = 0;
        test::UseTestServices(&ads, &serviceActivations);
    }

    // Returns void because the ASSERT_ macros leave the function by a plain return. The components
    // are looked up once; the tests go on using the same pointers across menu and level changes.
    void Boot() {
        harness = std::make_unique<Harness>();
        SetUpEngine(harness->runtime(), {});
        ASSERT_EQ(BootStartUp(harness->runtime(), harness->assets()), "");
        Runtime& rt = harness->runtime();
        ui = rt.FindComponent<UserInterfaceManager>();
        coordinator = rt.FindComponent<Coordinator>();
        initializer = rt.FindComponent<Initializer>();
        level = rt.FindComponent<GameLevelCoordinator>();
        recorder = rt.FindComponent<JumpRecorder>();
        music = rt.FindComponent<MusicSourceController>();
        ASSERT_TRUE(ui && coordinator && initializer && level && recorder && music);
    }
    // A later start: consent given and tutorial seen before; returns once the menu is up and idle.
    void BootToMenu() {
        // Both keys must be in the store before Boot(), as start-up picks its path by them:
        // without the first it stops at the consent panel and waits for a click.
        store.SetInt(PrivacyConfirmationManager::PRIVACY_POLICY_ACCEPTED_KEY, 1);
        store.SetInt(TUTORIAL_COMPLETED_KEY, 1);
        Boot();
        ASSERT_TRUE(StepUntil([&] { return MenuShown() && Idle(); }, 60 * 10));
    }
    // From an idle screen to a shown, idle level.
    void LoadLevelAndWait(int levelIndex, GameMode mode) {
        // The screen must be idle at the call: a request made during a fade is dropped, and the
        // wait would then end on whichever level was asked for first.
        coordinator->LoadLevel(levelIndex, mode);
        ASSERT_TRUE(StepUntil([&] { return GameShown() && Idle(); }, 60 * 5));
    }

    // Gives false when the frames run out, so a flow that hangs fails its ASSERT_TRUE instead of
    // looping forever. The limits are generous ceilings, not expected durations; tests that care
    // about timing compare Time::time() values.
    bool StepUntil(const std::function<bool()>& pred, int maxFrames) { return harness->StepUntil(pred, maxFrames); }
    // True only if the object and all its parents are active; a fade cover on top makes no
    // difference. A missing object counts as not shown, so a test that needs it gone has to check
    // Find() for null.
    bool Shown(const std::string& path) const {
        Object* o = harness->Find(path);
        return o && o->activeInHierarchy();
    }
    // Needs both halves: the new screen is already active under the cover while the fade-in still
    // runs, and a request may be pending before its screen appears.
    bool Idle() const { return coordinator->loadTarget() == GameLoadTarget::None && !ui->isFading(); }
    bool MenuShown() const { return ui->menuPageManager()->gameObject()->activeInHierarchy(); }
    // Inputs that end each jump of classic level 1 in a fall (found in a solver run of its own).
    static std::vector<JumpInput> FallsOfTheFirstLevel() {
        std::vector<JumpInput> falls;
        // Keeps one entry per jump, so the index in the result is the jump's index. A jump that
        // yields no fall gets a default input as a placeholder. Attempts that never finish are not
        // accepted as falls.
        for (const auto& found : JumpSolver::SolveLevel(GameMode::Standard, 0, [](const JumpOutcome& o) {
                 return o.finished && !o.landed;
             }))
            falls.push_back(found.value_or(JumpInput{}));
        return falls;
    }
    bool GameShown() const { return ui->gamePageManager()->activeInHierarchy(); }
    // Loaded and shown are separate states: behind the menu the current location stays loaded with
    // its object inactive, so the pointer alone proves nothing.
    bool LocationShown() const {
        GameLocation* location = LocationLoader::CurrentLocation();
        return location && location->gameObject()->activeInHierarchy();
    }
    bool ReplayOffered() const {
        auto* page = harness->runtime().FindComponent<GameplayPage>();
        return page->jumpReplayButton()->gameObject()->activeInHierarchy();
    }
    // The raw pointer serves as the clip's identity: tests compare it with the clip held by the
    // location or menu data, not by name or content.
    const AudioClip* MusicClip() const { return music->targetAudioSource()->clip().get(); }
    // The level's location number is used directly as an index from 0 into the locations. The mode
    // matters because the two lists are separate: level 0 of one may lie elsewhere than level 0 of
    // the other.
    const LocationData& LocationOfLevel(int levelIndex, GameMode mode) const {
        const auto& levels = mode == GameMode::Freedom ? GameDatabase::gameLevelsFreedom() : GameDatabase::gameLevels();
        const int n = levels[static_cast<std::size_t>(levelIndex)].data->locationNumber();
        return *GameDatabase::locations()[static_cast<std::size_t>(n)];
    }
    // Meant for polling inside StepUntil(): the EXPECT_EQ then runs on every frame, so even one
    // frame with only one of the two services started is reported. The ads pointer is tested first
    // because it is null until the fake network exists.
    bool ServicesStarted() const {
        const bool adsStarted = ads && ads->initializeCalls > 0;
        // Both start in the same call, or neither.
        EXPECT_EQ(adsStarted, serviceActivations > 0);
        return adsStarted && SocialSystemManager::isInit();
    }

    MemoryPreferenceStore store;
    std::unique_ptr<Harness> harness;
    UserInterfaceManager* ui = nullptr;
    Coordinator* coordinator = nullptr;
    Initializer* initializer = nullptr;
    GameLevelCoordinator* level = nullptr;
    JumpRecorder* recorder = nullptr;
    MusicSourceController* music = nullptr;
    test::FakeAds* ads = nullptr;
    int serviceActivations = 0;
    // One entry per launch, each the whole argument list, so tests can check both how often the
    // browser was opened and with what.
    std::vector<std::vector<std::string>> launched;
};

// Follows one unbroken first start with an empty store. Each stage is awaited before the next is
// checked, and each "not yet" check stands before the wait for the same thing, which pins the
// order as well as the outcome.
TEST_F(SceneFlow, FirstStartAsksConsentBetweenTwoLogosAndPlaysTheTutorialMarkedSeen) {
    Boot();
    harness->Step();
    // Covered, then the logo fades in; nothing asks for consent yet.
    EXPECT_TRUE(Shown(LOGO_PANEL));
    EXPECT_FALSE(Shown(CONSENT_PANEL));
    EXPECT_TRUE(ui->fadeCanvas()->activeInHierarchy());

    // Logo: fade in, 2 s, fade out; then the consent panel fades in and waits.
    const double logoStart = Time::time();
    ASSERT_TRUE(StepUntil([&] { return Shown(CONSENT_PANEL); }, 60 * 10));
    // With the 2 s delay the sum is 0.5 + 2 + 0.5 = 3 s from the first frame to the panel. The
    // tolerance of 0.1 s covers the whole frames in which the steps advance.
    EXPECT_NEAR(Time::time() - logoStart, FADE_SECONDS + PrivacyConfirmationManager::LOGO_DELAY_SECONDS + FADE_SECONDS, 0.1);
    EXPECT_FALSE(Shown(LOGO_PANEL));
    // The panel becomes active while the cover still hides it. The click below waits for the cover
    // to go, as a player would.
    ASSERT_TRUE(StepUntil([&] { return !ui->fadeCanvas()->activeInHierarchy(); }, 60 * 2));

    // Reading the policy opens it in the browser and accepts nothing; the panel waits on.
    UITestInput::Click(harness->runtime(), READ_POLICY_BUTTON);
    harness->Step(2);
    // An assertion that stops the test, since the next line reads the first element.
    ASSERT_EQ(launched.size(), 1u);
    EXPECT_EQ(launched[0], (std::vector<std::string>{Browser::OPENER, Configuration::PRIVACY_POLICY_URL}));
    // Ten seconds outlast the timed logo stages, so a consent panel that moved on by itself would
    // be caught here.
    harness->Advance(10.0);
    EXPECT_TRUE(Shown(CONSENT_PANEL));
    EXPECT_FALSE(store.HasKey(PrivacyConfirmationManager::PRIVACY_POLICY_ACCEPTED_KEY));
    EXPECT_FALSE(ServicesStarted()) << "no service may start before the consent";

    UITestInput::Click(harness->runtime(), ACCEPT_BUTTON);
    harness->Step(2);
    EXPECT_EQ(store.GetInt(PrivacyConfirmationManager::PRIVACY_POLICY_ACCEPTED_KEY, 0), 1);

    // The logo again, for 3 s; the services start 0.5 s after it is fully visible.
    ASSERT_TRUE(StepUntil([&] { return Shown(LOGO_PANEL); }, 60 * 2));
    // Consent is already stored at this point, yet the services must still wait: their delay
    // counts from the visible logo, not from the click.
    EXPECT_FALSE(ServicesStarted());
    ASSERT_TRUE(StepUntil([&] { return !ui->fadeCanvas()->activeInHierarchy(); }, 60 * 2));
    // The cover's last frame is the zero point for the services' delay. Starting the clock when
    // the logo panel became active would add the fade-in of 0.5 s.
    const double logoVisible = Time::time();
    ASSERT_TRUE(StepUntil([&] { return ServicesStarted(); }, 60 * 2));
    EXPECT_NEAR(Time::time() - logoVisible, Initializer::SERVICES_DELAY_SECONDS, 0.05);

    // The tutorial counts as seen before it plays.
    bool storedBeforeShown = false;
    // The predicate also observes. On every frame with the tutorial pending but not yet shown it
    // notes whether the key is stored, and the last such frame decides. A key written only with
    // the tutorial on screen leaves the flag false.
    ASSERT_TRUE(StepUntil([&] {
        if (coordinator->loadTarget() == GameLoadTarget::Tutorial && !GameShown())
            storedBeforeShown = store.GetInt(TUTORIAL_COMPLETED_KEY, 0) == 1;
        return GameShown();
    }, 60 * 10));
    EXPECT_TRUE(storedBeforeShown);
    EXPECT_EQ(level->currentGameMode(), GameMode::Tutorial);
    EXPECT_TRUE(LocationShown());
    // Looked up directly, because Shown() would be just as false for a panel that is merely
    // hidden.
    EXPECT_EQ(harness->Find(LOGO_PANEL), nullptr) << "the logo panel goes once start-up is over";
    EXPECT_EQ(harness->Find(CONSENT_PANEL), nullptr);
}

TEST_F(SceneFlow, LaterStartShowsOnlyTheThreeSecondLogoThenTheMenuOverItsLevelLocation) {
    store.SetInt(PrivacyConfirmationManager::PRIVACY_POLICY_ACCEPTED_KEY, 1);
    store.SetInt(TUTORIAL_COMPLETED_KEY, 1);
    // The value is the level's index from 0, as the scene check below with level 1 relies on.
    store.SetInt("LastGameLevelNumber", 1);
    Boot();
    bool consentEverShown = false;
    // -1 means not seen yet. Each time is taken once, on the first frame its condition holds,
    // because the predicate below runs again on every frame.
    double logoVisible = -1, servicesAt = -1, logoGone = -1;
    ASSERT_TRUE(StepUntil([&] {
        consentEverShown = consentEverShown || Shown(CONSENT_PANEL);
        if (logoVisible < 0 && Shown(LOGO_PANEL) && !ui->fadeCanvas()->activeInHierarchy()) logoVisible = Time::time();
        if (servicesAt < 0 && ServicesStarted()) servicesAt = Time::time();
        // Counts only after the logo has been visible, since the panel may also be inactive in
        // frames before it first appears.
        if (logoVisible >= 0 && logoGone < 0 && !Shown(LOGO_PANEL)) logoGone = Time::time();
        return MenuShown() && Idle();
    }, 60 * 10));
    EXPECT_FALSE(consentEverShown);
    ASSERT_GE(logoVisible, 0);
    EXPECT_NEAR(servicesAt - logoVisible, Initializer::SERVICES_DELAY_SECONDS, 0.05);
    // The panel stays active through its own fade-out: with the 3 s delay it goes 3 + 0.5 = 3.5 s
    // after it became fully visible.
    EXPECT_NEAR(logoGone - logoVisible, Initializer::LOGO_DELAY_SECONDS + FADE_SECONDS, 0.1);

    // The menu, with the last classic level's location loaded but hidden behind it.
    EXPECT_FALSE(GameShown());
    EXPECT_FALSE(LocationShown());
    EXPECT_EQ(LocationLoader::currentSceneIndex(), LocationOfLevel(1, GameMode::Standard).sceneIndex());
    EXPECT_EQ(MusicClip(), GameDatabase::menuSettingsData()->backgroundMusic().get());
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(Shown(BACK_BUTTON)) << "no level waits under a menu reached through a fade";
}

// The first request starts the fade and wins; both later ones, a level and the tutorial, arrive
// while it runs and are dropped rather than queued.
TEST_F(SceneFlow, TwoLevelRequestsDuringOneFadeLoadTheFirst) {
    BootToMenu();
    coordinator->LoadLevel(2, GameMode::Standard);
    // One frame puts the fade under way, so the next calls really arrive in the middle of it.
    harness->Step();
    coordinator->LoadLevel(1, GameMode::Standard);
    coordinator->LoadTutorialLevel();
    ASSERT_TRUE(StepUntil([&] { return GameShown() && Idle(); }, 60 * 5));
    EXPECT_EQ(level->currentGameLevelIndex(), 2);
    EXPECT_EQ(level->currentGameMode(), GameMode::Standard);
    // The stored last level shows that the dropped request for level 1 left no trace in the
    // progress either.
    EXPECT_EQ(GameDatabase::lastGameLevelStandardIndex(), 2);
}

TEST_F(SceneFlow, LevelInTheLoadedLocationShowsInTheFrameTheFadeOutCompletes) {
    BootToMenu();
    GameLocation* behindMenu = LocationLoader::CurrentLocation();
    ASSERT_NE(behindMenu, nullptr);
    // The test needs level 2 to share the location already loaded behind the menu. If the level
    // data changed that, a reload would be right and the checks below would mean nothing.
    ASSERT_EQ(LocationOfLevel(2, GameMode::Standard).sceneIndex(), LocationLoader::currentSceneIndex());
    bool shownWithTheFadeOut = false;
    int coveredFrames = 0;
    // Subscribed after the coordinator, so it sees what the coordinator did with the same event.
    ui->AllHided += [&] {
        // Counts the event so that the wait below ends with the first full cover. The flag is
        // taken inside the handler, as a check after the step could not tell this moment from
        // later in the frame.
        ++coveredFrames;
        shownWithTheFadeOut = GameShown() && LocationShown() && level->currentGameLevelIndex() == 2;
    };
    coordinator->LoadLevel(2, GameMode::Standard);
    ASSERT_TRUE(StepUntil([&] { return coveredFrames > 0; }, 60 * 2));
    EXPECT_TRUE(shownWithTheFadeOut);
    EXPECT_EQ(LocationLoader::CurrentLocation(), behindMenu) << "the scene was not loaded again";
    EXPECT_EQ(MusicClip(), LocationOfLevel(2, GameMode::Standard).backgroundMusic().get());
}

// The menu button in a level hides the level instead of unloading it, so music and location must
// survive the round trip while time scale and day time are applied anew on return.
TEST_F(SceneFlow, FastMenuKeepsTheLevelMusicAndResumeRestoresTimeScaleAndDayTime) {
    BootToMenu();
    // Fixes the starting day time, so that choosing night later is a real change.
    GameDatabase::ChangeCurrentDayTime(DayTime::Day);
    LoadLevelAndWait(0, GameMode::Standard);
    ASSERT_FLOAT_EQ(Time::timeScale(), Configuration::JUMP_TIME_SCALE);
    const AudioClip* levelMusic = MusicClip();
    ASSERT_EQ(levelMusic, LocationOfLevel(0, GameMode::Standard).backgroundMusic().get());

    // Press and release fall in separate frames, and the menu must be up right after the second.
    // No StepUntil() here: waiting would let a faded transition pass as well.
    UITestInput::Press(harness->runtime(), MENU_BUTTON);
    harness->Step();
    UITestInput::Release(harness->runtime(), MENU_BUTTON);
    harness->Step();
    EXPECT_TRUE(MenuShown());
    EXPECT_FALSE(GameShown());
    EXPECT_FALSE(LocationShown());
    EXPECT_FALSE(ui->fadeCanvas()->activeInHierarchy()) << "the fast menu has no fade";
    EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(MusicClip(), levelMusic);
    EXPECT_TRUE(music->targetAudioSource()->isPlaying());
    EXPECT_EQ(coordinator->loadTarget(), GameLoadTarget::None);
    ASSERT_TRUE(Shown(BACK_BUTTON)) << "the menu over a paused level offers the way back";

    // Night chosen in the menu shows when the level resumes.
    GameDatabase::ChangeCurrentDayTime(DayTime::Night);
    UITestInput::Click(harness->runtime(), BACK_BUTTON);
    harness->Step();
    EXPECT_TRUE(GameShown());
    EXPECT_TRUE(LocationShown());
    EXPECT_FLOAT_EQ(Time::timeScale(), Configuration::JUMP_TIME_SCALE);
    // The fog colour stands for the day time: it must be this location's night colour, though the
    // level was loaded by day.
    EXPECT_EQ(RenderSettings::fogColor(), LocationOfLevel(0, GameMode::Standard).fogColorNight());
    EXPECT_EQ(MusicClip(), levelMusic);
}

// Coins spent or earned in the menu over a paused level show in the level's coin line when it resumes.
TEST_F(SceneFlow, ResumeShowsTheCoinTotalTheMenuLeft) {
    BootToMenu();
    // The store holds no coins before this, so the line must read 68 once the level is up. The
    // coins are added before loading so that the page starts with them.
    GameDatabase::AddCoins(68);
    LoadLevelAndWait(0, GameMode::Standard);
    auto* page = harness->runtime().FindComponent<GameplayPage>();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->levelCoinCollectedText()->text(), "68");

    UITestInput::Press(harness->runtime(), MENU_BUTTON);
    harness->Step();
    UITestInput::Release(harness->runtime(), MENU_BUTTON);
    harness->Step();
    ASSERT_TRUE(Shown(BACK_BUTTON));
    GameDatabase::SubtractCoins(50);  // a trick bought
    UITestInput::Click(harness->runtime(), BACK_BUTTON);
    harness->Step();
    ASSERT_TRUE(GameShown());
    // 68 - 50 = 18. A line still showing 68 would mean that resuming only revealed the page
    // without refreshing it.
    EXPECT_EQ(page->levelCoinCollectedText()->text(), "18");
}

TEST_F(SceneFlow, FreedomLevelPlaysTheMusicOfItsOwnLocation) {
    BootToMenu();
    LoadLevelAndWait(0, GameMode::Freedom);
    EXPECT_EQ(level->currentGameMode(), GameMode::Freedom);
    EXPECT_EQ(coordinator->SelectedGameMode, GameMode::Freedom);
    EXPECT_EQ(MusicClip(), LocationOfLevel(0, GameMode::Freedom).backgroundMusic().get());
    // Rules out the case where the menu's clip simply played on and the two happened to be the
    // same.
    EXPECT_NE(MusicClip(), GameDatabase::menuSettingsData()->backgroundMusic().get());
    EXPECT_EQ(GameDatabase::lastGameLevelFreedomIndex(), 0);
}

// Two things must not leak out of a finished level: its recording, which would offer a replay of a
// jump never made in the new level, and the timing of the interstitial, which belongs to the
// return to the menu.
TEST_F(SceneFlow, AfterHomeTheNextLevelsFirstJumpOffersNoReplay) {
    // Solved before the boot, because the solver plays the level through the same statics.
    // ResetRunState() then clears them for the run under test.
    const std::vector<JumpInput> falls = FallsOfTheFirstLevel();
    ASSERT_FALSE(falls.empty());
    ResetRunState();
    BootToMenu();
    // An interstitial falls due while the player stays in the menu (the network has none loaded yet);
    // starting a level offers none.
    harness->Advance(Configuration::INTERSTITIAL_READY_TIMER + 1.0);
    auto* adsManager = harness->runtime().FindComponent<AdsManager>();
    ASSERT_TRUE(adsManager->isInterstitialReady());
    LoadLevelAndWait(0, GameMode::Standard);
    EXPECT_EQ(adsManager->targetAdsStateOnShow(), AdsStateOnShow::None);
    // The same losing input three times: the third fall brings up the failed page, as asserted
    // after the loop. Waiting for the load target to return to None lets the level finish its own
    // transition before the next attempt.
    for (int attempt = 0; attempt < 3; ++attempt) {
        harness->Step(3);
        PagePlayer(*harness, *level->character()).PlayJump(falls[0]);
        ASSERT_TRUE(StepUntil([&] { return level->loadTarget() == GameplayLoadTarget::None; }, 60 * 10));
    }
    ASSERT_TRUE(Shown("Game/GamePages/ResultPageFailed"));
    // A precondition: with nothing recorded here, the missing replay at the end would prove
    // nothing.
    ASSERT_TRUE(recorder->GetShowReadyStatus());
    ASSERT_EQ(adsManager->targetAdsStateOnShow(), AdsStateOnShow::None) << "the page's offer found no ad loaded";
    // Set only now, after the failed page has made its offer in vain, so the one ad shown below
    // must come from the return to the menu.
    ads->interstitialReady = true;

    UITestInput::Click(harness->runtime(), FAILED_HOME_BUTTON);
    ASSERT_TRUE(StepUntil([&] { return MenuShown() && Idle(); }, 60 * 5));
    EXPECT_EQ(MusicClip(), GameDatabase::menuSettingsData()->backgroundMusic().get());
    EXPECT_FALSE(LocationShown());
    // The return to the menu offers the interstitial: its break, then the ad.
    EXPECT_EQ(adsManager->targetAdsStateOnShow(), AdsStateOnShow::Interstitial);
    // Just past the break, so exactly one show is expected by now.
    harness->Advance(AdsManager::ADS_BREAK_SECONDS + 0.1);
    EXPECT_EQ(ads->interstitialShows, 1);
    // The fake network closes nothing by itself. The test reports the close so that the ad is over
    // before the next level loads.
    ads->Report(AdsResultType::Closed);
    harness->Step();

    LoadLevelAndWait(1, GameMode::Standard);
    harness->Step(3);
    // Checks both the recorder's state and the button, as either could be stale without the other.
    EXPECT_FALSE(recorder->GetShowReadyStatus());
    EXPECT_FALSE(ReplayOffered());
}

// The clothes page shows the real character: whether no level was played since the start or the
// last one ended in a fall, it stands dressed on its feet at the background level's first start,
// in the stored cloth, in the same pose, with the location shown around it while the page is open.
TEST_F(SceneFlow, TheClothesPageShowsTheCharacterStandingDressedAtAFreshStartAndAfterAFall) {
    const std::vector<JumpInput> falls = FallsOfTheFirstLevel();
    ASSERT_FALSE(falls.empty());
    ResetRunState();
    // Any index but 0 would do: a page that ignored the stored choice and dressed the character in
    // the first cloth would then fail the mesh check.
    constexpr int WORN_CLOTH = 2;
    store.SetInt("Cloth" + std::to_string(WORN_CLOTH) + "Unlocked", 1);
    store.SetInt("CurrentClothIndex", WORN_CLOTH);
    BootToMenu();

    constexpr int CLOTHES_PAGE = 3;
    Character* character = level->character();
    // The first start on the feet (a bar start is no pose to dress in).
    const JumpData* firstStart = nullptr;
    // Takes the first match and skips the rest. Level 0 is used because no last level is stored,
    // which makes it the one behind the menu.
    for (const JumpData& jump : GameDatabase::gameLevels()[0].data->jumps())
        if (!firstStart && jump.jumpType() != JumpType::HorizontalBar) firstStart = &jump;
    ASSERT_NE(firstStart, nullptr);
    auto* background = harness->Find("Game/Menu/Background");
    ASSERT_NE(background, nullptr);
    // The animated model's bone chain from the left foot up, relative to the turning model, with
    // the page open.
    const auto previewPose = [&](const char* when) {
        // The lambda returns a value, so it can use EXPECT_ checks only; an ASSERT_ would need a
        // void function. It opens the page, checks it, records the pose and closes the page again,
        // which lets it run twice in one test.
        std::vector<Vector3> pose;
        ui->menuPageManager()->OpenPage(CLOTHES_PAGE);
        harness->Step(2);
        EXPECT_TRUE(character->isInit()) << when;
        EXPECT_FALSE(character->ragdollObject()->activeInHierarchy()) << when;
        EXPECT_TRUE(character->mesh()->activeInHierarchy()) << when;
        EXPECT_TRUE(character->characterAnimator()->enabled()) << when;
        EXPECT_TRUE(character->characterAnimator()->IsInState("Stay")) << when;
        // On its feet at the start: soles at the start point, the head well above them.
        const Vector3 start = firstStart->characterStartPosition();
        // Height is held to 0.15 m, the horizontal distance only to 0.6 m, since feet stand apart
        // and not exactly on the start point.
        for (Transform* foot : {character->leftFoot(), character->rightFoot()}) {
            EXPECT_NEAR(foot->position().y, start.y, 0.15f) << when;
            EXPECT_LT(glm::length(Vector2(foot->position().x - start.x, foot->position().z - start.z)), 0.6f) << when;
        }
        // A pelvis 0.8 m above the foot means upright legs; a crouching, hanging or lying
        // character falls short of it.
        EXPECT_GT(character->GetMainPelvisTransform()->position().y - character->leftFoot()->position().y, 0.8f) << when;
        auto* body = character->mesh()->GetComponentInChildren<SkinnedMeshRenderer>(true);
        EXPECT_EQ(body->sharedMesh().get(),
                  AssetDatabase::Current().Load<SkinnedMesh>(GameDatabase::clothes()[WORN_CLOTH].data->mesh()).get())
            << when;
        EXPECT_TRUE(LocationShown()) << when;
        EXPECT_FALSE(background->activeInHierarchy()) << when;
        const Transform& model = character->mesh()->transform();
        // Stops below the model itself. Taking off the model's position and undoing its rotation
        // makes poses comparable however far it has turned: a bone 1 m along the model's z, with
        // the model turned 90 degrees about y, lies 1 m along world x and comes back as (0, 0, 1).
        for (const Transform* t = character->leftFoot(); t && t != &model; t = t->parent())
            pose.push_back(glm::inverse(model.rotation()) * (t->position() - model.position()));
        ui->menuPageManager()->OpenPage(0);
        EXPECT_FALSE(LocationShown()) << when << ": hidden behind the menu again";
        EXPECT_TRUE(background->activeInHierarchy()) << when;
        return pose;
    };
    const std::vector<Vector3> atStart = previewPose("at a fresh start");

    LoadLevelAndWait(0, GameMode::Standard);
    for (int attempt = 0; attempt < 3; ++attempt) {
        harness->Step(3);
        PagePlayer(*harness, *level->character()).PlayJump(falls[0]);
        ASSERT_TRUE(StepUntil([&] { return level->loadTarget() == GameplayLoadTarget::None; }, 60 * 10));
    }
    ASSERT_TRUE(Shown("Game/GamePages/ResultPageFailed"));
    // Confirms that the fall really left the character as a ragdoll, the state the second preview
    // has to undo.
    ASSERT_TRUE(character->ragdollObject()->activeInHierarchy());
    UITestInput::Click(harness->runtime(), FAILED_HOME_BUTTON);
    ASSERT_TRUE(StepUntil([&] { return MenuShown() && Idle(); }, 60 * 5));
    const std::vector<Vector3> afterFall = previewPose("after a fall");

    // Must hold before the loop, which indexes both lists by the first one's size.
    ASSERT_EQ(afterFall.size(), atStart.size());
    for (std::size_t i = 0; i < atStart.size(); ++i)
        EXPECT_LT(glm::length(afterFall[i] - atStart[i]), 0.02f) << "bone " << i << " of the foot's chain";
}

// Over a paused level waiting on the bar, the clothes page shows the character on its feet too, and
// the back button puts it back on the bar as it was.
TEST_F(SceneFlow, TheFastMenuStandsACharacterWaitingOnTheBarAndTheLevelGetsItBack) {
    BootToMenu();
    // -1 means not found; barJump also ends the outer search as soon as it is set.
    int levelIndex = -1;
    int barJump = -1;
    const auto& levels = GameDatabase::gameLevelsFreedom();
    for (std::size_t i = 0; i < levels.size() && barJump < 0; ++i) {
        const auto& jumps = levels[i].data->jumps();
        // The level must have a standing start as well, because the clothes page places the
        // character at a start on its feet. Levels without one are passed over by the inner loop's
        // condition.
        const bool standing = std::any_of(jumps.begin(), jumps.end(),
                                          [](const JumpData& j) { return j.jumpType() != JumpType::HorizontalBar; });
        for (std::size_t k = 0; k < jumps.size() && standing; ++k)
            if (jumps[k].jumpType() == JumpType::HorizontalBar) {
                levelIndex = static_cast<int>(i);
                barJump = static_cast<int>(k);
                break;
            }
    }
    ASSERT_GE(barJump, 0) << "a freedom level with a bar start and a standing one";
    LoadLevelAndWait(levelIndex, GameMode::Freedom);
    // One click moves one jump on, so a bar start at index 2 takes two clicks. The frame in
    // between lets each click take effect before the next.
    for (int k = 0; k < barJump; ++k) {
        UITestInput::Click(harness->runtime(), "Game/GamePages/GameplayPage/Freedom/NextJumpButton");
        harness->Step();
    }
    ASSERT_EQ(level->currentJumpIndex(), barJump);
    Character* character = level->character();
    harness->Step(2);
    // Makes sure the character is hanging before the menu opens; otherwise the later return to the
    // bar would show nothing.
    ASSERT_TRUE(character->characterAnimator()->IsInState("HorizontalBarStay"));
    const Vector3 onTheBar = character->transform()->position();

    UITestInput::Click(harness->runtime(), MENU_BUTTON);
    ASSERT_TRUE(StepUntil([&] { return MenuShown() && Idle(); }, 60 * 5));
    ui->menuPageManager()->OpenPage(3);
    harness->Step(2);
    EXPECT_TRUE(character->characterAnimator()->IsInState("Stay"));
    EXPECT_GT(character->GetMainPelvisTransform()->position().y - character->leftFoot()->position().y, 0.8f)
        << "upright, feet below";
    EXPECT_TRUE(LocationShown());

    UITestInput::Click(harness->runtime(), BACK_BUTTON);
    harness->Step(2);
    EXPECT_TRUE(GameShown());
    EXPECT_TRUE(character->characterAnimator()->IsInState("HorizontalBarStay"));
    // A tolerance of 0.1 mm: the character must return to the very position it had, not merely to
    // somewhere near the bar.
    EXPECT_LT(glm::length(character->transform()->position() - onTheBar), 1e-4f);
    EXPECT_EQ(level->currentJumpIndex(), barJump);
}

}  // namespace
}  // namespace salto
