/*
 * Pairs one cloth's content with whether the player has unlocked it.
 */
#pragma once
#include "engine/assets/Reflect.h"
#include "game/data/ClothData.h"

namespace salto {

struct ClothDataset {
    bool unlocked = false;
    AssetRef<ClothData> data;
};

}  // namespace salto
