/*
 * Checks which addresses are handed to the desktop's opener and how a program is started. The
 * BrowserTest fixture installs a launcher that records the argument list and returns a chosen
 * result, so no browser opens. The BrowserSpawn tests bypass it and start real processes through
 * SpawnDetached.
 */
#include "engine/platform/Browser.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "TempDir.h"

namespace salto {
namespace {

class BrowserTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The lambda holds this, so TearDown has to replace it before the fixture is destroyed.
        Browser::SetLauncher([this](const std::vector<std::string>& argv) {
            _launched.push_back(argv);
            return _launchSucceeds;
        });
    }
    void TearDown() override { Browser::SetLauncher({}); }

    std::vector<std::vector<std::string>> _launched;
    bool _launchSucceeds = true;
};

TEST_F(BrowserTest, OnlyPlainHttpAndHttpsAddressesReachTheOpener) {
    struct Case {
        std::string url;
        bool allowed;
    };
    // The explicit length of 21 keeps the 20 characters up to the last slash plus the NUL, which a
    // plain literal would cut off. "-x" and "--help" must be refused because the opener could take
    // them for options.
    const Case cases[] = {
        {"https://example.org", true},
        {"http://example.org/path?q=1&r=2#top", true},
        {"HTTPS://Example.org/A", true},
        {"https://example.org/%20spaced", true},
        {"https://", false},
        {"https:///etc/passwd", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.org/file", false},
        {"mailto:someone@example.org", false},
        {"-x", false},
        {"--help", false},
        {"", false},
        {" https://example.org", false},
        {"https://example.org/a b", false},
        {"https://example.org/\tx", false},
        {"https://example.org/\nx", false},
        {std::string("https://example.org/\0x", 21), false},
        {"https://example.org/\x7f", false},
        {"https://exämple.org", false},
        {"httpx://example.org", false},
        {"http:/example.org", false},
    };
    for (const Case& c : cases) {
        _launched.clear();
        // The launcher reports success here, so OpenUrl's result depends on the address alone and
        // must agree with IsAllowedUrl.
        EXPECT_EQ(Browser::IsAllowedUrl(c.url), c.allowed) << c.url;
        EXPECT_EQ(Browser::OpenUrl(c.url), c.allowed) << c.url;
        if (c.allowed) {
            ASSERT_EQ(_launched.size(), 1u) << c.url;
            EXPECT_EQ(_launched[0], (std::vector<std::string>{"xdg-open", c.url}));
        } else {
            EXPECT_TRUE(_launched.empty()) << c.url;
        }
    }
}

TEST_F(BrowserTest, AFailedLaunchIsReported) {
    _launchSucceeds = false;
    EXPECT_FALSE(Browser::OpenUrl("https://example.org"));
    // The launch was attempted exactly once: a failure is passed on, not retried.
    EXPECT_EQ(_launched.size(), 1u);
}

// A program that cannot be started has to be told apart from one that did start, even though the
// spawn does not wait for it to end. An empty argument list counts as a failure.
TEST(BrowserSpawn, ReportsWhetherTheProgramStarted) {
    EXPECT_TRUE(Browser::SpawnDetached({"true"}));
    EXPECT_FALSE(Browser::SpawnDetached({"salto-no-such-program-anywhere"}));
    EXPECT_FALSE(Browser::SpawnDetached({"/nonexistent/dir/program"}));
    EXPECT_FALSE(Browser::SpawnDetached({}));
}

TEST(BrowserSpawn, PassesTheArgumentVerbatimWithoutAShell) {
    test::TempDir dir;
    // A shell would split this at the space and run the substitution.
    const std::string name = (dir.path() / "a b;$(touch injected)'\"").string();
    ASSERT_TRUE(Browser::SpawnDetached({"touch", name}));
    // The spawn does not wait, so give the detached process a moment to finish.
    for (int i = 0; i < 200 && !std::filesystem::exists(name); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // Reached as soon as the file appears, or after 200 waits of 10 ms, about 2 s.
    EXPECT_TRUE(std::filesystem::exists(name));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "a"));
    // A relative name, so a substitution run by a shell would have left this file in the working
    // directory, not in the temporary one.
    EXPECT_FALSE(std::filesystem::exists("injected"));
}

}  // namespace
}  // namespace salto
