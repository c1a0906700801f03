#pragma once
// CRC-32 (the one of zip and PNG) over a byte range, for files that must notice damage.
#include <cstdint>
#include <span>

namespace salto {

std::uint32_t Crc32(std::span<const std::uint8_t> bytes);

}  // namespace salto
