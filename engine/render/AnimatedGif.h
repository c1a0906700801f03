#pragma once
// Writes an animated GIF, frame by frame, that loops forever: each frame is scaled to the picture's
// size by averaging and reduced to its own 256-colour palette. Used to export saved jumps.
#include <cstdint>
#include <string>
#include <vector>

struct GifFileType;

namespace salto {

class AnimatedGifWriter {
public:
    AnimatedGifWriter() = default;
    AnimatedGifWriter(const AnimatedGifWriter&) = delete;
    AnimatedGifWriter& operator=(const AnimatedGifWriter&) = delete;
    ~AnimatedGifWriter();

    // "" or why the file cannot be started.
    std::string Open(const std::string& path, int width, int height);
    // `rgba` is top-row-first RGBA8 of any size; the delay is in hundredths of a second.
    std::string AddFrame(const std::vector<std::uint8_t>& rgba, int sourceWidth, int sourceHeight,
                         int delayCentiseconds);
    // Finishes the file; "" or why it could not be finished.
    std::string Close();

    int frameCount() const { return _frames; }

private:
    GifFileType* _gif = nullptr;
    int _width = 0;
    int _height = 0;
    int _frames = 0;
    std::vector<std::uint8_t> _red, _green, _blue, _indices;
};

// Scales top-row-first RGBA8 by averaging the source pixels under each target pixel.
void ScaleRgbaByAveraging(const std::vector<std::uint8_t>& source, int sourceWidth, int sourceHeight,
                          std::vector<std::uint8_t>& target, int targetWidth, int targetHeight);

}  // namespace salto
