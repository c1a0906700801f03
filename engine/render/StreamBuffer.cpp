#include "engine/render/StreamBuffer.h"

#include <algorithm>
#include <cstring>

namespace salto {

void StreamBuffer::Create() {
    if (!_buffer) glGenBuffers(1, &_buffer);
}

void StreamBuffer::Destroy() {
    if (_buffer) glDeleteBuffers(1, &_buffer);
    _buffer = 0;
    _capacity = 0;
    _held.clear();
}

void StreamBuffer::ChangedSpan(const std::uint8_t* held, std::size_t heldBytes, const std::uint8_t* next,
                               std::size_t bytes, std::size_t& first, std::size_t& end) {
    // Compared in blocks: memcmp is fast, and a block is a small price for a short upload.
    constexpr std::size_t BLOCK = 256;
    const std::size_t common = std::min(heldBytes, bytes);
    first = bytes;
    for (std::size_t at = 0; at < common; at += BLOCK) {
        std::size_t n = std::min(BLOCK, common - at);
        if (std::memcmp(held + at, next + at, n) != 0) {
            first = at;
            break;
        }
    }
    if (first == bytes && bytes <= heldBytes) {
        end = first;
        return;
    }
    if (first == bytes) first = common;  // equal as far as the old data went: only the new tail
    end = bytes;
    if (bytes <= heldBytes) {
        // Back from the end to the last differing block.
        std::size_t at = ((common - 1) / BLOCK) * BLOCK;
        for (;; at -= BLOCK) {
            std::size_t n = std::min(BLOCK, common - at);
            if (std::memcmp(held + at, next + at, n) != 0) {
                end = at + n;
                break;
            }
            if (at <= first) break;
        }
    }
}

std::size_t StreamBuffer::Upload(GLenum target, const void* data, std::size_t bytes) {
    glBindBuffer(target, _buffer);
    if (bytes == 0) return 0;
    const auto* next = static_cast<const std::uint8_t*>(data);
    if (bytes > _capacity) {
        _capacity = std::max(bytes, _capacity * 2);
        _held.reserve(_capacity);
        glBufferData(target, static_cast<GLsizeiptr>(_capacity), nullptr, GL_DYNAMIC_DRAW);
        glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), next);
        _held.assign(next, next + bytes);
        return bytes;
    }
    std::size_t first = 0, end = 0;
    ChangedSpan(_held.data(), _held.size(), next, bytes, first, end);
    if (end > first) glBufferSubData(target, static_cast<GLintptr>(first), static_cast<GLsizeiptr>(end - first), next + first);
    // Whatever lies beyond `bytes` is never drawn, so it need not match.
    if (_held.size() < bytes) _held.resize(bytes);
    std::memcpy(_held.data() + first, next + first, end - first);
    return end - first;
}

}  // namespace salto
