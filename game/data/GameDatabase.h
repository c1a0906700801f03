#pragma once
// The player's progress and selections, and the content paired with them. Read by every part;
// changed only through the operations here, each of which persists its value at once.
#include <cstddef>
#include <vector>

#include "engine/assets/Reflect.h"
#include "engine/core/Event.h"
#include "game/data/ClothDataset.h"
#include "game/data/DayTime.h"
#include "game/data/GameDatabaseData.h"
#include "game/data/GameLevelDataset.h"
#include "game/data/GameSettingsDataset.h"
#include "game/data/SkillsDataset.h"
#include "game/data/TrickDataset.h"

namespace salto {

class GameDatabase {
public:
    GameDatabase() = delete;

    // Binds the content and reads the saved state. Does nothing once initialised or without an asset.
    static void Init(AssetRef<GameDatabaseData> gameDatabaseData);
    static bool isInit();

    // ---- content and progress records ----
    static const GameSettingsDataset& gameSettings();
    // The content asset's own list.
    static const std::vector<AssetRef<LocationData>>& locations();
    static const AssetRef<MenuSettingsData>& menuSettingsData();
    static const AssetRef<TutorialLevelData>& tutorialLevelData();
    static const std::vector<GameLevelDataset>& gameLevels();
    // Their best scores are never loaded nor stored.
    static const std::vector<GameLevelDataset>& gameLevelsFreedom();
    static const std::vector<TrickDataset>& tricks();
    static const std::vector<ClothDataset>& clothes();
    static const SkillsDataset& skills();

    // ---- state ----
    static int coinCount();
    static int currentClothIndex();
    static int currentSkinColorIndex();
    static int currentHairColorIndex();
    static int lastGameLevelStandardIndex();
    static int lastGameLevelFreedomIndex();
    // Classic level i is playable when i < LevelCompletedCount.
    static int LevelCompletedCount();
    static int currentLanguageIndex();
    // The sum of the best scores of the classic levels, for the leaderboard.
    static int totalScore();

    // ---- operations ----
    // Values above the number of classic levels are ignored.
    static void SetLevelCompletedCount(int levelCompletedCount);
    // Earning stops at MAX_COIN_COUNT; a balance already above it is kept, not lowered to it.
    static void AddCoins(int count);
    // Not floored: callers check the balance covers the price first.
    static void SubtractCoins(int count);
    static void ChangeLastLevelStandardIndex(int newLevelNumber);
    static void ChangeLastLevelFreedomIndex(int newLevelNumber);
    static void ChangeCurrentDayTime(DayTime newDayTime);
    // Does not compare: the caller passes only a new best. An index outside the classic list is ignored.
    static void SetBestScoreForGameLevel(int gameLevelIndex, int newBestScore);
    // False, with no effect, for a number outside the trick list.
    static bool UnlockTrick(int trickNumber);
    static void SetFlipSpeed(int newFlipSpeed);
    static void SetJumpPower(int newJumpPower);
    // Buys one level: raises the level in use and the level bought.
    static void AddFlipSpeed();
    static void AddJumpPower();
    static void ChangeCurrentClothIndex(int newClothIndex);
    static void ChangeCurrentSkinColorIndex(int newSkinColorIndex);
    static void ChangeCurrentHairColorIndex(int newHairColorIndex);
    // False, with no effect, for an index outside the clothes list.
    static bool UnlockCloth(int clothIndex);
    static void SetLanguageIndex(int newLanguageIndex);
    static void CompleteTutorial();

    // The skin and hair lists live on the character: it reports their sizes before it dresses, and
    // a stored selection outside them falls back to 0 (one warning naming the key; nothing written).
    static void CheckStyleSelection(std::size_t skinColorCount, std::size_t hairColorCount);

    // Raised after the new value has been stored and persisted.
    static inline Event<> OnCoinCountChanged;
    static inline Event<> OnLanguageIndexChanged;

    // Back to the uninitialised state, events emptied. Tests only.
    static void ResetForTests();

private:
    static void BindData(const AssetRef<GameDatabaseData>& data);
    static void GetSavedData();
};

}  // namespace salto
