#include "game/level/LevelBoot.h"

#include <exception>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Runtime.h"
#include "engine/core/StartupTrace.h"
#include "game/audio/AudioManager.h"
#include "game/data/GameDatabase.h"
#include "game/data/GameLevelData.h"
#include "game/data/LocationData.h"
#include "game/data/SettingsManager.h"
#include "game/data/TutorialLevelData.h"
#include "game/flow/Initializer.h"
#include "game/level/GameLevelCoordinator.h"
#include "game/world/GameLocation.h"
#include "game/world/LocationLoader.h"

namespace salto {

namespace {

void PlayMusic(Runtime& rt, const AssetRef<AudioClip>& clip, float volume) {
    auto* audio = rt.FindComponent<AudioManager>();
    if (!audio || !clip) return;
    if (MusicSourceController* music = audio->GetMusicSourceController(0)) {
        music->ChangeAudioClip(clip, volume);
        music->StartMusic();
    }
}

}  // namespace

std::string BootStartUp(Runtime& rt, AssetDatabase& assets) {
    AssetRef<SceneList> list;
    std::string err = assets.TryLoad<SceneList>(SCENE_LIST_PATH, list);
    if (!err.empty()) return err;
    if (!GameDatabase::isInit()) {
        // Loaded and checked before any scene, so damaged content stops start-up with its message;
        // the start scene's Initializer then finds the store ready.
        AssetRef<GameDatabaseData> data;
        err = assets.TryLoad<GameDatabaseData>(GAME_DATABASE_PATH, data);
        if (!err.empty()) return err;
        try {
            data->CheckSceneIndices(assets, GAME_DATABASE_PATH, list->scenes.size(), SCENE_LIST_PATH);
        } catch (const std::exception& e) {
            return e.what();
        }
        StartupTrace::Mark("content database read and checked");
        GameDatabase::Init(data);
    }
    rt.SetSceneList(list->scenes);
    return rt.LoadSceneNow(0);
}

std::string BootGame(Runtime& rt, AssetDatabase& assets) {
    std::string err = BootStartUp(rt, assets);
    if (!err.empty()) return err;
    // Switched off before its first frame: no logo, consent or menu; the caller starts what it needs.
    if (auto* initializer = rt.FindComponent<Initializer>()) initializer->SetEnabled(false);
    SettingsManager::Init(rt.FindComponent<AudioManager>());
    return {};
}

std::string LoadLevelLocation(Runtime& /*rt*/, const GameLevelData& level) {
    return LocationLoader::LoadLocationNow(level.locationNumber());
}

std::string StyleLocation(Runtime& rt, const AssetRef<LocationData>& location) {
    // Found in the scene rather than through the loader: a location loaded just now announces
    // itself only when its first frame starts.
    auto* gameLocation = rt.FindComponent<GameLocation>();
    if (!gameLocation) return "the location scene has no GameLocation";
    gameLocation->SetLocationData(location);
    gameLocation->Reload();
    return {};
}

namespace {

// Loads and styles the location, then starts the level on the coordinator with the location's music,
// as the scene flow will start it after its fade-in.
LevelBootResult StartInLocation(Runtime& rt, int locationNumber, int levelIndex, GameMode mode, bool isReset) {
    LevelBootResult result;
    const auto& location = GameDatabase::locations()[static_cast<std::size_t>(locationNumber)];
    std::string err = LocationLoader::LoadLocationNow(locationNumber);
    if (err.empty()) err = StyleLocation(rt, location);
    if (!err.empty()) {
        result.error = err;
        return result;
    }
    auto* coordinator = rt.FindComponent<GameLevelCoordinator>();
    if (!coordinator) {
        result.error = "the game scene has no GameLevelCoordinator";
        return result;
    }
    coordinator->Init();
    coordinator->StartGameLevel(levelIndex, mode, isReset);
    PlayMusic(rt, location->backgroundMusic(), location->backgroundMusicVolume());
    result.coordinator = coordinator;
    return result;
}

}  // namespace

LevelBootResult StartLevel(Runtime& rt, int levelIndex, GameMode mode) {
    const auto& levels = mode == GameMode::Freedom ? GameDatabase::gameLevelsFreedom() : GameDatabase::gameLevels();
    if (levelIndex < 0 || levelIndex >= static_cast<int>(levels.size())) {
        LevelBootResult result;
        // Said as players count levels, from 1.
        result.error = "there is no level " + std::to_string(levelIndex + 1) + " (the game has " +
                       std::to_string(levels.size()) + ")";
        return result;
    }
    const GameLevelData& data = *levels[static_cast<std::size_t>(levelIndex)].data;
    return StartInLocation(rt, data.locationNumber(), levelIndex, mode, true);
}

LevelBootResult StartTutorial(Runtime& rt) {
    // The tutorial keeps the stance it finds; it sets its own jump settings.
    return StartInLocation(rt, GameDatabase::tutorialLevelData()->LocationIndex(), 0, GameMode::Tutorial, false);
}

}  // namespace salto
