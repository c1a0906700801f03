/*
 * Turns RGBA pictures into the frames of a looping GIF through giflib. Open writes the header and
 * the loop block and fixes the picture size; AddFrame scales a picture to that size, splits it
 * into colour planes, reduces them to palette indices and writes them line by line; Close ends the
 * file. The calls must come in that order, and errors come back as text, with an empty string for
 * success. The plane and index buffers are members, so their memory is reused from frame to frame.
 */
#include "engine/render/AnimatedGif.h"

#include <gif_lib.h>

#include <algorithm>
#include <array>

namespace salto {

namespace {

constexpr int PALETTE_SIZE = 256;

std::string GifError(const char* what, int code) {
    // giflib returns null for a code it has no text for, and a string cannot be built from null.
    const char* why = GifErrorString(code);
    return std::string(what) + ": " + (why ? why : "unknown GIF error");
}

}  // namespace

void ScaleRgbaByAveraging(const std::vector<std::uint8_t>& source, int sourceWidth, int sourceHeight,
                          std::vector<std::uint8_t>& target, int targetWidth, int targetHeight) {
    // A source without any size leaves the target fully zero, which is transparent black.
    target.assign(static_cast<std::size_t>(targetWidth) * static_cast<std::size_t>(targetHeight) * 4, 0);
    if (sourceWidth <= 0 || sourceHeight <= 0) return;
    for (int y = 0; y < targetHeight; ++y) {
        const int y0 = y * sourceHeight / targetHeight;
        // Neighbouring ranges meet without overlap when shrinking: 5 rows into 2 gives rows 0-1
        // and 2-4. When enlarging, the range would be empty, so it is widened to one row: 2 rows
        // into 4 reads rows 0, 0, 1, 1. This also keeps the divisor n above zero.
        const int y1 = std::max(y0 + 1, (y + 1) * sourceHeight / targetHeight);
        for (int x = 0; x < targetWidth; ++x) {
            const int x0 = x * sourceWidth / targetWidth;
            const int x1 = std::max(x0 + 1, (x + 1) * sourceWidth / targetWidth);
            std::array<std::uint32_t, 4> sum{};
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx) {
                    const std::size_t i = (static_cast<std::size_t>(sy) * static_cast<std::size_t>(sourceWidth) +
                                           static_cast<std::size_t>(sx)) * 4;
                    for (int c = 0; c < 4; ++c) sum[static_cast<std::size_t>(c)] += source[i + static_cast<std::size_t>(c)];
                }
            const std::uint32_t n = static_cast<std::uint32_t>((y1 - y0) * (x1 - x0));
            const std::size_t o = (static_cast<std::size_t>(y) * static_cast<std::size_t>(targetWidth) +
                                   static_cast<std::size_t>(x)) * 4;
            // Adding half the count rounds to the nearest value: a sum of 7 over 4 pixels gives 2,
            // where plain division would give 1.
            for (int c = 0; c < 4; ++c)
                target[o + static_cast<std::size_t>(c)] = static_cast<std::uint8_t>((sum[static_cast<std::size_t>(c)] + n / 2) / n);
        }
    }
}

// Closes a file that was left open, but the result is dropped here; only Close reports whether the
// file was finished.
AnimatedGifWriter::~AnimatedGifWriter() {
    if (_gif) {
        int err = 0;
        EGifCloseFile(_gif, &err);
    }
}

std::string AnimatedGifWriter::Open(const std::string& path, int width, int height) {
    if (_gif) return "a GIF is already open";
    // GIF stores width and height in 16 bits each.
    if (width <= 0 || height <= 0 || width > 65535 || height > 65535) return "the picture size is out of range";
    int err = 0;
    _gif = EGifOpenFileName(path.c_str(), false, &err);
    if (!_gif) return GifError(("cannot create '" + path + "'").c_str(), err);
    // Selects GIF89a, the version that has extension blocks. It must come before the screen
    // descriptor, since the version is written out together with it.
    EGifSetGifVersion(_gif, true);
    // No global palette is given, because each frame brings its own.
    if (EGifPutScreenDesc(_gif, width, height, 8, 0, nullptr) == GIF_ERROR) return GifError("cannot write the GIF", _gif->Error);
    // The application block that makes viewers loop the animation forever.
    static const char LOOP_APP[] = "NETSCAPE2.0";
    // The sub-block's number, 1, then a 16-bit repeat count in which 0 means without end.
    static const unsigned char LOOP_FOREVER[] = {1, 0, 0};
    if (EGifPutExtensionLeader(_gif, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR ||
        EGifPutExtensionBlock(_gif, 11, LOOP_APP) == GIF_ERROR ||
        EGifPutExtensionBlock(_gif, 3, LOOP_FOREVER) == GIF_ERROR || EGifPutExtensionTrailer(_gif) == GIF_ERROR)
        return GifError("cannot write the GIF", _gif->Error);
    _width = width;
    _height = height;
    _frames = 0;
    return "";
}

std::string AnimatedGifWriter::AddFrame(const std::vector<std::uint8_t>& rgba, int sourceWidth, int sourceHeight,
                                        int delayCentiseconds) {
    if (!_gif) return "no GIF is open";
    if (sourceWidth <= 0 || sourceHeight <= 0 ||
        rgba.size() < static_cast<std::size_t>(sourceWidth) * static_cast<std::size_t>(sourceHeight) * 4)
        return "the frame has no pixels";
    std::vector<std::uint8_t> scaled;
    ScaleRgbaByAveraging(rgba, sourceWidth, sourceHeight, scaled, _width, _height);
    const std::size_t pixels = static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height);
    _red.resize(pixels);
    _green.resize(pixels);
    _blue.resize(pixels);
    _indices.resize(pixels);
    // The quantizer wants separate colour planes. Alpha is dropped, so a transparent pixel shows
    // its plain colour.
    for (std::size_t i = 0; i < pixels; ++i) {
        _red[i] = scaled[i * 4];
        _green[i] = scaled[i * 4 + 1];
        _blue[i] = scaled[i * 4 + 2];
    }
    int colours = PALETTE_SIZE;
    std::array<GifColorType, PALETTE_SIZE> palette{};
    if (GifQuantizeBuffer(static_cast<unsigned>(_width), static_cast<unsigned>(_height), &colours, _red.data(),
                          _green.data(), _blue.data(), _indices.data(), palette.data()) == GIF_ERROR)
        return "cannot reduce the frame to 256 colours";
    // giflib accepts only a power of two as the map size, so all 256 entries are passed even when
    // the quantizer used fewer.
    ColorMapObject* map = GifMakeMapObject(PALETTE_SIZE, palette.data());
    if (!map) return "out of memory for the GIF palette";

    GraphicsControlBlock gcb{};
    // Each frame covers the whole picture and has no transparent colour, so the previous one need
    // not be cleared.
    gcb.DisposalMode = DISPOSE_DO_NOT;
    gcb.UserInputFlag = false;
    // The delay field has 16 bits; a zero or negative delay becomes 1.
    gcb.DelayTime = std::clamp(delayCentiseconds, 1, 65535);
    gcb.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType extension[4];
    EGifGCBToExtension(&gcb, extension);
    // The control block applies to the image that follows it, so it is written first. The first
    // failing write stops the rest.
    bool ok = EGifPutExtension(_gif, GRAPHICS_EXT_FUNC_CODE, 4, extension) != GIF_ERROR &&
              EGifPutImageDesc(_gif, 0, 0, _width, _height, false, map) != GIF_ERROR;
    for (int y = 0; ok && y < _height; ++y)
        ok = EGifPutLine(_gif, _indices.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(_width), _width) !=
             GIF_ERROR;
    // The map is released whether or not the writes succeeded.
    GifFreeMapObject(map);
    if (!ok) return GifError("cannot write the GIF frame", _gif->Error);
    ++_frames;
    return "";
}

std::string AnimatedGifWriter::Close() {
    if (!_gif) return "no GIF is open";
    int err = 0;
    const int rc = EGifCloseFile(_gif, &err);
    // EGifCloseFile has released the handle, so it is forgotten before the result is looked at;
    // otherwise the destructor would close it again.
    _gif = nullptr;
    return rc == GIF_ERROR ? GifError("cannot finish the GIF", err) : std::string();
}

}  // namespace salto
