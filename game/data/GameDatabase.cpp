#include "game/data/GameDatabase.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/platform/Preferences.h"
#include "game/core/Configuration.h"
#include "game/data/StoredValue.h"

namespace salto {

namespace {

// These strings are the identity of the saved values: after a rename the old value is no longer
// found and the player starts again from the default.
constexpr const char* COIN_COUNT_KEY = "CoinCount";
constexpr const char* LEVEL_COMPLETED_COUNT_KEY = "LevelCompletedCount";
// Holds a zero-based index in spite of its name, like the freedom key below it.
constexpr const char* LAST_GAME_LEVEL_NUMBER_KEY = "LastGameLevelNumber";
constexpr const char* LAST_GAME_LEVEL_FREEDOM_INDEX_KEY = "LastGameLevelFreedomIndex";
constexpr const char* CURRENT_CLOTH_INDEX_KEY = "CurrentClothIndex";
constexpr const char* CURRENT_SKIN_COLOR_INDEX_KEY = "CurrentSkinColorIndex";
constexpr const char* CURRENT_HAIR_COLOR_INDEX_KEY = "CurrentHairColorIndex";
constexpr const char* CURRENT_DAY_TIME_KEY = "CurrentDayTime";
constexpr const char* FLIP_SPEED_KEY = "FlipSpeed";
constexpr const char* MAX_FLIP_SPEED_KEY = "MaxFlipSpeed";
constexpr const char* JUMP_POWER_KEY = "JumpPower";
constexpr const char* MAX_JUMP_POWER_KEY = "MaxJumpPower";
constexpr const char* IS_TUTORIAL_COMPLETED_KEY = "IsTutorialCompleted";
constexpr const char* CURRENT_LANGUAGE_INDEX_KEY = "CurrentLanguageIndex";

// Indexed keys: prefix, the index in plain decimal digits, suffix.
std::string IndexedKey(const char* prefix, int index, const char* suffix) {
    // Index 3 with the best-score parts gives "GameLevels3BestScore". The index is the position in
    // the content list, so reordering that list hands saved scores and unlocks to other entries.
    return prefix + std::to_string(index) + suffix;
}
std::string BestScoreKey(int i) { return IndexedKey("GameLevels", i, "BestScore"); }
std::string TrickKey(int i) { return IndexedKey("Trick", i, "Unlocked"); }
std::string ClothKey(int i) { return IndexedKey("Cloth", i, "Unlocked"); }

// Everything the database holds, in one place so tests can start over.
struct State {
    // Empty until BindData runs; the getters for locations, menu settings and tutorial test it
    // before use.
    AssetRef<GameDatabaseData> asset;
    GameSettingsDataset gameSettings;
    std::vector<GameLevelDataset> gameLevels;
    std::vector<GameLevelDataset> gameLevelsFreedom;
    std::vector<TrickDataset> tricks;
    std::vector<ClothDataset> clothes;
    SkillsDataset skills;
    int coinCount = 0;
    int currentClothIndex = 0;
    int currentSkinColorIndex = 0;
    int currentHairColorIndex = 0;
    int lastGameLevelStandardIndex = 0;
    int lastGameLevelFreedomIndex = 0;
    // Starts at 1 so that classic level 0 counts as playable (0 < 1) even before anything has been
    // saved.
    int levelCompletedCount = 1;
    int currentLanguageIndex = 0;
    bool isInit = false;
};

// The local static is built on first use, so a call during another file's static initialisation
// still finds a complete State. Access after that takes no lock, so callers must keep to one
// thread.
State& S() {
    static State state;
    return state;
}

// The getters return references, so before Init they need something that outlives the call. This
// shared empty list serves for that; the two functions below do the same for single assets.
const std::vector<AssetRef<LocationData>>& NoLocations() {
    static const std::vector<AssetRef<LocationData>> none;
    return none;
}
const AssetRef<MenuSettingsData>& NoMenuSettings() {
    static const AssetRef<MenuSettingsData> none;
    return none;
}
const AssetRef<TutorialLevelData>& NoTutorial() {
    static const AssetRef<TutorialLevelData> none;
    return none;
}

// Record i receives content element i and otherwise keeps its defaults, such as a locked cloth.
// List position is thus the one index shared by content, records and indexed storage keys.
template <class Dataset, class Data>
std::vector<Dataset> Pair(const std::vector<AssetRef<Data>>& content) {
    std::vector<Dataset> records(content.size());
    for (std::size_t i = 0; i < content.size(); ++i) records[i].data = content[i];
    return records;
}

}  // namespace

void GameDatabase::Init(AssetRef<GameDatabaseData> gameDatabaseData) {
    // A second Init is ignored even if it brings other content; only ResetForTests opens the way
    // again.
    if (S().isInit || !gameDatabaseData) return;
    BindData(gameDatabaseData);
    GetSavedData();
    // Set last, so an exception while binding or reading leaves the database uninitialised and
    // Init can be called again.
    S().isInit = true;
}

bool GameDatabase::isInit() { return S().isInit; }

void GameDatabase::BindData(const AssetRef<GameDatabaseData>& data) {
    State& s = S();
    // Settings and skills have no content behind them, so they go back to defaults here, while the
    // four lists are replaced as a whole below.
    s.gameSettings = GameSettingsDataset{};
    s.skills = SkillsDataset{};
    s.asset = data;
    s.gameLevels = Pair<GameLevelDataset>(data->gameLevelsData());
    s.gameLevelsFreedom = Pair<GameLevelDataset>(data->gameLevelsFreedomData());
    s.tricks = Pair<TrickDataset>(data->tricksData());
    s.clothes = Pair<ClothDataset>(data->clothData());
}

void GameDatabase::GetSavedData() {
    State& s = S();
    // Values that index the content are checked against it (StoredValue), so no stored number can
    // open a level that does not exist or dress the character in a cloth that is gone.
    const std::size_t classicCount = s.gameLevels.size();
    // Taken without a range check, so the balance may start above MAX_COIN_COUNT; AddCoins allows
    // for that.
    s.coinCount = Preferences::GetInt(COIN_COUNT_KEY, 0);
    // With 20 classic levels the accepted range is 1 to 20. The inner max keeps the upper bound at
    // 1 when the list is empty, where the range would otherwise be 1 to 0.
    s.levelCompletedCount =
        StoredValue::InRange(LEVEL_COMPLETED_COUNT_KEY, 1, 1, std::max(1, static_cast<int>(classicCount)));
    s.lastGameLevelStandardIndex = StoredValue::Index(LAST_GAME_LEVEL_NUMBER_KEY, 0, classicCount);
    s.lastGameLevelFreedomIndex = StoredValue::Index(LAST_GAME_LEVEL_FREEDOM_INDEX_KEY, 0, s.gameLevelsFreedom.size());
    s.currentClothIndex = StoredValue::Index(CURRENT_CLOTH_INDEX_KEY, 0, s.clothes.size());
    // The skin and hair lists belong to the character: CheckStyleSelection checks these two.
    s.currentSkinColorIndex = Preferences::GetInt(CURRENT_SKIN_COLOR_INDEX_KEY, 0);
    s.currentHairColorIndex = Preferences::GetInt(CURRENT_HAIR_COLOR_INDEX_KEY, 0);
    // Any stored number except 0 means night, whereas the unlock and tutorial flags below count as
    // set only when exactly 1.
    s.gameSettings.selectedDayTime = Preferences::GetInt(CURRENT_DAY_TIME_KEY, 0) != 0 ? DayTime::Night : DayTime::Day;

    for (std::size_t i = 0; i < s.gameLevels.size(); ++i)
        s.gameLevels[i].bestScore = Preferences::GetInt(BestScoreKey(static_cast<int>(i)), 0);

    // Element 0 of each list is every player's: its key is never read.
    if (!s.tricks.empty()) s.tricks[0].unlocked = true;
    for (std::size_t i = 1; i < s.tricks.size(); ++i)
        s.tricks[i].unlocked = Preferences::GetInt(TrickKey(static_cast<int>(i)), 0) == 1;
    if (!s.clothes.empty()) s.clothes[0].unlocked = true;
    for (std::size_t i = 1; i < s.clothes.size(); ++i)
        s.clothes[i].unlocked = Preferences::GetInt(ClothKey(static_cast<int>(i)), 0) == 1;

    // The level bought bounds the level in use.
    const int flipSpeed = Preferences::GetInt(FLIP_SPEED_KEY, 0);
    s.skills.maxFlipSpeed = StoredValue::InRange(MAX_FLIP_SPEED_KEY, 0, 0, Configuration::MAX_SKILL_POINTS);
    // The maximum has to be read before this line because it is the upper bound here. With 3
    // bought and 5 stored as in use, 5 lies outside 0 to 3 and the level in use becomes 0.
    s.skills.flipSpeed = StoredValue::Checked(FLIP_SPEED_KEY, flipSpeed, 0, 0, s.skills.maxFlipSpeed);
    const int jumpPower = Preferences::GetInt(JUMP_POWER_KEY, 0);
    s.skills.maxJumpPower = StoredValue::InRange(MAX_JUMP_POWER_KEY, 0, 0, Configuration::MAX_SKILL_POINTS);
    s.skills.jumpPower = StoredValue::Checked(JUMP_POWER_KEY, jumpPower, 0, 0, s.skills.maxJumpPower);
    s.gameSettings.isTutorialCompleted = Preferences::GetInt(IS_TUTORIAL_COMPLETED_KEY, 0) == 1;
    s.currentLanguageIndex =
        StoredValue::InRange(CURRENT_LANGUAGE_INDEX_KEY, 0, 0, Configuration::LANGUAGE_COUNT - 1);
}

void GameDatabase::CheckStyleSelection(std::size_t skinColorCount, std::size_t hairColorCount) {
    // Turns a list size into its last valid index: 5 colours give 4, and an empty list gives -1.
    // Capping at INT32_MAX before the cast keeps a huge size from overflowing int.
    const auto last = [](std::size_t count) { return static_cast<int>(std::min<std::size_t>(count, INT32_MAX)) - 1; };
    State& s = S();
    s.currentSkinColorIndex =
        StoredValue::Checked(CURRENT_SKIN_COLOR_INDEX_KEY, s.currentSkinColorIndex, 0, 0, last(skinColorCount));
    s.currentHairColorIndex =
        StoredValue::Checked(CURRENT_HAIR_COLOR_INDEX_KEY, s.currentHairColorIndex, 0, 0, last(hairColorCount));
}

// ---- reads ----

const GameSettingsDataset& GameDatabase::gameSettings() { return S().gameSettings; }
const std::vector<AssetRef<LocationData>>& GameDatabase::locations() {
    return S().asset ? S().asset->locations() : NoLocations();
}
const AssetRef<MenuSettingsData>& GameDatabase::menuSettingsData() {
    return S().asset ? S().asset->menuSettingsData() : NoMenuSettings();
}
const AssetRef<TutorialLevelData>& GameDatabase::tutorialLevelData() {
    return S().asset ? S().asset->tutorialLevelData() : NoTutorial();
}
const std::vector<GameLevelDataset>& GameDatabase::gameLevels() { return S().gameLevels; }
const std::vector<GameLevelDataset>& GameDatabase::gameLevelsFreedom() { return S().gameLevelsFreedom; }
const std::vector<TrickDataset>& GameDatabase::tricks() { return S().tricks; }
const std::vector<ClothDataset>& GameDatabase::clothes() { return S().clothes; }
const SkillsDataset& GameDatabase::skills() { return S().skills; }

int GameDatabase::coinCount() { return S().coinCount; }
int GameDatabase::currentClothIndex() { return S().currentClothIndex; }
int GameDatabase::currentSkinColorIndex() { return S().currentSkinColorIndex; }
int GameDatabase::currentHairColorIndex() { return S().currentHairColorIndex; }
int GameDatabase::lastGameLevelStandardIndex() { return S().lastGameLevelStandardIndex; }
int GameDatabase::lastGameLevelFreedomIndex() { return S().lastGameLevelFreedomIndex; }
int GameDatabase::LevelCompletedCount() { return S().levelCompletedCount; }
int GameDatabase::currentLanguageIndex() { return S().currentLanguageIndex; }

// Computed afresh on each call, so a new best score counts at once. Two scores of 2,000,000,000
// add up to 4,000,000,000 in 64 bits and are returned as 2,147,483,647.
int GameDatabase::totalScore() {
    // Summed wide and capped: stored best scores are taken as they come.
    std::int64_t sum = 0;
    for (const auto& level : S().gameLevels) sum += level.bestScore;
    return static_cast<int>(std::clamp<std::int64_t>(sum, INT32_MIN, INT32_MAX));
}

// ---- operations ----

void GameDatabase::SetLevelCompletedCount(int levelCompletedCount) {
    // With 20 classic levels a call with 21 leaves both memory and store as they were. The current
    // count is not compared, so a smaller value replaces it.
    if (levelCompletedCount > static_cast<int>(S().gameLevels.size())) return;
    S().levelCompletedCount = levelCompletedCount;
    Preferences::SetInt(LEVEL_COMPLETED_COUNT_KEY, levelCompletedCount);
}

void GameDatabase::AddCoins(int count) {
    // Wide sum: a huge reward must not wrap round to a negative balance. The cap stops earning, it
    // takes nothing away: a balance already above it (written into the store outside the game) stays.
    const std::int64_t balance = S().coinCount;
    // At 99990 coins a reward of 25 stops at 99999. At 120000 the cap becomes 120000 itself, so
    // the same reward changes nothing.
    const std::int64_t cap = std::max<std::int64_t>(Configuration::MAX_COIN_COUNT, balance);
    S().coinCount = static_cast<int>(std::min<std::int64_t>(balance + count, cap));
    Preferences::SetInt(COIN_COUNT_KEY, S().coinCount);
    OnCoinCountChanged.Raise();
}

void GameDatabase::SubtractCoins(int count) {
    S().coinCount -= count;
    Preferences::SetInt(COIN_COUNT_KEY, S().coinCount);
    OnCoinCountChanged.Raise();
}

void GameDatabase::ChangeLastLevelStandardIndex(int newLevelNumber) {
    // The parameter is kept as a zero-based index with no offset. Its range is tested only by
    // GetSavedData at the next start, so the caller must pass a valid position in the classic
    // list.
    S().lastGameLevelStandardIndex = newLevelNumber;
    Preferences::SetInt(LAST_GAME_LEVEL_NUMBER_KEY, newLevelNumber);
}

void GameDatabase::ChangeLastLevelFreedomIndex(int newLevelNumber) {
    S().lastGameLevelFreedomIndex = newLevelNumber;
    Preferences::SetInt(LAST_GAME_LEVEL_FREEDOM_INDEX_KEY, newLevelNumber);
}

void GameDatabase::ChangeCurrentDayTime(DayTime newDayTime) {
    S().gameSettings.selectedDayTime = newDayTime;
    Preferences::SetInt(CURRENT_DAY_TIME_KEY, newDayTime == DayTime::Night ? 1 : 0);
}

void GameDatabase::SetBestScoreForGameLevel(int gameLevelIndex, int newBestScore) {
    // An index outside the classic list would write past the records: ignore it.
    if (gameLevelIndex < 0 || gameLevelIndex >= static_cast<int>(S().gameLevels.size())) return;
    S().gameLevels[gameLevelIndex].bestScore = newBestScore;
    Preferences::SetInt(BestScoreKey(gameLevelIndex), newBestScore);
}

bool GameDatabase::UnlockTrick(int trickNumber) {
    if (trickNumber < 0 || trickNumber >= static_cast<int>(S().tricks.size())) return false;
    // The value 1 is exactly what GetSavedData compares with when it restores the flag. No coins
    // are taken here; paying is a separate SubtractCoins call.
    Preferences::SetInt(TrickKey(trickNumber), 1);
    S().tricks[trickNumber].unlocked = true;
    return true;
}

// Changes only the level in use. Keep it between 0 and maxFlipSpeed: a value beyond that works for
// this session but is replaced by 0 at the next load.
void GameDatabase::SetFlipSpeed(int newFlipSpeed) {
    S().skills.flipSpeed = newFlipSpeed;
    Preferences::SetInt(FLIP_SPEED_KEY, newFlipSpeed);
}

void GameDatabase::SetJumpPower(int newJumpPower) {
    S().skills.jumpPower = newJumpPower;
    Preferences::SetInt(JUMP_POWER_KEY, newJumpPower);
}

// Raising both numbers by one keeps the level in use within the level bought: 2 of 4 becomes 3 of
// 5. Call it only while maxFlipSpeed is below MAX_SKILL_POINTS, since nothing here stops at 6 and
// loading accepts no more than that.
void GameDatabase::AddFlipSpeed() {
    Preferences::Batch purchase;  // the level in use and the level bought, together
    SetFlipSpeed(S().skills.flipSpeed + 1);
    S().skills.maxFlipSpeed += 1;
    Preferences::SetInt(MAX_FLIP_SPEED_KEY, S().skills.maxFlipSpeed);
}

// Follows the same rules as AddFlipSpeed, with the jump power pair of keys.
void GameDatabase::AddJumpPower() {
    Preferences::Batch purchase;
    SetJumpPower(S().skills.jumpPower + 1);
    S().skills.maxJumpPower += 1;
    Preferences::SetInt(MAX_JUMP_POWER_KEY, S().skills.maxJumpPower);
}

void GameDatabase::ChangeCurrentClothIndex(int newClothIndex) {
    // Selects without looking at the range or the unlocked flag, so the caller settles both
    // beforehand.
    Preferences::SetInt(CURRENT_CLOTH_INDEX_KEY, newClothIndex);
    S().currentClothIndex = newClothIndex;
}

void GameDatabase::ChangeCurrentSkinColorIndex(int newSkinColorIndex) {
    Preferences::SetInt(CURRENT_SKIN_COLOR_INDEX_KEY, newSkinColorIndex);
    S().currentSkinColorIndex = newSkinColorIndex;
}

void GameDatabase::ChangeCurrentHairColorIndex(int newHairColorIndex) {
    Preferences::SetInt(CURRENT_HAIR_COLOR_INDEX_KEY, newHairColorIndex);
    S().currentHairColorIndex = newHairColorIndex;
}

bool GameDatabase::UnlockCloth(int clothIndex) {
    if (clothIndex < 0 || clothIndex >= static_cast<int>(S().clothes.size())) return false;
    Preferences::SetInt(ClothKey(clothIndex), 1);
    S().clothes[clothIndex].unlocked = true;
    return true;
}

void GameDatabase::SetLanguageIndex(int newLanguageIndex) {
    // Indices from 0 to LANGUAGE_COUNT - 1, that is 0 to 6, pass the check at the next load.
    Preferences::SetInt(CURRENT_LANGUAGE_INDEX_KEY, newLanguageIndex);
    S().currentLanguageIndex = newLanguageIndex;
    OnLanguageIndexChanged.Raise();
}

void GameDatabase::CompleteTutorial() {
    Preferences::SetInt(IS_TUTORIAL_COMPLETED_KEY, 1);
    S().gameSettings.isTutorialCompleted = true;
}

void GameDatabase::ResetForTests() {
    // Replacing the whole State also resets fields added to it later. References to list elements
    // taken earlier become invalid. Stored preferences are not touched, so the next Init reads
    // them again.
    S() = State{};
    OnCoinCountChanged.Clear();
    OnLanguageIndexChanged.Clear();
}

}  // namespace salto
