/*
 * Saves a window's place, size and fullscreen flag through WindowSettings and loads them back into
 * a WindowOptions, using a preference store in memory. Load changes only what it finds stored and
 * in range; the rest keeps the defaults of WindowOptions.
 */
#include "game/data/WindowSettings.h"

#include <gtest/gtest.h>

#include "engine/platform/MemoryPreferenceStore.h"
#include "engine/platform/Preferences.h"
#include "game/data/StoredValue.h"

namespace salto {
namespace {

class WindowSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Preferences::Use(&store);
        StoredValue::ResetForTests();
    }
    // The store is a member of the fixture, so Preferences must drop it before it is destroyed.
    void TearDown() override { Preferences::Use(nullptr); }
    MemoryPreferenceStore store;
};

TEST_F(WindowSettingsTest, AWindowOpensWhereItWasClosed) {
    // A negative x is a valid place and must come back unchanged.
    WindowSettings::Save({-200, 40, 1024, 700, true});
    WindowOptions o;
    WindowSettings::Load(o, false);
    EXPECT_EQ(o.x, -200);
    EXPECT_EQ(o.y, 40);
    EXPECT_EQ(o.width, 1024);
    EXPECT_EQ(o.height, 700);
    EXPECT_TRUE(o.fullscreen);

    // A size asked for on the command line wins; the place is still the old one.
    WindowOptions asked;
    asked.width = 800;
    asked.height = 600;
    WindowSettings::Load(asked, true);
    EXPECT_EQ(asked.width, 800);
    EXPECT_EQ(asked.height, 600);
    EXPECT_EQ(asked.x, -200);
}

TEST_F(WindowSettingsTest, NothingStoredOrValuesOutOfRangeOpenTheDefaultWindow) {
    const WindowOptions defaults;
    WindowOptions fresh;
    WindowSettings::Load(fresh, false);
    EXPECT_EQ(fresh.width, defaults.width);
    EXPECT_EQ(fresh.x, WindowOptions::CENTERED);
    EXPECT_FALSE(fresh.fullscreen);

    // One side is too small and the other too large, and both fall back to the default. A
    // fullscreen value of 7 counts as off.
    store.SetInt(WindowSettings::WIDTH_KEY, 12);
    store.SetInt(WindowSettings::HEIGHT_KEY, 900000);
    store.SetInt(WindowSettings::X_KEY, 100);  // no y: no position
    store.SetInt(WindowSettings::FULLSCREEN_KEY, 7);
    WindowOptions damaged;
    WindowSettings::Load(damaged, false);
    EXPECT_EQ(damaged.width, defaults.width);
    EXPECT_EQ(damaged.height, defaults.height);
    EXPECT_EQ(damaged.x, WindowOptions::CENTERED);
    EXPECT_EQ(damaged.y, WindowOptions::CENTERED);
    EXPECT_FALSE(damaged.fullscreen);

    // Now both coordinates are stored, but y is out of range. The usable x of 100 is dropped with
    // it: a position counts only as a pair.
    store.SetInt(WindowSettings::Y_KEY, -99999999);
    WindowOptions far;
    WindowSettings::Load(far, false);
    EXPECT_EQ(far.x, WindowOptions::CENTERED);
    EXPECT_EQ(far.y, WindowOptions::CENTERED);
}

}  // namespace
}  // namespace salto
