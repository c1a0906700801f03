// Animator controllers and animation clips.
#include "FuzzContent.h"
#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimatorController.h"

// Reads the same bytes as both types; a content error from the first does not keep the second from
// running.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace salto;
    AssetDatabase& db = fuzz::Serve(data, size);
    fuzz::LoadAs<AnimatorController>(db);
    fuzz::LoadAs<AnimationClip>(db);
    return 0;
}
