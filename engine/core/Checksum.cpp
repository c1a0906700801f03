/*
 * Computes a CRC-32 through zlib and a quicker 64-bit multiplying hash, neither keeping state
 * between calls.
 */
#include "engine/core/Checksum.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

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

namespace {
constexpr std::uint64_t FNV_PRIME = 0x100000001b3ull;
}

std::uint64_t Hash64(const void* data, std::size_t size, std::uint64_t seed) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    std::uint64_t h = seed;
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        std::uint64_t word;
        // Copying allows any alignment. The word is in host byte order, so the result depends on
        // the machine's endianness.
        std::memcpy(&word, bytes + i, 8);
        h = (h ^ word) * FNV_PRIME;
        // Multiplication carries changes only upwards; this folds high bits back into the low
        // ones.
        h ^= h >> 29;
    }
    for (; i < size; ++i) h = (h ^ bytes[i]) * FNV_PRIME;
    return h;
}

}  // namespace salto
