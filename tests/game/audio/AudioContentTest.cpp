#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/assets/AssetDatabase.h"
#include "engine/audio/AudioClip.h"
#include "game/data/LocationData.h"
#include "game/data/MenuSettingsData.h"

using namespace salto;

// The shipped effects and loops render, are clearly audible, do not clip, and last as their use
// needs: effects short enough to follow each other, music long enough not to nag as a loop.
TEST(AudioContent, ShippedClipsRenderAudibleAndUnclipped) {
    AssetDatabase db(SALTO_CONTENT_DIR);
    struct Case {
        const char* path;
        float minLength, maxLength;
    };
    const Case cases[] = {
        {"audio/takeoff.json", 0.1f, 1.0f},      {"audio/fall.json", 0.2f, 1.5f},
        {"audio/landing.json", 0.05f, 0.6f},     {"audio/landing_zone.json", 0.3f, 1.5f},
        {"audio/level_end.json", 0.8f, 3.0f},    {"audio/coin.json", 0.1f, 1.0f},
        {"audio/ui_select.json", 0.02f, 0.3f},   {"audio/purchase.json", 0.2f, 1.5f},
        {"audio/music_menu.json", 15.0f, 90.0f}, {"audio/music_hills.json", 15.0f, 90.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::shared_ptr<const AudioClip> clip;
        ASSERT_EQ(db.TryLoad<AudioClip>(c.path, clip), "");
        EXPECT_GE(clip->length(), c.minLength);
        EXPECT_LE(clip->length(), c.maxLength);
        float peak = 0;
        std::size_t clipped = 0;
        for (float s : clip->samples()) {
            peak = std::max(peak, std::fabs(s));
            if (std::fabs(s) >= 0.999f) ++clipped;
        }
        EXPECT_GT(peak, 0.2f);
        EXPECT_EQ(clipped, 0u);
    }
}

TEST(AudioContent, MenuAndLocationPlayTheirLoops) {
    AssetDatabase db(SALTO_CONTENT_DIR);
    auto menu = db.Load<MenuSettingsData>("data/MenuSettings.json");
    auto hills = db.Load<LocationData>("data/locations/Hills.json");
    ASSERT_TRUE(menu->backgroundMusic());
    ASSERT_TRUE(hills->backgroundMusic());
    EXPECT_EQ(menu->backgroundMusic()->name(), "audio/music_menu.json");
    EXPECT_EQ(hills->backgroundMusic()->name(), "audio/music_hills.json");
}
