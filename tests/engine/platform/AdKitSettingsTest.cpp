/*
 * Checks how command-line options change the shared ad settings, with one table of accepted
 * argument lists and one of rejected ones. A row resets the settings, hands its arguments to
 * ApplyAdKitOverrides and compares the returned string, which is empty on success and the error
 * message otherwise. It then reads the settings back through current(), so a row pins both the
 * message and the state left behind.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/ads/AdKitSettings.h"

namespace salto {
namespace {

class AdsKitSettingsTest : public ::testing::Test {
protected:
    void SetUp() override { AdKitSettings::Reset(); }
    void TearDown() override { AdKitSettings::Reset(); }
};

TEST_F(AdsKitSettingsTest, OverridesAreApplied) {
    struct Case {
        std::vector<std::string> args;
        bool offline;
        float latency;
        float fill;
    } cases[] = {
        {{}, false, AdKitSettings::DEFAULT_LATENCY_SECONDS, 1.0f},
        {{"--ads-offline"}, true, AdKitSettings::DEFAULT_LATENCY_SECONDS, 1.0f},
        {{"--ads-latency", "0.25", "--ads-fill", "0.5"}, false, 0.25f, 0.5f},
        {{"--ads-latency=3", "--ads-fill=0"}, false, 3.0f, 0.0f},
        {{"--ads-latency", "0", "--ads-fill", "1"}, false, 0.0f, 1.0f},
        // Other options, with their values, are someone else's.
        {{"--lang", "ru", "--headless", "--ads-fill", ".75", "--frames", "10"}, false,
         AdKitSettings::DEFAULT_LATENCY_SECONDS, 0.75f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        // SetUp runs once per test, not per row. Without this reset the "--ads-offline" row would
        // leave offline set for the next row, which expects false.
        AdKitSettings::Reset();
        EXPECT_EQ(ApplyAdKitOverrides(c.args), "");
        const AdKitSettings& s = AdKitSettings::current();
        EXPECT_EQ(s.offline, c.offline);
        EXPECT_FLOAT_EQ(s.latencySeconds, c.latency);
        EXPECT_FLOAT_EQ(s.fillRate, c.fill);
    }
}

TEST_F(AdsKitSettingsTest, MalformedOverridesAreReportedAndChangeNothing) {
    // NaN compares false with both 0 and 600, so a check that only looks for values below or above
    // the range would let it through. "2s" and "50%" start with a valid number, so the whole text
    // has to parse.
    struct Case {
        std::vector<std::string> args;
        std::string error;
    } cases[] = {
        {{"--ads-latency"}, "--ads-latency needs a value"},
        {{"--ads-fill"}, "--ads-fill needs a value"},
        {{"--ads-latency", "soon"}, "--ads-latency expects seconds from 0 to 600, got \"soon\""},
        {{"--ads-latency", "-1"}, "--ads-latency expects seconds from 0 to 600, got \"-1\""},
        {{"--ads-latency", "nan"}, "--ads-latency expects seconds from 0 to 600, got \"nan\""},
        {{"--ads-latency=2s"}, "--ads-latency expects seconds from 0 to 600, got \"2s\""},
        {{"--ads-latency="}, "--ads-latency expects seconds from 0 to 600, got \"\""},
        {{"--ads-fill", "1.5"}, "--ads-fill expects a fraction from 0 to 1, got \"1.5\""},
        {{"--ads-fill", "50%"}, "--ads-fill expects a fraction from 0 to 1, got \"50%\""},
        {{"--ads-offline=yes"}, "--ads-offline takes no value, got \"yes\""},
        // A good option before a bad one is not applied either.
        {{"--ads-offline", "--ads-fill", "0.5", "--ads-latency", "x"},
         "--ads-latency expects seconds from 0 to 600, got \"x\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        AdKitSettings::Reset();
        EXPECT_EQ(ApplyAdKitOverrides(c.args), c.error);
        const AdKitSettings& s = AdKitSettings::current();
        // The defaults stand for "nothing changed". In the last row, options applied as they are
        // read would leave offline true and a fill rate of 0.5.
        EXPECT_FALSE(s.offline);
        EXPECT_FLOAT_EQ(s.latencySeconds, AdKitSettings::DEFAULT_LATENCY_SECONDS);
        EXPECT_FLOAT_EQ(s.fillRate, 1.0f);
    }
}

}  // namespace
}  // namespace salto
