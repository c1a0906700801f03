// Materials.
#include "FuzzContent.h"
#include "engine/render/Material.h"

// The load result is dropped, so rejected input also returns 0.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace salto;
    fuzz::LoadAs<Material>(fuzz::Serve(data, size));
    return 0;
}
