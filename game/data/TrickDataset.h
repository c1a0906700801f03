/*
 * Pairs a trick's asset data with whether it is unlocked.
 */
#pragma once
#include "engine/assets/Reflect.h"
#include "game/data/TrickData.h"

namespace salto {

struct TrickDataset {
    bool unlocked = false;
    AssetRef<TrickData> data;
};

}  // namespace salto
