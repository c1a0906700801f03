// Sound recipes (layers of tones and noise, or a tune of voices and notes), synthesised.
#include "FuzzContent.h"
#include "engine/audio/AudioClip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace salto;
    fuzz::LoadAs<AudioClip>(fuzz::Serve(data, size));
    return 0;
}
