// The game's data assets: the input is read as each kind in turn.
#include "FuzzContent.h"
#include "game/data/ClothData.h"
#include "game/data/GameDatabaseData.h"
#include "game/data/GameLevelData.h"
#include "game/data/LocationData.h"
#include "game/data/MenuSettingsData.h"
#include "game/data/TrickData.h"
#include "game/data/TutorialLevelData.h"
#include "game/level/LevelBoot.h"

// Serves the bytes once, then tries all eight kinds on them. LoadAs drops a content error, so
// input that one kind rejects still reaches the kinds after it, and the run returns 0 either way.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace salto;
    AssetDatabase& db = fuzz::Serve(data, size);
    fuzz::LoadAs<GameDatabaseData>(db);
    fuzz::LoadAs<GameLevelData>(db);
    fuzz::LoadAs<LocationData>(db);
    fuzz::LoadAs<TrickData>(db);
    fuzz::LoadAs<ClothData>(db);
    fuzz::LoadAs<MenuSettingsData>(db);
    fuzz::LoadAs<TutorialLevelData>(db);
    fuzz::LoadAs<SceneList>(db);
    return 0;
}
