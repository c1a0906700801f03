/*
 * Loads the shipped clips and game data from the content directory and checks the clips' length,
 * loudness and peak, plus the stereo image of loops. One table of paths and length limits feeds
 * both a parameterised test, which makes the clips with the installed soundfont, and a plain test
 * that makes them without it. ClipFactory keeps its configuration globally, so both reset it
 * before loading. The last test follows the music references in the menu and location data and
 * compares clip names.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>
#include <utility>

#include "engine/assets/AssetDatabase.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/ClipFactory.h"
#include "engine/audio/Loudness.h"
#include "engine/audio/SoundFontTestSupport.h"
#include "game/data/LocationData.h"
#include "game/data/MenuSettingsData.h"

using namespace salto;

namespace {

struct ShippedClip {
    const char* path;
    float minLength, maxLength;  // effects short enough to follow each other, loops long enough not to nag
};

const ShippedClip SHIPPED[] = {
    {"audio/takeoff.json", 0.1f, 1.5f},          {"audio/fall.json", 0.2f, 1.5f},
    {"audio/landing.json", 0.05f, 0.6f},         {"audio/landing_zone.json", 0.3f, 1.5f},
    {"audio/level_end.json", 0.8f, 3.0f},        {"audio/level_completed.json", 1.5f, 6.0f},
    {"audio/coin.json", 0.1f, 1.0f},             {"audio/ui_select.json", 0.02f, 0.3f},
    {"audio/purchase.json", 0.2f, 1.5f},         {"audio/music_menu.json", 15.0f, 90.0f},
    {"audio/music_hills.json", 15.0f, 90.0f},    {"audio/music_city.json", 15.0f, 90.0f},
    {"audio/music_mountains.json", 15.0f, 90.0f}, {"audio/music_harbour.json", 15.0f, 90.0f},
};

// GoogleTest finds this overload through the parameter's namespace and prints the path instead of
// the struct's raw bytes.
void PrintTo(const ShippedClip& c, std::ostream* os) { *os << c.path; }

// The path alone decides the kind: a loop whose name lacks this prefix would be measured as an
// effect and skip the stereo checks.
bool IsLoop(const std::string& path) { return path.find("audio/music_") == 0; }

// Gives 1 for equal sides, about 0 for unrelated ones and -1 for opposite ones. A level difference
// alone does not lower it: with r = l / 2 it is 0.5 / √0.25 = 1. Samples are read as interleaved
// pairs, so the clip must be stereo.
double Correlation(const AudioClip& clip) {
    double ll = 0, rr = 0, lr = 0;
    for (std::size_t f = 0; f < clip.frames(); ++f) {
        double l = clip.samples()[2 * f], r = clip.samples()[2 * f + 1];
        ll += l * l, rr += r * r, lr += l * r;
    }
    // The tiny term keeps the division defined for a silent side, where the result is 0.
    return lr / std::sqrt(ll * rr + 1e-30);
}

void ExpectLevelled(const AudioClip& clip, const ShippedClip& c) {
    EXPECT_GE(clip.length(), c.minLength);
    EXPECT_LE(clip.length(), c.maxLength);
    const ClipKind kind = IsLoop(c.path) ? ClipKind::Music : ClipKind::Effect;
    EXPECT_NEAR(Loudness::Measure(clip, kind), Loudness::TargetLufs(kind), 1.0);
    EXPECT_LE(Loudness::SamplePeak(clip.samples()), Loudness::CeilingGain() + 1e-4f);
}

class ShippedClipTest : public ::testing::TestWithParam<ShippedClip> {
protected:
    void TearDown() override { ClipFactory::Reset(); }
};

}  // namespace

// Every shipped clip as the game makes it with the soundfont: levelled to its target, under the
// ceiling; a loop stereo, without a seam, and no side cancelling the other out.
TEST_P(ShippedClipTest, MadeWithTheSoundFontItSitsOnItsTarget) {
    const ShippedClip& c = GetParam();
    ClipFactory::Reset();
    ClipFactory::Configure({test::InstalledSoundFont(), {}});
    AssetDatabase db(SALTO_CONTENT_DIR);
    std::shared_ptr<const AudioClip> clip;
    // TryLoad returns an error text, empty on success. Asserting on it prints the reason and stops
    // before the clip is dereferenced.
    ASSERT_EQ(db.TryLoad<AudioClip>(c.path, clip), "");
    ExpectLevelled(*clip, c);
    if (IsLoop(c.path)) {
        // This has to be asserted first, because the checks below read the samples in pairs.
        ASSERT_EQ(clip->channels(), 2);
        test::ExpectSeamlessLoop(clip->samples(), 2);
        EXPECT_GT(Correlation(*clip), 0.4) << "mono-compatible: the sides do not cancel";
        EXPECT_LT(Correlation(*clip), 0.995) << "the sides differ: instruments are placed";
    }
}

INSTANTIATE_TEST_SUITE_P(AudioContent, ShippedClipTest, ::testing::ValuesIn(SHIPPED),
                         [](const ::testing::TestParamInfo<ShippedClip>& info) {
                             // GoogleTest accepts only letters, digits and underscores here, so
                             // the six characters of "audio/" and the extension are cut:
                             // "audio/coin.json" becomes "coin".
                             std::string name = std::string(info.param.path).substr(6);
                             name = name.substr(0, name.find('.'));
                             return name;
                         });

// Without a soundfont every clip still plays, synthesised and levelled the same way.
TEST(AudioContent, WithoutTheSoundFontEveryClipIsSynthesisedAndLevelled) {
    // Nothing is configured after the reset, so the factory has no soundfont to draw on.
    ClipFactory::Reset();
    AssetDatabase db(SALTO_CONTENT_DIR);
    for (const ShippedClip& c : SHIPPED) {
        SCOPED_TRACE(c.path);
        std::shared_ptr<const AudioClip> clip;
        ASSERT_EQ(db.TryLoad<AudioClip>(c.path, clip), "");
        ExpectLevelled(*clip, c);
    }
}

TEST(AudioContent, MenuAndEachLocationPlayTheirOwnLoops) {
    AssetDatabase db(SALTO_CONTENT_DIR);
    auto menu = db.Load<MenuSettingsData>("data/MenuSettings.json");
    ASSERT_TRUE(menu->backgroundMusic());
    EXPECT_EQ(menu->backgroundMusic()->name(), "audio/music_menu.json");
    // Each location its own loop: a location's data begun as a copy of another's keeps the other's music.
    const std::pair<const char*, const char*> locations[] = {
        {"data/locations/Hills.json", "audio/music_hills.json"},
        {"data/locations/City.json", "audio/music_city.json"},
        {"data/locations/Harbour.json", "audio/music_harbour.json"},
        {"data/locations/Mountains.json", "audio/music_mountains.json"},
    };
    for (const auto& [data, music] : locations) {
        SCOPED_TRACE(data);
        auto location = db.Load<LocationData>(data);
        ASSERT_TRUE(location->backgroundMusic());
        EXPECT_EQ(location->backgroundMusic()->name(), music);
    }
}
