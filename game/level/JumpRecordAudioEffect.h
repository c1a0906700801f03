#pragma once
// A sound cue of a recorded jump: which gameplay source, which clip of it, and at which frame.
#include <cstdint>

namespace salto {

struct JumpRecordAudioEffect {
    std::int32_t SoundSourceIndex = 0;
    std::int32_t AudioEffectIndex = 0;
    std::int32_t JumpFrameIndex = 0;
};

}  // namespace salto
