#include "engine/core/Checksum.h"

#include <zlib.h>

#include <algorithm>

namespace salto {

std::uint32_t Crc32(std::span<const std::uint8_t> bytes) {
    uLong crc = crc32(0L, Z_NULL, 0);
    // zlib counts in uInt: feed large ranges in pieces.
    constexpr std::size_t PIECE = 1u << 30;
    for (std::size_t at = 0; at < bytes.size(); at += PIECE) {
        const std::size_t n = std::min(PIECE, bytes.size() - at);
        crc = crc32(crc, bytes.data() + at, static_cast<uInt>(n));
    }
    return static_cast<std::uint32_t>(crc);
}

}  // namespace salto
