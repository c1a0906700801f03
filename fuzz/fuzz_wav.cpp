// WAV files, as the audio clip loader reads them.
#include "FuzzContent.h"
#include "engine/audio/AudioClip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace salto;
    constexpr const char* INPUT_WAV = "fuzz/input.wav";
    fuzz::LoadAs<AudioClip>(fuzz::Serve(data, size, INPUT_WAV), INPUT_WAV);
    return 0;
}
