// Scene files: expanded, built and activated in a headless runtime with every engine system.
#include "FuzzContent.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Runtime.h"
#include "engine/platform/EngineSetup.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace salto;
    AssetDatabase& db = fuzz::Serve(data, size);
    Runtime runtime;
    SetUpEngine(runtime, {});
    (void)SceneLoader::LoadScene(runtime, db, fuzz::INPUT_JSON);
    return 0;
}
