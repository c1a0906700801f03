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
    // Nothing to make durable; the depth is counted so tests can see a batch is open and closed.
    void BeginBatch() override { ++_batchDepth; }
    void CommitBatch() override {
        if (_batchDepth > 0 && --_batchDepth == 0) ++_committedBatches;
    }
    int batchDepth() const { return _batchDepth; }
    int committedBatches() const { return _committedBatches; }

    std::size_t count() const { return _values.size(); }
    void Clear() {
        _values.clear();
        _batchDepth = 0;
        _committedBatches = 0;
    }

private:
    // std::less<> lets lookups take a string_view without building a string.
    std::map<std::string, int, std::less<>> _values;
    int _batchDepth = 0;
    int _committedBatches = 0;
};

}  // namespace salto
