#pragma once
// Pictures of what the window shows, for --screenshot, tests and the README.
#include <cstdint>
#include <string>
#include <vector>

namespace salto {

class Renderer;

class Screenshot {
public:
    // Reads the back buffer (call after the frame is drawn, before the swap) and writes it as PNG.
    static bool Capture(const Renderer& renderer, const std::string& path, std::string* error);
    // Writes top-row-first RGBA8 pixels as an opaque PNG.
    static bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
                         std::string* error);
};

}  // namespace salto
