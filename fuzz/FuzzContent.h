#pragma once
// What the fuzz targets share: the shipped content directory (so inputs may reference real
// prefabs, materials and sprites), with the input itself served from memory at a content path.
// A loader answers bad input with a ContentError; anything else that goes wrong — a crash, a
// sanitizer report, a hang, a runaway allocation — is what libFuzzer reports.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/assets/AssetDatabase.h"

namespace salto::fuzz {

inline constexpr const char* INPUT_JSON = "fuzz/input.json";

inline AssetDatabase& Content() {
    static AssetDatabase db(SALTO_CONTENT_DIR);
    AssetDatabase::SetCurrent(&db);
    return db;
}

// Serves the input at `path` and returns the database.
inline AssetDatabase& Serve(const std::uint8_t* data, std::size_t size, const char* path = INPUT_JSON) {
    AssetDatabase& db = Content();
    db.Provide(path, std::string(reinterpret_cast<const char*>(data), size));
    return db;
}

// Loads the input as an asset of type T; a content error is the expected answer to bad input.
template <class T>
void LoadAs(AssetDatabase& db, const char* path = INPUT_JSON) {
    std::shared_ptr<const T> asset;
    (void)db.TryLoad<T>(path, asset);
}

}  // namespace salto::fuzz
