#include "engine/assets/AssetDatabase.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/assets/Reflect.h"

namespace salto {

namespace {
AssetDatabase* gCurrentDb = nullptr;
}

AssetDatabase::AssetDatabase(std::string contentDir) : _contentDir(std::move(contentDir)) {
    if (!gCurrentDb) gCurrentDb = this;
}

AssetDatabase::~AssetDatabase() {
    if (gCurrentDb == this) gCurrentDb = nullptr;
}

AssetDatabase& AssetDatabase::Current() {
    if (!gCurrentDb) {
        static AssetDatabase fallback(SALTO_CONTENT_DIR);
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
    if (rel.empty() || *rel.begin() == "..") throw ContentError(path + ": path leaves the content directory");
    return full.string();
}

bool AssetDatabase::Exists(const std::string& path) const {
    try {
        return std::filesystem::exists(Resolve(path));
    } catch (const ContentError&) {
        return false;
    }
}

std::string AssetDatabase::ReadText(const std::string& path) const {
    std::ifstream in(Resolve(path), std::ios::binary);
    if (!in) throw ContentError(path + ": cannot open file");
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

const nlohmann::json& AssetDatabase::Json(const std::string& path) {
    auto it = _json.find(path);
    if (it != _json.end()) return it->second;
    std::string text = ReadText(path);
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false, true);
    if (j.is_discarded()) {
        // Re-parse with exceptions for the position of the syntax error.
        try {
            nlohmann::json ignored = nlohmann::json::parse(text, nullptr, true, true);
            (void)ignored;
        } catch (const nlohmann::json::parse_error& e) {
            throw ContentError(path + ": syntax error at byte " + std::to_string(e.byte));
        }
        throw ContentError(path + ": syntax error");
    }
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
    for (auto& f : ctx.fixups) f();
    finish(ctx);
}

}  // namespace salto
