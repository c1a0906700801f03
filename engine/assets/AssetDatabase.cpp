/*
 * Serves content files as text, parsed JSON and records, and tracks which database is current. A
 * record read goes through Json, which on a cache miss takes the text from ReadText, checks its
 * nesting and parses it. ReadText prefers provided bytes and otherwise resolves the path to a
 * file. Parsed JSON and typed assets are cached separately, so Provide has to clear both for its
 * path.
 */
#include "engine/assets/AssetDatabase.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/assets/Reflect.h"

namespace salto {

namespace {
AssetDatabase* gCurrentDb = nullptr;
}

// The first database built becomes the current one; later ones leave it alone until SetCurrent is
// called. The pointer does not own its target, and the destructor clears it only when it refers to
// this object.
AssetDatabase::AssetDatabase(std::string contentDir) : _contentDir(std::move(contentDir)) {
    if (!gCurrentDb) gCurrentDb = this;
}

AssetDatabase::~AssetDatabase() {
    if (gCurrentDb == this) gCurrentDb = nullptr;
}

AssetDatabase& AssetDatabase::Current() {
    if (!gCurrentDb) {
        static AssetDatabase fallback(SALTO_CONTENT_DIR);
        // Needed although the constructor can set the pointer itself: the static is built once, so
        // after SetCurrent(nullptr) a later call has to select it again.
        gCurrentDb = &fallback;
    }
    return *gCurrentDb;
}

void AssetDatabase::SetCurrent(AssetDatabase* db) { gCurrentDb = db; }

std::string AssetDatabase::Resolve(const std::string& path) const {
    namespace fs = std::filesystem;
    fs::path p(path);
    if (p.is_absolute()) return p.lexically_normal().string();
    fs::path full = (fs::path(_contentDir) / p).lexically_normal();
    // Content paths stay inside the content directory.
    auto rel = full.lexically_relative(fs::path(_contentDir).lexically_normal());
    // With content directory /game/content, a/../b.json normalises to b.json and passes, while
    // ../b.json gives a relative path starting with ".." and is refused.
    if (rel.empty() || *rel.begin() == "..") throw ContentError(path + ": path leaves the content directory");
    return full.string();
}

bool AssetDatabase::Exists(const std::string& path) const {
    if (_provided.count(path)) return true;
    try {
        return std::filesystem::exists(Resolve(path));
    } catch (const ContentError&) {
        return false;
    }
}

void AssetDatabase::Provide(const std::string& path, std::string bytes) {
    _provided[path] = std::move(bytes);
    // References obtained earlier from Json for this path dangle after this erase.
    _json.erase(path);
    // Keys pair a type with a path, so one path can have several entries and the whole map is
    // scanned.
    for (auto it = _cache.begin(); it != _cache.end();) it = it->first.second == path ? _cache.erase(it) : std::next(it);
}

std::string AssetDatabase::ReadText(const std::string& path) const {
    namespace fs = std::filesystem;
    if (auto provided = _provided.find(path); provided != _provided.end()) return provided->second;
    const std::string full = Resolve(path);
    std::error_code ec;
    const fs::file_status status = fs::status(full, ec);
    if (!fs::exists(status)) throw ContentError(path + ": no such file");
    if (fs::is_directory(status)) throw ContentError(path + ": is a directory, not a file");
    std::ifstream in(full, std::ios::binary);
    if (!in) throw ContentError(path + ": cannot open file");
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) throw ContentError(path + ": cannot read file");
    return ss.str();
}

namespace {

// The deepest nesting of lists and objects in JSON text, found without parsing: the parser and
// everything that walks the parsed tree recurse, so a hostile file must be refused before either.
// Returns the byte offset where the limit was passed, or npos.
std::size_t NestingBeyond(const std::string& text, int limit) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so an escaped quote does not end the string.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '/') {
            // Comments are allowed in content; brackets and quotes inside them count for nothing.
            i = std::min(text.find('\n', i), text.size());
        } else if (c == '/' && i + 1 < text.size() && text[i + 1] == '*') {
            // Leaves i on the closing slash; an unclosed comment puts it past the end, which stops
            // the loop.
            i = std::min(text.find("*/", i + 2), text.size()) + 1;
        } else if (c == '[' || c == '{') {
            // Depth equal to limit is allowed: with limit 2, "[[[" returns offset 2, the third
            // bracket.
            if (++depth > limit) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::string::npos;
}

}  // namespace

const nlohmann::json& AssetDatabase::Json(const std::string& path) {
    auto it = _json.find(path);
    if (it != _json.end()) return it->second;
    std::string text = ReadText(path);
    if (std::size_t at = NestingBeyond(text, MAX_JSON_NESTING); at != std::string::npos)
        throw ContentError(path + ": lists and objects nest deeper than " + std::to_string(MAX_JSON_NESTING) +
                           " levels (at byte " + std::to_string(at + 1) + ")");
    // With exceptions off, a failed parse gives a discarded value. The last argument accepts
    // comments, which NestingBeyond skips likewise.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false, true);
    if (j.is_discarded()) {
        // Re-parse with exceptions for the position and kind of the error (a syntax error, or a
        // number too large for a double).
        try {
            nlohmann::json ignored = nlohmann::json::parse(text, nullptr, true, true);
            (void)ignored;
        } catch (const nlohmann::json::parse_error& e) {
            throw ContentError(path + ": syntax error at byte " + std::to_string(e.byte));
        } catch (const nlohmann::json::exception& e) {
            throw ContentError(path + ": " + e.what());
        }
        throw ContentError(path + ": syntax error");
    }
    // Only a successful parse is stored, so a failed path is read again next time. The reference
    // stays valid until Provide replaces the path or ClearCache runs.
    return _json.emplace(path, std::move(j)).first->second;
}

void ReadRecordFromFile(AssetDatabase& db, const std::string& path, const std::function<void(Reflector&)>& reflect,
                        const std::function<void(LoadContext&)>& finish) {
    const nlohmann::json& j = db.Json(path);
    LoadContext ctx;
    ctx.file = path;
    ctx.assets = &db;
    ctx.objectPath = "(root)";
    if (!j.is_object()) ctx.Fail("expected a JSON object at the top level");
    Reflector r(ctx, j, {"$type"});
    reflect(r);
    r.CheckUnknown();
    // Fixups wait until reflect has run over the whole record, and finish comes after them so it
    // sees their results.
    for (auto& f : ctx.fixups) f();
    finish(ctx);
}

}  // namespace salto
