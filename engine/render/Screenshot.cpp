/*
 * Turns the renderer's current pixels into a PNG file. Capture reads them and hands them to
 * WritePng, which checks the size, forces full opacity on a copy and encodes it. Failures return
 * false, with a message if the caller passed a string for it.
 */
#include "engine/render/Screenshot.h"

#include <stb_image_write.h>

#include <cerrno>
#include <cstring>

#include "engine/render/Renderer.h"

namespace salto {

bool Screenshot::Capture(const Renderer& renderer, const std::string& path, std::string* error) {
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    if (!renderer.ReadPixels(rgba, w, h)) {
        if (error) *error = "cannot read the window's pixels";
        return false;
    }
    return WritePng(path, w, h, rgba, error);
}

bool Screenshot::WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
                          std::string* error) {
    // Widened before multiplying, so large sizes do not overflow int.
    if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        if (error) *error = "no pixels to write";
        return false;
    }
    // The window's alpha is not meant to be seen.
    std::vector<std::uint8_t> opaque(rgba.begin(), rgba.begin() + static_cast<std::ptrdiff_t>(width) * height * 4);
    for (std::size_t i = 3; i < opaque.size(); i += 4) opaque[i] = 255;
    // Cleared so that an older, unrelated error is not reported as the cause.
    errno = 0;
    if (!stbi_write_png(path.c_str(), width, height, 4, opaque.data(), width * 4)) {
        if (error) *error = "cannot write '" + path + "'" + (errno ? std::string(": ") + std::strerror(errno) : std::string());
        return false;
    }
    return true;
}

}  // namespace salto
