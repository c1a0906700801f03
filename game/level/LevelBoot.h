#pragma once
// Starts a level, the tutorial or the menu straight from the content, without the start-up sequence:
// loads the game scene (coordinator, character, camera, props, pages, menu), keeps it for the whole
// run, loads the location behind it and starts the level or the tutorial, or opens the menu. The
// app's entries, the integration tests and the jump solver use it.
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
// Loads the location scene of a level through the location loader (replacing the previous location,
// unless it is the loaded one). Returns "" or the error.
std::string LoadLevelLocation(Runtime& runtime, const GameLevelData& level);
// Gives the loaded location scene its look (day or night, as the player chose, and the detail
// setting), as the scene flow does before a level starts. Returns "" or the error.
std::string StyleLocation(Runtime& runtime, const AssetRef<LocationData>& location);
// Loads the level's location and starts the level. BootGame must have run.
LevelBootResult StartLevel(Runtime& runtime, int levelIndex, GameMode mode);
// Opens the menu over the location of the last classic level the player reached, with the menu's
// music, and fades the interface in. BootGame must have run. Returns "" or the error.
std::string StartMenu(Runtime& runtime);
// Covers the screen at once and fades it in on the game pages, as after a scene change. Does nothing
// when the game scene has no interface manager.
void ShowGamePages(Runtime& runtime);
// Loads the tutorial's location and starts the tutorial. BootGame must have run.
LevelBootResult StartTutorial(Runtime& runtime);

}  // namespace salto
