#pragma once
#include "engine/assets/Reflect.h"
#include "game/data/GameLevelData.h"

namespace salto {

// A level paired with the player's best score on it.
struct GameLevelDataset {
    int bestScore = 0;
    AssetRef<GameLevelData> data;
};

}  // namespace salto
