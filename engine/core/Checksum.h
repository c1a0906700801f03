#pragma once
// Checksums and hashes over byte ranges, for files that must notice damage and caches keyed by
// what they were made from.
#include <cstddef>
#include <cstdint>
#include <span>

namespace salto {

// CRC-32 (the one of zip and PNG).
std::uint32_t Crc32(std::span<const std::uint8_t> bytes);

// 64-bit hash of bytes (FNV-1a over 8-byte words, then the rest): keys and checksums.
std::uint64_t Hash64(const void* data, std::size_t size, std::uint64_t seed = 0xcbf29ce484222325ull);

}  // namespace salto
