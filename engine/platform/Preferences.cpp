#include "engine/platform/Preferences.h"

#include "engine/platform/MemoryPreferenceStore.h"

namespace salto {

namespace {

MemoryPreferenceStore& Fallback() {
    static MemoryPreferenceStore fallback;
    return fallback;
}

IPreferenceStore* g_installed = nullptr;

}  // namespace

void Preferences::Use(IPreferenceStore* store) {
    g_installed = store;
    // Reverting starts the fallback empty, so nothing leaks from one test into the next.
    if (store == nullptr) Fallback().Clear();
}

IPreferenceStore& Preferences::store() { return g_installed != nullptr ? *g_installed : Fallback(); }

}  // namespace salto
