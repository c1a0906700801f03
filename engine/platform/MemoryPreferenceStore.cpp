/*
 * Reads and writes integers in an in-memory map; lookups never insert, so a missing key stays
 * distinct from one stored as 0.
 */
#include "engine/platform/MemoryPreferenceStore.h"

namespace salto {

int MemoryPreferenceStore::GetInt(std::string_view key, int defaultValue) {
    auto it = _values.find(key);
    return it == _values.end() ? defaultValue : it->second;
}

void MemoryPreferenceStore::SetInt(std::string_view key, int value) {
    auto it = _values.find(key);
    // Overwriting in place builds a std::string only for a key not yet present.
    if (it != _values.end())
        it->second = value;
    else
        _values.emplace(std::string(key), value);
}

bool MemoryPreferenceStore::HasKey(std::string_view key) { return _values.find(key) != _values.end(); }

void MemoryPreferenceStore::DeleteKey(std::string_view key) {
    auto it = _values.find(key);
    // Deleting an absent key changes nothing.
    if (it != _values.end()) _values.erase(it);
}

}  // namespace salto
