/*
 * Picks the data directory by trying sources in turn and stopping at the first usable one; it only
 * builds the path and creates nothing.
 */
#include "engine/platform/DataDirectory.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace salto {

namespace {

// Unset, empty and relative values all come back as an empty path, which sends the caller on to
// its next source.
std::filesystem::path AbsoluteEnv(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return {};
    std::filesystem::path p(value);
    return p.is_absolute() ? p : std::filesystem::path();
}

}  // namespace

std::filesystem::path DataDirectory(std::string_view overrideDir) {
    if (!overrideDir.empty()) return std::filesystem::path(overrideDir);
    if (auto xdg = AbsoluteEnv("XDG_DATA_HOME"); !xdg.empty()) return xdg / DATA_DIRECTORY_NAME;
    std::filesystem::path home = AbsoluteEnv("HOME");
    if (home.empty()) {
        if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr)
            home = entry->pw_dir;
    }
    if (home.empty()) return {};
    return home / ".local" / "share" / DATA_DIRECTORY_NAME;
}

}  // namespace salto
