/*
 * Loads a sprite either straight from a PNG or through a JSON description that names the PNG and
 * gives a border. Both routes go through ReadPngSize, which fills in the path and size. It hands a
 * problem back as text, so each caller can report it in its own way: behind the asset's path, or
 * against the description's image field.
 */
#include "engine/ui/Sprite.h"

#include <stb_image.h>

#include <cstring>
#include <fstream>

#include "engine/assets/Reflect.h"

namespace salto {

namespace {

bool EndsWith(const std::string& s, const char* suffix) {
    std::size_t n = std::strlen(suffix);
    // The length is tested first because s.size() - n would wrap around for a string shorter than
    // the suffix.
    return s.size() >= n && s.compare(s.size() - n, n, suffix) == 0;
}

// Reads the size from the PNG header; returns an empty string or what is wrong with the file.
std::string ReadPngSize(AssetDatabase& db, const std::string& pngPath, Sprite& sprite) {
    if (!EndsWith(pngPath, ".png")) return "'" + pngPath + "' is not a .png file";
    std::string file;
    try {
        file = db.Resolve(pngPath);
    } catch (const ContentError& e) {
        return e.what();
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) return "cannot open '" + pngPath + "'";
    static const unsigned char SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    unsigned char head[8] = {};
    in.read(reinterpret_cast<char*>(head), sizeof head);
    // Checked before stb_image is asked, since stbi_info accepts other formats too: a JPEG renamed
    // to .png would get past it.
    if (in.gcount() != 8 || std::memcmp(head, SIGNATURE, 8) != 0) return "'" + pngPath + "' is not a PNG image";
    int w = 0, h = 0, comp = 0;
    if (!stbi_info(file.c_str(), &w, &h, &comp) || w <= 0 || h <= 0) {
        const char* why = stbi_failure_reason();
        return "'" + pngPath + "' is a damaged PNG image" + (why ? std::string(" (") + why + ")" : std::string());
    }
    // Written only once every check has passed, so a failure leaves `sprite` as it was.
    sprite.path = pngPath;
    sprite.width = w;
    sprite.height = h;
    return {};
}

struct SpriteDescription {
    std::string image;
    Vector4 border{0.0f};
    void Reflect(Reflector& r) {
        r.Required("image", image);
        r.Field("border", border);
    }
};

}  // namespace

std::shared_ptr<Sprite> AssetLoader<Sprite>::Load(AssetDatabase& db, const std::string& path) {
    auto sprite = std::make_shared<Sprite>();
    if (EndsWith(path, ".png")) {
        std::string err = ReadPngSize(db, path, *sprite);
        if (!err.empty()) throw ContentError(path + ": " + err);
        return sprite;
    }
    if (!EndsWith(path, ".json"))
        throw ContentError(path + ": a sprite is a .png image or a .json sprite description");
    SpriteDescription d;
    ReadRecordFromFile(
        db, path, [&](Reflector& r) { d.Reflect(r); },
        [&](LoadContext& ctx) {
            ctx.fieldStack = {"image"};
            std::string err = ReadPngSize(db, d.image, *sprite);
            if (!err.empty()) ctx.Fail(err);
            ctx.fieldStack = {"border"};
            const Vector4& b = d.border;
            if (b.x < 0 || b.y < 0 || b.z < 0 || b.w < 0) ctx.Fail("border sizes must not be negative");
            // Needs the size read above. Opposite borders may meet but not overlap: on an image 64
            // pixels wide, left 32 with right 32 passes, left 32 with right 33 fails.
            if (b.x + b.z > static_cast<float>(sprite->width) || b.y + b.w > static_cast<float>(sprite->height))
                ctx.Fail("border is larger than the image (" + std::to_string(sprite->width) + " x " +
                         std::to_string(sprite->height) + " pixels)");
            sprite->border = b;
        });
    return sprite;
}

}  // namespace salto
