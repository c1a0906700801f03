#pragma once
// A vertex buffer refilled every frame from the CPU that sends only what changed: it keeps a copy
// of what the GPU holds and uploads the one span from the first to the last differing byte. A
// steady scene (the level standing still, the UI unchanged) therefore uploads nothing. The renderer
// uses one for instances, one for sprites and one for the UI; its GL context must be current.
#include <cstddef>
#include <cstdint>
#include <vector>

#include <epoxy/gl.h>

namespace salto {

class StreamBuffer {
public:
    StreamBuffer() = default;
    StreamBuffer(const StreamBuffer&) = delete;
    StreamBuffer& operator=(const StreamBuffer&) = delete;

    void Create();
    void Destroy();
    GLuint id() const { return _buffer; }

    // Makes the buffer hold `bytes` of `data` from its start, binding it to `target`; returns the
    // bytes actually sent. Allocates only when the buffer grows.
    std::size_t Upload(GLenum target, const void* data, std::size_t bytes);

    // The span Upload would send to turn `held` into `next`: [first, end), empty when equal.
    static void ChangedSpan(const std::uint8_t* held, std::size_t heldBytes, const std::uint8_t* next,
                            std::size_t bytes, std::size_t& first, std::size_t& end);

private:
    GLuint _buffer = 0;
    std::size_t _capacity = 0;
    std::vector<std::uint8_t> _held;  // what the GPU has, byte for byte
};

}  // namespace salto
