/*
 * Checks ParseAppOptions through a helper that returns its error text, which is empty on success.
 * One test feeds it bad command lines and looks for the reason in the message; the other compares
 * the two ways of writing a value and checks limits and a default.
 */
#include "app/AppOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace salto {
namespace {

// Parsing starts from fresh options on each call, so nothing carries over between cases. The
// result is copied to out even when there is an error.
std::string Parse(const std::vector<std::string>& args, AppOptions* out = nullptr) {
    AppOptions options;
    std::string error = ParseAppOptions(args, options);
    if (out) *out = options;
    return error;
}

TEST(AppOptionsTest, BadCommandLinesAreRefusedWithTheReason) {
    struct Case {
        std::vector<std::string> args;
        std::string inMessage;
    };
    // The conflict of --headless and --screenshot is listed in both orders, since the answer must
    // not depend on which comes first. 2147483648 is one above the largest accepted number.
    const Case cases[] = {
        {{"--headless", "--screenshot", "shot.png"}, "--screenshot needs a window"},
        {{"--screenshot=shot.png", "--headless"}, "drop --headless"},
        {{"--frames", "99999999999"}, "--frames: 99999999999 is too large (at most 2147483647)"},
        {{"--frames=2147483648"}, "too large"},
        {{"--frames", "0"}, "--frames needs a number of at least 1"},
        {{"--frames", "-5"}, "--frames needs a whole number"},
        {{"--frames", "12abc"}, "--frames needs a whole number"},
        {{"--frames"}, "--frames needs a number"},
        {{"--level", "123456789012"}, "--level: 123456789012 is too large"},
        {{"--level", "0"}, "--level needs a number of at least 1"},
        {{"--level", "2", "--tutorial"}, "cannot be used together"},
        {{"--menu", "--tutorial"}, "cannot be used together"},
        {{"--lang", "xx"}, "--lang is one of en, ru, pt, es, it, fr, de, got 'xx'"},
        {{"--lang=english"}, "--lang is one of"},
        {{"--lang"}, "--lang needs a language code"},
        {{"--headless=0"}, "--headless takes no value"},
        {{"--fullscreen=yes"}, "--fullscreen takes no value"},
        {{"--tutorial=1"}, "--tutorial takes no value"},
        {{"--night=no"}, "--night takes no value"},
        {{"--ads-offline=1"}, "--ads-offline takes no value"},
        {{"--screen"}, "--screen needs a value"},
        {{"--bogus"}, "unknown option --bogus"},
    };
    for (const Case& c : cases) {
        std::string joined;
        for (const auto& a : c.args) joined += a + " ";
        const std::string error = Parse(c.args);
        // A bad line that is accepted gives an empty error, which contains none of the fragments,
        // so it fails here too.
        EXPECT_NE(error.find(c.inMessage), std::string::npos) << joined << "-> '" << error << "'";
    }
}

TEST(AppOptionsTest, InlineAndSeparateValuesMeanTheSame) {
    const std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>> pairs = {
        {{"--frames=30", "--level=2", "--mode=freedom", "--data-dir=/tmp/x", "--lang=RU", "--screen=800x600"},
         {"--frames", "30", "--level", "2", "--mode", "freedom", "--data-dir", "/tmp/x", "--lang", "RU", "--screen",
          "800x600"}},
    };
    for (const auto& [inline_, separate] : pairs) {
        AppOptions a, b;
        ASSERT_EQ(Parse(inline_, &a), "");
        ASSERT_EQ(Parse(separate, &b), "");
        EXPECT_EQ(a.frames, 30);
        // Language and screen size are not compared here; for them the test only asks that both
        // spellings are accepted.
        EXPECT_EQ(std::tie(a.frames, a.levelNumber, a.mode, a.dataDir), std::tie(b.frames, b.levelNumber, b.mode, b.dataDir));
    }
    AppOptions o;
    EXPECT_EQ(Parse({"--frames", "2147483647", "--level", "1", "--lang", "de"}, &o), "");
    EXPECT_EQ(o.frames, 2147483647);
    EXPECT_EQ(o.levelNumber, 1);  // as the game shows it: the first level
    EXPECT_EQ(Parse({"--screenshot", "shot.png"}, &o), "");
    // No --frames was given, and the earlier 2147483647 is gone with the fresh options, so 60
    // comes from the parser itself.
    EXPECT_EQ(o.frames, 60);
}

}  // namespace
}  // namespace salto
