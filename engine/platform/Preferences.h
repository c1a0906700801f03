#pragma once
// The persistent key-value store of 32-bit integers. Game code uses the static facade
// `Preferences`; the app installs a SQLite store, tests an in-memory one.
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
};

}  // namespace salto
