#pragma once
// A preference store that lives only as long as the object: for tests, and the facade's fallback.
#include <functional>
#include <map>
#include <string>

#include "engine/platform/Preferences.h"

namespace salto {

class MemoryPreferenceStore final : public IPreferenceStore {
public:
    int GetInt(std::string_view key, int defaultValue) override;
    void SetInt(std::string_view key, int value) override;
    bool HasKey(std::string_view key) override;
    void DeleteKey(std::string_view key) override;

    std::size_t count() const { return _values.size(); }
    void Clear() { _values.clear(); }

private:
    // std::less<> lets lookups take a string_view without building a string.
    std::map<std::string, int, std::less<>> _values;
};

}  // namespace salto
