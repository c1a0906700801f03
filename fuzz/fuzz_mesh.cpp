// Meshes (shapes or vertex lists) and skinned meshes.
#include "FuzzContent.h"
#include "engine/render/Mesh.h"
#include "engine/render/SkinnedMesh.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace salto;
    AssetDatabase& db = fuzz::Serve(data, size);
    fuzz::LoadAs<Mesh>(db);
    fuzz::LoadAs<SkinnedMesh>(db);
    return 0;
}
