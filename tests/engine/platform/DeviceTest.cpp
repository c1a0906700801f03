/*
 * Checks the process-wide facts kept by Device: language, screen and render size, and frame
 * pacing, along with the command-line options that replace them. This state is static, so the
 * fixture calls Reset before and after a test. Reset brings back the defaults and takes the
 * language from the locale variables again, which is why tests that set those variables call it
 * afterwards.
 */
#include "engine/platform/Device.h"

#include <gtest/gtest.h>

#include <array>

#include "EnvironmentGuard.h"

namespace salto {
namespace {

class DeviceTest : public ::testing::Test {
protected:
    void SetUp() override { Device::Reset(); }
    void TearDown() override { Device::Reset(); }
    test::EnvironmentGuard _env{{"LC_ALL", "LC_MESSAGES", "LANG"}};
};

TEST_F(DeviceTest, LanguageFromLocale) {
    // The cases fit one rule: cut at the first "_", "." or "@", accept two or three letters, and
    // lower their case. "FIL_PH.UTF-8" gives "FIL" and then "fil", while "x" is too short and
    // "english" too long, so both fall back to "en".
    const std::pair<const char*, const char*> cases[] = {
        {"ru_RU.UTF-8", "ru"}, {"de_DE", "de"},       {"fr", "fr"},     {"pt_BR.utf8@euro", "pt"},
        {"sr_RS@latin", "sr"}, {"FIL_PH.UTF-8", "fil"}, {"EN_us", "en"},  {"C", "en"},
        {"C.UTF-8", "en"},     {"POSIX", "en"},        {"", "en"},       {"x", "en"},
        {"1234", "en"},        {"english_UK", "en"},   {"/etc/passwd", "en"},
    };
    for (const auto& [locale, language] : cases) EXPECT_EQ(Device::LanguageFromLocale(locale), language) << locale;
}

TEST_F(DeviceTest, LanguageVariablesAreConsultedInPosixOrder) {
    struct Case {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        const char* expected;
    };
    const Case cases[] = {
        {"ru_RU.UTF-8", "de_DE.UTF-8", "fr_FR.UTF-8", "ru"},
        {nullptr, "de_DE.UTF-8", "fr_FR.UTF-8", "de"},
        {"", "", "fr_FR.UTF-8", "fr"},  // empty counts as unset
        {nullptr, nullptr, "es_ES", "es"},
        {"C", nullptr, "fr_FR.UTF-8", "en"},  // LC_ALL=C wins even over a real LANG
        {nullptr, nullptr, nullptr, "en"},
    };
    for (const Case& c : cases) {
        test::EnvironmentGuard::Set("LC_ALL", c.lcAll);
        test::EnvironmentGuard::Set("LC_MESSAGES", c.lcMessages);
        test::EnvironmentGuard::Set("LANG", c.lang);
        // Follows the three variables, so that the lookup starts afresh with this row's values.
        Device::Reset();
        // Streaming a null char pointer is undefined behaviour, so unset variables are printed as
        // "-".
        EXPECT_EQ(Device::systemLanguage(), c.expected)
            << (c.lcAll ? c.lcAll : "-") << " " << (c.lcMessages ? c.lcMessages : "-") << " " << (c.lang ? c.lang : "-");
    }
}

TEST_F(DeviceTest, DefaultsAndRenderFollowingTheScreen) {
    EXPECT_EQ(Device::screenWidth(), 1920);
    EXPECT_EQ(Device::screenHeight(), 1080);
    EXPECT_EQ(Device::renderWidth(), 1920);
    EXPECT_EQ(Device::renderHeight(), 1080);
    EXPECT_EQ(Device::vSyncCount(), 1);
    EXPECT_EQ(Device::targetFrameRate(), 60);

    Device::SetScreenSize(2400, 1080);
    EXPECT_EQ(Device::renderWidth(), 2400);  // still following
    Device::SetRenderResolution(1200, 540);
    Device::SetScreenSize(800, 600);
    EXPECT_EQ(Device::renderWidth(), 1200);  // set on its own now
    EXPECT_EQ(Device::renderHeight(), 540);
    // Zero by zero drops the separate render size. Rendering follows the screen again and picks up
    // the current width of 800 at once, without another SetScreenSize.
    Device::SetRenderResolution(0, 0);
    EXPECT_EQ(Device::renderWidth(), 800);

    Device::SetVSyncCount(0);
    Device::SetTargetFrameRate(30);
    // Takes a full locale name and keeps only its language part.
    Device::SetSystemLanguage("ru_RU.UTF-8");
    EXPECT_EQ(Device::vSyncCount(), 0);
    EXPECT_EQ(Device::targetFrameRate(), 30);
    EXPECT_EQ(Device::systemLanguage(), "ru");

    Device::Reset();
    EXPECT_EQ(Device::screenWidth(), 1920);
    EXPECT_EQ(Device::renderWidth(), 1920);
    EXPECT_EQ(Device::targetFrameRate(), 60);
}

TEST_F(DeviceTest, ScreensNarrowerThanAllowedAreLetterboxedInTheMiddleOfTheWindow) {
    struct Case {
        int width, height;
        float minAspect;
        ScreenPlacement expected;
    };
    const float landscape = 4.0f / 3.0f;
    // For 720 x 1280 the narrowest allowed shape gives a height of 720 / (4/3) = 540, and the 740
    // left over is split evenly, so y is 370. With 601 x 1000 the remainder of 549 is odd and y
    // rounds down to 274. An empty window still gets a 1 x 1 screen, so later divisions by its
    // size stay defined.
    const Case cases[] = {
        {1280, 720, landscape, {0, 0, 1280, 720}},  // wider: the whole window
        {800, 600, landscape, {0, 0, 800, 600}},    // exactly the narrowest shape
        {720, 1280, landscape, {0, 370, 720, 540}},
        {1000, 1000, landscape, {0, 125, 1000, 750}},
        {601, 1000, landscape, {0, 274, 601, 451}},  // 450.75 rounds to 451
        {720, 1280, 0, {0, 0, 720, 1280}},          // no limit
        {0, 0, landscape, {0, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        ScreenPlacement p = Device::PlaceScreen(c.width, c.height, c.minAspect);
        EXPECT_EQ((std::array{p.x, p.y, p.width, p.height}),
                  (std::array{c.expected.x, c.expected.y, c.expected.width, c.expected.height}))
            << c.width << " x " << c.height;
    }

    int changes = 0;
    Device::ScreenSizeChanged += [&] { ++changes; };
    Device::SetWindowLayout(720, 1280, Device::PlaceScreen(720, 1280, landscape));
    EXPECT_EQ(Device::screenWidth(), 720);
    EXPECT_EQ(Device::screenHeight(), 540);
    // The drawable is the whole window, 1280 high, while the screen is just the 540-high band
    // inside it that starts at 370.
    EXPECT_EQ(Device::drawableHeight(), 1280);
    EXPECT_EQ(Device::screenPlacement().y, 370);
    EXPECT_EQ(changes, 1);
    Device::SetWindowLayout(720, 1280, Device::PlaceScreen(720, 1280, landscape));
    EXPECT_EQ(changes, 1);  // the same size is no change
}

TEST_F(DeviceTest, OverridesAreApplied) {
    // Gives the environment a language other than the default "en", so the later check for "de"
    // shows that the value came from the locale and was not left over from "--lang".
    test::EnvironmentGuard::Set("LC_ALL", "de_DE.UTF-8");
    Device::Reset();
    // Covers both spellings, a separate value and "=", as well as upper case in "RU" and in the
    // "X" of the size. The program name and "--scene 2" are not Device's options and must be
    // passed over without an error.
    const std::string error = Device::ApplyOverrides({"salto", "--lang", "RU", "--scene", "2", "--screen", "2400x1080",
                                                      "--render=1200X540", "--vsync", "0", "--fps=144"});
    EXPECT_EQ(error, "");
    EXPECT_EQ(Device::systemLanguage(), "ru");
    EXPECT_EQ(Device::screenWidth(), 2400);
    EXPECT_EQ(Device::screenHeight(), 1080);
    EXPECT_EQ(Device::renderWidth(), 1200);
    EXPECT_EQ(Device::renderHeight(), 540);
    EXPECT_EQ(Device::vSyncCount(), 0);
    EXPECT_EQ(Device::targetFrameRate(), 144);

    // Untouched facts keep their values; --screen alone moves the following render size.
    Device::Reset();
    EXPECT_EQ(Device::ApplyOverrides({"--screen", "1280x720"}), "");
    EXPECT_EQ(Device::renderWidth(), 1280);
    EXPECT_EQ(Device::systemLanguage(), "de");
    EXPECT_EQ(Device::ApplyOverrides({}), "");
}

TEST_F(DeviceTest, MalformedOverridesAreReportedAndChangeNothing) {
    struct Case {
        std::vector<std::string> args;
        const char* mentions;
    };
    // "24OOx1080" has the letter O in place of zeros, so parsing must not stop at the leading
    // digits. 99999999999999 does not fit in 32 bits and has to be refused, not wrapped into some
    // valid rate.
    const Case cases[] = {
        {{"--lang"}, "--lang needs a value"},
        {{"--lang", "russian"}, "--lang"},
        {{"--lang", "r1"}, "--lang"},
        {{"--lang="}, "--lang"},
        {{"--screen", "2400"}, "--screen"},
        {{"--screen", "2400x"}, "--screen"},
        {{"--screen", "x1080"}, "--screen"},
        {{"--screen", "-2400x1080"}, "--screen"},
        {{"--screen", "2400x1080x3"}, "--screen"},
        {{"--screen", "0x1080"}, "--screen"},
        {{"--screen", "99999x1080"}, "--screen"},
        {{"--screen", "24OOx1080"}, "--screen"},
        {{"--render", "1200*540"}, "--render"},
        {{"--vsync", "-1"}, "--vsync"},
        {{"--vsync", "5"}, "--vsync"},
        {{"--vsync", "one"}, "--vsync"},
        {{"--fps", "0"}, "--fps"},
        {{"--fps", "60.5"}, "--fps"},
        {{"--fps", "99999999999999"}, "--fps"},
        {{"--fps", ""}, "--fps"},
        {{"--fps"}, "--fps needs a value"},
    };
    for (const Case& c : cases) {
        // A valid override before the bad one must not be applied either.
        std::vector<std::string> args{"--fps", "30", "--screen", "640x480"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        // All arguments have to be checked before the first one is stored; otherwise the leading
        // "--fps 30" and "--screen 640x480" would show up in the checks below. As nothing may
        // change, the loop needs no Reset between rows.
        const std::string error = Device::ApplyOverrides(args);
        EXPECT_NE(error.find(c.mentions), std::string::npos) << c.args.back() << " -> " << error;
        EXPECT_EQ(Device::targetFrameRate(), 60) << c.args.back();
        EXPECT_EQ(Device::screenWidth(), 1920) << c.args.back();
    }
}

}  // namespace
}  // namespace salto
