#pragma once
// Starts a level straight from the content, without menus: loads the game scene (coordinator,
// character, camera, props, pages), keeps it for the whole run, loads the level's location behind it
// and starts the level. The app's development entry, the integration tests and the jump solver use it.
#include <string>
#include <vector>

#include "engine/assets/Reflect.h"
#include "game/core/GameMode.h"

namespace salto {

class Runtime;
class AssetDatabase;
class GameLevelCoordinator;
class GameLevelData;

// The game's scene list: index 0 is the game scene, locations follow (LocationData::sceneIndex).
struct SceneList {
    std::vector<std::string> scenes;
    void Reflect(Reflector& r) { r.Required("scenes", scenes); }
};

inline constexpr const char* SCENE_LIST_PATH = "data/SceneList.json";
inline constexpr const char* GAME_DATABASE_PATH = "data/GameDatabase.json";

struct LevelBootResult {
    GameLevelCoordinator* coordinator = nullptr;
    std::string error;  // "" on success
};

// Initialises the progress store from the content (once per run), installs the scene list and
// loads the game scene. Returns "" or the error.
std::string BootGame(Runtime& runtime, AssetDatabase& assets);
// Loads the location scene of a level (replacing the previous location). Returns "" or the error.
std::string LoadLevelLocation(Runtime& runtime, const GameLevelData& level);
// Loads the level's location and starts the level. BootGame must have run.
LevelBootResult StartLevel(Runtime& runtime, int levelIndex, GameMode mode);

}  // namespace salto
