/*
 * Checks where the data directory is placed: an explicit override first, then XDG_DATA_HOME, then
 * the home directory.
 */
#include "engine/platform/DataDirectory.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include "EnvironmentGuard.h"

namespace salto {
namespace {

TEST(DataDirectory, OverrideThenXdgThenHome) {
    test::EnvironmentGuard env({"XDG_DATA_HOME", "HOME"});
    struct Case {
        const char* overrideDir;
        const char* xdg;
        const char* home;
        const char* expected;
    };
    // An override is taken as it stands, even when relative, and gets no "salto" appended. An
    // empty XDG_DATA_HOME counts like an unset one, so both rows end under .local/share in the
    // home directory.
    const Case cases[] = {
        {"/tmp/custom", "/x/data", "/home/u", "/tmp/custom"},
        {"relative/dir", "/x/data", "/home/u", "relative/dir"},
        {"", "/x/data", "/home/u", "/x/data/salto"},
        {"", "", "/home/u", "/home/u/.local/share/salto"},
        {"", nullptr, "/home/u", "/home/u/.local/share/salto"},
        {"", "not/absolute", "/home/u", "/home/u/.local/share/salto"},  // the XDG rules ignore relative paths
    };
    for (const Case& c : cases) {
        test::EnvironmentGuard::Set("XDG_DATA_HOME", c.xdg);
        test::EnvironmentGuard::Set("HOME", c.home);
        EXPECT_EQ(DataDirectory(c.overrideDir), std::filesystem::path(c.expected)) << c.expected;
    }
    // Without HOME the password database still knows the home directory.
    test::EnvironmentGuard::Set("XDG_DATA_HOME", nullptr);
    test::EnvironmentGuard::Set("HOME", nullptr);
    // Looks up the current user's entry on its own, so the expected path does not depend on the
    // variables just cleared.
    const passwd* entry = getpwuid(getuid());
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(DataDirectory(), std::filesystem::path(entry->pw_dir) / ".local/share/salto");
}

}  // namespace
}  // namespace salto
