#pragma once
// Engine resources that have no typed asset yet (meshes, materials) are held as content paths; the
// content check makes sure each named file exists.
#include <string>

namespace salto {

using ContentPath = std::string;

}  // namespace salto
