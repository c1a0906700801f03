// A monkey on the shipped game: random presses and releases over every button on screen, for a
// few game-minutes per seed, checking after every burst that hearts, score, coins and the level
// progress stay in their ranges and that the store holds what the game shows. A few seeds run in
// the suite; `make soak` runs many (SALTO_MONKEY_SEEDS, SALTO_MONKEY_MINUTES).
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Harness.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/platform/Device.h"
#include "engine/platform/EngineSetup.h"
#include "engine/platform/MemoryPreferenceStore.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/UITestInput.h"
#include "game/core/Configuration.h"
#include "game/data/GameDatabase.h"
#include "game/data/SettingsManager.h"
#include "game/data/StoredValue.h"
#include "game/level/GameLevelCoordinator.h"
#include "game/level/LevelBoot.h"
#include "game/ui/TouchListener.h"

namespace salto {
namespace {

// Plays a real level with random input and, after each burst, compares the level coordinator,
// GameDatabase and the preference store with their allowed ranges and with each other. A Monkey
// keeps the set of buttons it is holding, so presses from different rounds overlap. Its choices
// and the game's own random numbers are both seeded per run, which is what makes a failing seed
// repeatable. Each seed gets a new store and harness, while the static game state is reset around
// it.
constexpr int MAX_HEARTS = 3;

// Unset and empty both give the fallback. Other text goes through atoi, so "5x" reads as 5 and a
// word reads as 0, not as the fallback.
int EnvInt(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v != nullptr && *v != '\0' ? std::atoi(v) : fallback;
}

// The paths of the buttons a finger could touch now.
std::vector<std::string> ButtonsOnScreen(Runtime& rt) {
    std::vector<TouchListener*> listeners;
    rt.FindComponents<TouchListener>(listeners, false);
    std::vector<std::string> paths;
    // The monkey picks by position in this list, so a change in its order or filter changes what a
    // given seed does.
    for (TouchListener* l : listeners)
        if (l->isActiveAndEnabled()) paths.push_back(l->gameObject()->path());
    return paths;
}

class Monkey {
public:
    Monkey(Harness& h, GameLevelCoordinator& level, MemoryPreferenceStore& store, unsigned seed)
        : _h(h), _level(level), _store(store), _random(seed) {}

    void Play(double gameSeconds) {
        // Measured in game time, so the length of a run does not depend on the speed of the
        // machine.
        const double end = Time::time() + gameSeconds;
        // The assertions in CheckInvariants return from that function alone; this test is what
        // stops play at the first broken rule.
        while (Time::time() < end && !::testing::Test::HasFatalFailure()) {
            Act();
            _h.Step(std::uniform_int_distribution<int>(1, 40)(_random));
            CheckInvariants();
        }
        // Walks a copy, because Release erases from the set and would invalidate the iterator.
        // Letting go can trigger actions too, hence the last steps and check.
        for (const std::string& path : std::set<std::string>(_held)) Release(path);
        _h.Step(2);
        CheckInvariants();
    }

    int presses() const { return _presses; }

private:
    void Act() {
        const std::vector<std::string> buttons = ButtonsOnScreen(_h.runtime());
        // Releases when something is held and either no button is on screen or a 45% draw says so.
        // The other 55% go to a press, so several buttons tend to be down at once.
        const bool release = !_held.empty() && (buttons.empty() || std::bernoulli_distribution(0.45)(_random));
        if (release) {
            auto it = _held.begin();
            std::advance(it, std::uniform_int_distribution<std::size_t>(0, _held.size() - 1)(_random));
            Release(*it);
        } else if (!buttons.empty()) {
            const std::string& path = buttons[std::uniform_int_distribution<std::size_t>(0, buttons.size() - 1)(_random)];
            // One finger per button: picking a held one uses up the turn without counting as a
            // press.
            if (_held.count(path)) return;
            try {
                // Press comes first because it may throw; the button is then neither recorded as
                // held nor counted.
                UITestInput::Press(_h.runtime(), path);
                _held.insert(path);
                ++_presses;
            } catch (const std::runtime_error&) {
                // Under no canvas or off screen this frame: a finger could not touch it either.
            }
        }
    }

    // By value: the path may be the very element of `_held` that is erased.
    void Release(std::string path) {
        // Erased before the release is sent, so a button that vanished while held is still
        // forgotten when the call throws, and is not tried again.
        _held.erase(path);
        try {
            UITestInput::Release(_h.runtime(), path);
        } catch (const std::runtime_error&) {
        }
    }

    void CheckInvariants() {
        const int levels = static_cast<int>(GameDatabase::gameLevels().size());
        ASSERT_GE(_level.lifeCount(), 0);
        ASSERT_LE(_level.lifeCount(), MAX_HEARTS);
        ASSERT_GE(_level.score(), 0);
        ASSERT_GE(_level.currentGameLevelIndex(), 0);
        // Holds for the standard level list, which is the mode the test starts.
        ASSERT_LT(_level.currentGameLevelIndex(), levels);
        ASSERT_GE(GameDatabase::coinCount(), 0);
        ASSERT_LE(GameDatabase::coinCount(), Configuration::MAX_COIN_COUNT);
        ASSERT_GE(GameDatabase::LevelCompletedCount(), 1);
        ASSERT_LE(GameDatabase::LevelCompletedCount(), levels);
        const SkillsDataset& skills = GameDatabase::skills();
        ASSERT_LE(skills.flipSpeed, skills.maxFlipSpeed);
        ASSERT_LE(skills.jumpPower, skills.maxJumpPower);
        ASSERT_LE(skills.maxFlipSpeed, Configuration::MAX_SKILL_POINTS);
        ASSERT_LE(skills.maxJumpPower, Configuration::MAX_SKILL_POINTS);
        // What the game shows is what it stored, and no batch is left open between frames.
        ASSERT_EQ(_store.GetInt("CoinCount", 0), GameDatabase::coinCount());
        // The fallbacks equal a new game's values, 1 here and 0 for coins and best scores, so a
        // key not yet written still agrees with the game.
        ASSERT_EQ(_store.GetInt("LevelCompletedCount", 1), GameDatabase::LevelCompletedCount());
        ASSERT_EQ(_store.batchDepth(), 0);
        // Keys are built from the zero-based index, so the first level's is GameLevels0BestScore.
        for (int i = 0; i < levels; ++i)
            ASSERT_EQ(_store.GetInt("GameLevels" + std::to_string(i) + "BestScore", 0),
                      GameDatabase::gameLevels()[static_cast<std::size_t>(i)].bestScore);
    }

    Harness& _h;
    GameLevelCoordinator& _level;
    MemoryPreferenceStore& _store;
    std::mt19937 _random;
    // An ordered set, so the element at a random position is the same on each rerun of a seed.
    std::set<std::string> _held;
    int _presses = 0;
};

TEST(Monkey, RandomPressesOverEveryButtonKeepTheGameAndItsStoreSound) {
    const int seeds = EnvInt("SALTO_MONKEY_SEEDS", 3);
    const double minutes = EnvInt("SALTO_MONKEY_MINUTES", 2);
    const unsigned firstSeed = static_cast<unsigned>(EnvInt("SALTO_MONKEY_FIRST_SEED", 1));
    // With the defaults this runs seeds 1, 2 and 3 for two game-minutes each.
    for (unsigned seed = firstSeed; seed < firstSeed + static_cast<unsigned>(seeds); ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed) + " (rerun with SALTO_MONKEY_FIRST_SEED=" + std::to_string(seed) +
                     " SALTO_MONKEY_SEEDS=1)");
        MemoryPreferenceStore store;
        Preferences::Use(&store);
        // These classes keep static state, which would otherwise carry one seed's progress into
        // the next.
        GameDatabase::ResetForTests();
        SettingsManager::ResetForTests();
        StoredValue::ResetForTests();
        Device::SetScreenSize(1920, 1080);
        Random::Seed(seed);
        {
            // The inner block destroys the harness while its store is still installed and alive;
            // the teardown below relies on that order.
            Harness h;
            SetUpEngine(h.runtime(), {});
            ASSERT_EQ(BootGame(h.runtime(), h.assets()), "");
            LevelBootResult started = StartLevel(h.runtime(), 0, GameMode::Standard);
            ASSERT_EQ(started.error, "");
            Monkey monkey(h, *started.coordinator, store, seed);
            monkey.Play(minutes * 60.0);
            // Guards against a run that passes because it hardly touched anything.
            EXPECT_GT(monkey.presses(), 50) << "the monkey found too few buttons to press";
        }
        GameDatabase::ResetForTests();
        SettingsManager::ResetForTests();
        Preferences::Use(nullptr);
        Device::Reset();
        Time::SetTimeScale(1.0f);
        // Comes after the resets, so a failing seed ends the test without leaving its state to the
        // tests that follow.
        if (HasFatalFailure()) return;
    }
}

}  // namespace
}  // namespace salto
