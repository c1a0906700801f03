#pragma once
// The root content asset: every location, level, trick and cloth, the tutorial and the menu settings.
// Loading it checks the whole database, so a damaged file stops start-up with a message naming the
// file and field instead of failing later in play.
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/Reflect.h"
#include "game/data/ClothData.h"
#include "game/data/GameLevelData.h"
#include "game/data/LocationData.h"
#include "game/data/MenuSettingsData.h"
#include "game/data/TrickData.h"
#include "game/data/TutorialLevelData.h"

namespace salto {

class GameDatabaseData {
public:
    // Where the shipped database lives in content/.
    static constexpr const char* CONTENT_PATH = "data/GameDatabase.json";

    void Reflect(Reflector& r);

    const std::vector<AssetRef<LocationData>>& locations() const { return _locations; }
    const AssetRef<MenuSettingsData>& menuSettingsData() const { return _menuSettingsData; }
    const AssetRef<TutorialLevelData>& tutorialLevelData() const { return _tutorialLevelData; }
    const std::vector<AssetRef<GameLevelData>>& gameLevelsData() const { return _gameLevelsData; }
    const std::vector<AssetRef<GameLevelData>>& gameLevelsFreedomData() const { return _gameLevelsFreedomData; }
    const std::vector<AssetRef<TrickData>>& tricksData() const { return _tricksData; }
    const std::vector<AssetRef<ClothData>>& clothData() const { return _clothData; }

    // Throws ContentError naming the file, object and field of the first problem: a missing asset,
    // an index outside its list, an empty list the game needs, or a resource file that is not there.
    void Check(AssetDatabase& db, const std::string& path) const;
    // Every location's scene must be in the scene list, after the game scene (index 0): checked at
    // start-up, naming the location's file and field, not when a level first loads it. Throws
    // ContentError.
    void CheckSceneIndices(AssetDatabase& db, const std::string& path, std::size_t sceneCount,
                           const std::string& sceneListPath) const;

private:
    std::vector<AssetRef<LocationData>> _locations;
    AssetRef<MenuSettingsData> _menuSettingsData;
    AssetRef<TutorialLevelData> _tutorialLevelData;
    std::vector<AssetRef<GameLevelData>> _gameLevelsData;
    std::vector<AssetRef<GameLevelData>> _gameLevelsFreedomData;
    std::vector<AssetRef<TrickData>> _tricksData;
    std::vector<AssetRef<ClothData>> _clothData;
};

template <>
struct AssetLoader<GameDatabaseData> {
    static std::shared_ptr<GameDatabaseData> Load(AssetDatabase& db, const std::string& path);
};

}  // namespace salto
