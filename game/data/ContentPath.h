#pragma once
// Engine resources that have no typed asset yet (audio clips, meshes, materials, sprites) are held as
// content paths; the content check makes sure each named file exists.
#include <string>

namespace salto {

using ContentPath = std::string;

}  // namespace salto
