#pragma once
// One authored sound effect: a clip and the volume it plays at.
#include "engine/assets/Reflect.h"
#include "engine/audio/AudioClip.h"

namespace salto {

struct Sound {
    AssetRef<AudioClip> Clip;
    float Volume = 1.0f;
    void Reflect(Reflector& r) {
        r.Required("Clip", Clip);
        r.Field("Volume", Volume);
    }
};

}  // namespace salto
