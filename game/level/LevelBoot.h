#pragma once
// Boots the game's start scene: its Root keeps the game's objects (level coordinator, character,
// camera, props, pages, interface, menu, scene flow) for the whole run, and locations come and go
// behind them. BootStartUp leaves the start-up sequence to run (the app, scene-flow tests); BootGame
// skips it, and StartLevel or StartTutorial then starts a level or the tutorial straight from the
// content, without menus or fades (level tests, the jump solver, tools).
#include <string>
#include <vector>

#include "engine/assets/Reflect.h"
#include "game/core/GameMode.h"

namespace salto {

class Runtime;
class AssetDatabase;
class GameLevelCoordinator;
class GameLevelData;
class LocationData;

// The game's scene list: index 0 is the start scene, locations follow (LocationData::sceneIndex).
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

// Initialises the progress store from the content (once per run, after checking it), installs the
// scene list and loads the start scene, whose Initializer runs the start-up sequence from the first
// frame on. Returns "" or the error.
std::string BootStartUp(Runtime& runtime, AssetDatabase& assets);
// BootStartUp with the start-up sequence switched off, and the settings applied. Returns "" or the error.
std::string BootGame(Runtime& runtime, AssetDatabase& assets);
// Loads the location scene of a level through the location loader (replacing the previous location,
// unless it is the loaded one). Returns "" or the error.
std::string LoadLevelLocation(Runtime& runtime, const GameLevelData& level);
// Gives the loaded location scene its look (day or night, as the player chose, and the detail
// setting), as the scene flow does before a level starts. Returns "" or the error.
std::string StyleLocation(Runtime& runtime, const AssetRef<LocationData>& location);
// Loads the level's location and starts the level. BootGame must have run.
LevelBootResult StartLevel(Runtime& runtime, int levelIndex, GameMode mode);
// Loads the tutorial's location and starts the tutorial. BootGame must have run.
LevelBootResult StartTutorial(Runtime& runtime);

}  // namespace salto
