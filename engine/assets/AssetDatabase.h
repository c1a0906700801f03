#pragma once
// Loads and caches content files by path (relative to the content directory). Data records with a
// Reflect member load from JSON; other asset kinds (sprites, clips, controllers) specialise
// AssetLoader<T> next to their type.
#include <any>
#include <functional>
#include <map>
#include <exception>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <typeindex>
#include <utility>

#include "engine/assets/ContentError.h"

namespace salto {

struct LoadContext;
class Reflector;

template <class T>
struct AssetLoader;  // static std::shared_ptr<T> Load(AssetDatabase&, const std::string& path)

class AssetDatabase {
public:
    // Deeper files are refused before they are parsed: parsing and reading recurse.
    static constexpr int MAX_JSON_NESTING = 256;

    explicit AssetDatabase(std::string contentDir);
    ~AssetDatabase();
    AssetDatabase(const AssetDatabase&) = delete;
    AssetDatabase& operator=(const AssetDatabase&) = delete;

    static AssetDatabase& Current();
    static void SetCurrent(AssetDatabase* db);

    const std::string& contentDir() const { return _contentDir; }
    // Absolute path of a content path; rejects paths that climb out of the content directory.
    std::string Resolve(const std::string& path) const;
    bool Exists(const std::string& path) const;

    // Parsed JSON of a content file, cached. Throws ContentError naming the file on syntax errors.
    const nlohmann::json& Json(const std::string& path);
    std::string ReadText(const std::string& path) const;
    // Serves `bytes` for a content path in place of the file, and forgets what was loaded from that
    // path before: content tools and the fuzz targets feed content from memory this way.
    void Provide(const std::string& path, std::string bytes);

    // Typed asset, cached. Throws ContentError.
    template <class T>
    std::shared_ptr<const T> Load(const std::string& path) {
        auto key = std::make_pair(std::type_index(typeid(T)), path);
        auto it = _cache.find(key);
        if (it != _cache.end()) return std::any_cast<std::shared_ptr<const T>>(it->second);
        std::shared_ptr<const T> asset;
        try {
            asset = AssetLoader<T>::Load(*this, path);
        } catch (const ContentError&) {
            throw;
        } catch (const std::exception& e) {
            // A loader's own slip (a JSON type or range exception) is still a content error of
            // this file, never an abort.
            throw ContentError(path + ": " + e.what());
        }
        _cache[key] = asset;
        return asset;
    }

    // Same, but returns an error message instead of throwing (empty on success).
    template <class T>
    std::string TryLoad(const std::string& path, std::shared_ptr<const T>& out) {
        try {
            out = Load<T>(path);
            return {};
        } catch (const std::exception& e) {
            return e.what();
        }
    }

    void ClearCache() {
        _cache.clear();
        _json.clear();
    }

private:
    std::string _contentDir;
    std::map<std::pair<std::type_index, std::string>, std::any> _cache;
    std::map<std::string, nlohmann::json> _json;
    std::map<std::string, std::string> _provided;
};

// Default loader: a JSON file read into a record through its Reflect member.
void ReadRecordFromFile(AssetDatabase& db, const std::string& path, const std::function<void(Reflector&)>& reflect,
                        const std::function<void(LoadContext&)>& finish);

template <class T>
struct AssetLoader {
    static std::shared_ptr<T> Load(AssetDatabase& db, const std::string& path) {
        auto asset = std::make_shared<T>();
        ReadRecordFromFile(
            db, path, [&](Reflector& r) { asset->Reflect(r); }, [](LoadContext&) {});
        return asset;
    }
};

namespace detail {
template <class T>
std::shared_ptr<const T> LoadAssetFor(LoadContext& ctx, const std::string& path);
}

}  // namespace salto

#include "engine/assets/Reflect.h"

namespace salto::detail {
template <class T>
std::shared_ptr<const T> LoadAssetFor(LoadContext& ctx, const std::string& path) {
    if (!ctx.assets) ctx.Fail("no asset database to load '" + path + "'");
    try {
        return ctx.assets->Load<T>(path);
    } catch (const ContentError& e) {
        ctx.Fail(std::string("cannot load '") + path + "': " + e.what());
    }
}
}  // namespace salto::detail
