// The wind's sway without a window: when it blows, which way, how it grows with height and that it
// follows game time.
#include <gtest/gtest.h>

#include "engine/core/Harness.h"
#include "engine/core/Time.h"
#include "engine/render/WindZone.h"

using namespace salto;

namespace {

class WindZoneTest : public ::testing::Test {
protected:
    // The time scale is static and outlives the harness. TearDown also runs when a check fails
    // halfway, so a test that stopped time does not leave it stopped for the next one.
    void TearDown() override { Time::SetTimeScale(1); }

    WindZone* MakeZone() {
        Object* o = harness.runtime().CreateObject("Wind");
        o->transform().SetEulerAngles({0, 90, 0});  // blowing towards +x
        return o->AddComponent<WindZone>();
    }

    Harness harness;
};

TEST_F(WindZoneTest, BlowsOnlyWhileAZoneIsEnabledOnAnActiveObject) {
    EXPECT_FALSE(WindZone::Current().active);
    WindZone* zone = MakeZone();
    EXPECT_TRUE(WindZone::Current().active);
    zone->gameObject()->SetActive(false);
    EXPECT_FALSE(WindZone::Current().active);
    // An inactive frame gives exactly zero, although this point is 5 high and has a weight of 1.
    EXPECT_EQ(WindZone::SwayOffset(WindZone::Current(), {0, 5, 0}, 1), Vector3(0));
    zone->gameObject()->SetActive(true);
    zone->SetEnabled(false);
    EXPECT_EQ(WindZone::main(), nullptr);
}

TEST_F(WindZoneTest, BendsAlongTheZoneFromTheGroundUp) {
    MakeZone();
    harness.Step(7);
    // One frame serves all the samples below, and the points keep the same x and z, so only height
    // and weight can change the result.
    const WindFrame wind = WindZone::Current();
    const Vector3 at2 = WindZone::SwayOffset(wind, {1, 2, 3}, 1);
    const Vector3 at4 = WindZone::SwayOffset(wind, {1, 4, 3}, 1);
    EXPECT_GT(at2.x, 0) << "downwind";
    EXPECT_NEAR(at2.y, 0, 1e-6f);
    EXPECT_NEAR(at2.z, 0, 1e-6f);
    EXPECT_NEAR(at4.x, 2 * at2.x, 1e-6f) << "twice as high, twice the bend";
    EXPECT_NEAR(WindZone::SwayOffset(wind, {1, 2, 3}, 3).x, 3 * at2.x, 1e-6f) << "in proportion to the weight";
    EXPECT_EQ(WindZone::SwayOffset(wind, {1, 0, 3}, 1), Vector3(0)) << "rooted at the ground";
    // Below the ground the bend stays at zero. Plain proportion to height would turn it upwind
    // here.
    EXPECT_EQ(WindZone::SwayOffset(wind, {1, -2, 3}, 1), Vector3(0));
    EXPECT_EQ(WindZone::SwayOffset(wind, {1, 2, 3}, 0), Vector3(0)) << "no weight, no sway";
}

TEST_F(WindZoneTest, GustsFollowGameTime) {
    MakeZone();
    const Vector3 tip{0, 6, 0};
    harness.Step(10);
    const Vector3 before = WindZone::SwayOffset(WindZone::Current(), tip, 1);
    // At scale 0 a Step moves no game time, so the sway afterwards must equal the earlier one
    // exactly, not just nearly.
    Time::SetTimeScale(0);
    harness.Step(30);
    EXPECT_EQ(WindZone::SwayOffset(WindZone::Current(), tip, 1), before) << "frozen while the game is paused";
    Time::SetTimeScale(1);
    harness.Step(30);
    EXPECT_NE(WindZone::SwayOffset(WindZone::Current(), tip, 1), before);
}

}  // namespace

namespace {

TEST(WindZonePlantRoot, ASurfaceBendsFromItsOwnFootOrThePlantItHangsOn) {
    Harness harness;
    Object* tree = harness.runtime().CreateObject("Tree");
    tree->transform().SetPosition({5, 12, -3});  // on a hill
    Object* part = harness.runtime().CreateObject("Part");
    part->transform().SetParent(&tree->transform(), false);
    part->transform().SetLocalPosition({0, 3, 0});
    Object* alone = harness.runtime().CreateObject("Alone");
    alone->transform().SetPosition({1, 2, 3});
    struct Case {
        const char* name;
        Object* surface;
        float localBottom;
        Vector3 root;
    };
    // The bottom decides the root. At 0 the surface stands on its own origin, and the part's local
    // 3 on the tree's 12 gives 15. At -1 the mesh reaches below its origin, so the root is the
    // parent's position, 12. Without a parent the surface's own position is used even at -1.
    const Case cases[] = {
        {"a mesh rising from its origin, as a tree's", part, 0.0f, {5, 15, -3}},
        {"a crown hung around its centre sits on its tree", part, -1.0f, {5, 12, -3}},
        {"hung around its centre with no plant above it", alone, -1.0f, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        const Vector3 root = WindZone::PlantRoot(c.surface->transform(), c.localBottom);
        EXPECT_NEAR(glm::length(root - c.root), 0, 1e-5f) << c.name;
    }
}

}  // namespace
