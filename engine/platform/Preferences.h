#pragma once
// The persistent key-value store of 32-bit integers. Game code uses the static facade
// `Preferences`; the app installs a SQLite store, tests an in-memory one.
//
// Writes that belong to one game event (a level result, a purchase) go into one batch: they reach
// the disk together or not at all, so a process killed half-way never keeps the reward without the
// unlock. Still one key per value.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace salto {

class IPreferenceStore {
public:
    virtual ~IPreferenceStore() = default;
    virtual int GetInt(std::string_view key, int defaultValue) = 0;
    // Durable before it returns.
    virtual void SetInt(std::string_view key, int value) = 0;
    virtual bool HasKey(std::string_view key) = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    // The writes between BeginBatch and the matching CommitBatch are one transaction, durable when
    // the outermost CommitBatch returns. Batches nest; reads inside one see its writes. A store that
    // keeps nothing across runs has nothing to group, hence the empty defaults.
    virtual void BeginBatch() {}
    virtual void CommitBatch() {}
};

class Preferences {
public:
    // Installs the store used by the facade (not owned). Passing nullptr reverts to a private
    // in-memory store.
    static void Use(IPreferenceStore* store);
    static IPreferenceStore& store();

    static int GetInt(std::string_view key, int defaultValue = 0) { return store().GetInt(key, defaultValue); }
    static void SetInt(std::string_view key, int value) { store().SetInt(key, value); }
    static bool HasKey(std::string_view key) { return store().HasKey(key); }
    static void DeleteKey(std::string_view key) { store().DeleteKey(key); }

    // One game event's writes, committed when it goes out of scope:
    //     { Preferences::Batch levelResult; ...SetInt...; }
    // It holds the store that was installed when it began, so it commits where it began.
    class Batch {
    public:
        Batch() : _store(store()) { _store.BeginBatch(); }
        ~Batch() { _store.CommitBatch(); }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        IPreferenceStore& _store;
    };
};

}  // namespace salto
