// Clouds, the car road and snow in a location, and the menu's sliding pictures: each moves in
// scaled game time and wraps or ends exactly where its range says.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/MenuBackgroundAnimationSystem.h"
#include "game/world/CarRoadManager.h"
#include "game/world/ScratchContent.h"
#include "support/AllocationCounter.h"

namespace salto {
namespace {

// Quarter-second frames and speeds in whole units per quarter second keep every position exact.
constexpr double FRAME = 0.25;

// At speed 4 a quarter-second frame moves a cloud 1 unit to the left. A starts half a unit inside
// minX, so its first frame carries it to -10.5 and out of range, while B goes from 5 to 4 and
// stays inside. The transform list and the renderer list name the same two objects.
const char* CLOUDS = R"({"root": {"name": "Clouds", "components": [{"type": "CloudMovementSystem",
    "_cloudTransforms": [{"ref": "A"}, {"ref": "B"}], "_cloudRenderers": [{"ref": "A"}, {"ref": "B"}],
    "speed": 4, "minX": -10, "maxX": 20}],
  "children": [{"name": "A", "position": [-9.5, 3, 7], "components": [{"type": "SpriteRenderer"}]},
               {"name": "B", "position": [5, 1, 2], "components": [{"type": "SpriteRenderer"}]}]}})";

// A flake falls 8 * 0.25 = 2 units per frame. A starts at 1 and passes the minimum of 0 on its
// first frame; B starts at 20 and only falls to 18.
const char* SNOW = R"({"root": {"name": "Snow", "components": [{"type": "SnowfallSystem",
    "_snowflakes": [{"ref": "A"}, {"ref": "B"}], "_snowfallSpeed": 8,
    "_startFlakeLocalPositionY": 30, "_minFlakeLocalPositionY": 0}],
  "children": [{"name": "A", "position": [1, 1, 2]}, {"name": "B", "position": [4, 20, 5]}]}})";

// The road runs from x = 0 to x = 3 at one unit per frame; the start rotations turn the car's right
// axis against its travel: 180 degrees about y for the drive to the right, none for the left.
const char* ROAD = R"({"root": {"name": "Road", "components": [{"type": "CarRoadManager",
    "_carTransform": {"ref": "Car"}, "_carMeshRenderer": {"ref": "Car"},
    "_carMaterials": ["materials/red.json", "materials/blue.json", "materials/green.json"],
    "_carSpeed": 4, "_carStartPositionLeft": [0, 0, 1], "_carStartPositionLeftQuaternion": [0, 180, 0],
    "_carStartPositionRight": [3, 0, 1], "_carStartPositionRightQuaternion": [0, 0, 0],
    "_minSecondsForStartMoving": 1, "_maxSecondsForStartMoving": 1}],
  "children": [{"name": "Car", "components": [{"type": "MeshRenderer", "shape": "box"}]}]}})";

// Equal minimum and maximum speeds leave 4 as the one possible speed, which is 1 unit per frame.
// Far starts exactly on the maximum and Near half a unit short of it, so a single frame shows both
// sides of the comparison.
const char* MENU = R"({"root": {"name": "Background", "components": [{"type": "MenuBackgroundAnimationSystem",
    "_translatePositionSpeedMin": 4, "_translatePositionSpeedMax": 4, "_minAnchorPositionX": -100,
    "_maxAnchorPositionX": 100, "_animationImagesRectT": [{"ref": "Far"}, {"ref": "Near"}]}],
  "children": [{"name": "Far", "components": [{"type": "RectTransform", "anchoredPosition": [100, 12]}]},
               {"name": "Near", "components": [{"type": "RectTransform", "anchoredPosition": [99.5, -3]}]}]}})";

class AmbientSystemsTest : public ::testing::Test {
protected:
    void SetUp() override {
        content.Write("prefabs/clouds.json", CLOUDS);
        content.Write("prefabs/snow.json", SNOW);
        content.Write("prefabs/road.json", ROAD);
        std::string slow = ROAD;
        const std::string wait = R"("_minSecondsForStartMoving": 1, "_maxSecondsForStartMoving": 1)";
        // The text in wait must match ROAD character for character: when find fails it returns
        // npos, and replace then throws std::out_of_range. A wait of 100 seconds is 400 frames,
        // long enough for this road to be still waiting while the other systems are exercised.
        slow.replace(slow.find(wait), wait.size(), R"("_minSecondsForStartMoving": 100, "_maxSecondsForStartMoving": 100)");
        content.Write("prefabs/slow_road.json", slow);
        content.Write("prefabs/menu.json", MENU);
        for (const char* paint : {"red", "blue", "green"})
            content.Write(std::string("materials/") + paint + ".json", R"({"color": "#808080"})");
        content.harness().SetFrameTime(FRAME);
        content.harness().runtime().SetPicturesWatched(true);  // clouds and snow move only in view
        // A fixed seed repeats the same random draws on each run. RoadDriving replaces it with
        // seeds of its own.
        Random::Seed(7);
    }
    // The time scale is static and outlives the fixture, so a test that set it to zero must not
    // leave it there for the next one.
    void TearDown() override { Time::SetTimeScale(1); }

    static Vector3 Local(Object* root, const char* child) { return root->transform().Find(child)->localPosition(); }
    static Vector2 Anchored(Object* root, const char* child) {
        return root->transform().Find(child)->gameObject()->GetComponent<RectTransform>()->anchoredPosition();
    }

    // Steps frames until the road starts a drive in `state`, reseeding until the draw goes that way.
    CarRoadManager* RoadDriving(CarRoadState state) {
        // The seed is set before the road is created, so whatever the road draws from then on
        // follows from that seed. A road that sets off the wrong way is destroyed before the next
        // attempt, which leaves the caller with just the road it asked for.
        for (std::uint32_t seed = 1; seed < 64; ++seed) {
            Random::Seed(seed);
            Object* road = content.Instantiate("prefabs/road.json");
            auto* manager = road->GetComponent<CarRoadManager>();
            // Stepping stops on the frame in which the drive begins, so the caller finds the car
            // at its start position, not yet moved.
            content.harness().StepUntil([&] { return manager->carRoadState() != CarRoadState::WaitForMoving; }, 20);
            if (manager->carRoadState() == state) return manager;
            content.runtime().Destroy(road);
            content.harness().Step();
        }
        // The fatal ASSERT macros cannot be used in a function that returns a value. The failure
        // is recorded here instead, and callers must check for null before they use the road.
        ADD_FAILURE() << "no seed started that drive";
        return nullptr;
    }

    test::ScratchContent content;
};

// Clouds move first and are checked afterwards, so the wrap shows in the same frame as the
// crossing. The half unit of overshoot is dropped: A lands on 20, not on 19.5.
TEST_F(AmbientSystemsTest, ACloudBelowMinXIsPlacedAtExactlyMaxX) {
    Object* clouds = content.Instantiate("prefabs/clouds.json");
    content.harness().Step();
    // A moved from -9.5 to -10.5, below minX: at maxX, at its height and depth.
    EXPECT_EQ(Local(clouds, "A"), Vector3(20, 3, 7));
    EXPECT_EQ(Local(clouds, "B"), Vector3(4, 1, 2));
    content.harness().Step();
    // The frame after a wrap is an ordinary one again: 20 - 1 = 19.
    EXPECT_EQ(Local(clouds, "A"), Vector3(19, 3, 7));
}

// As with the clouds, the fall comes before the check, and a flake that has wrapped rests at
// exactly 30 for that frame. Only the height changes; x and z stay as they were placed.
TEST_F(AmbientSystemsTest, SnowflakesStartAgainFromTheTop) {
    Object* snow = content.Instantiate("prefabs/snow.json");
    content.harness().Step();
    EXPECT_EQ(Local(snow, "A"), Vector3(1, 30, 2)) << "fell from 1 to -1, below the lowest height";
    EXPECT_EQ(Local(snow, "B"), Vector3(4, 18, 5));
}

// Here the check comes before the move, the reverse of clouds and snow. A picture at or past 100
// jumps to -100 and does not move in that frame; one below 100 moves without a second check. Near
// therefore goes 99.5, 100.5, -100, and is past the maximum for one frame.
TEST_F(AmbientSystemsTest, MenuPicturesWrapAtTheMaximum) {
    Object* menu = content.Instantiate("prefabs/menu.json");
    auto* system = menu->GetComponent<MenuBackgroundAnimationSystem>();
    // One speed is kept for each picture in the list.
    ASSERT_EQ(system->animationImagesSpeed().size(), 2u);
    content.harness().Step();
    EXPECT_EQ(Anchored(menu, "Far"), Vector2(-100, 12)) << "exactly at the maximum: jumps to the minimum";
    EXPECT_EQ(Anchored(menu, "Near"), Vector2(100.5f, -3)) << "below the maximum: moves, even past it";
    content.harness().Step();
    EXPECT_EQ(Anchored(menu, "Far"), Vector2(-99, 12));
    EXPECT_EQ(Anchored(menu, "Near"), Vector2(-100, -3));
}

TEST_F(AmbientSystemsTest, ADriveEndsOnTheFirstFrameThatBeginsAtTheFarEnd) {
    struct Case {
        CarRoadState state;
        float startX, endX;
    } cases[] = {{CarRoadState::MovingToRight, 0, 3}, {CarRoadState::MovingToLeft, 3, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state == CarRoadState::MovingToRight ? "to the right" : "to the left");
        CarRoadManager* road = RoadDriving(c.state);
        ASSERT_NE(road, nullptr);
        Object* car = road->transform()->Find("Car")->gameObject();
        EXPECT_TRUE(car->activeSelf());
        EXPECT_EQ(car->transform().localPosition(), Vector3(c.startX, 0, 1));
        EXPECT_NE(car->GetComponent<MeshRenderer>()->sharedMaterial(), nullptr) << "painted";
        // The sign of travel lets one loop check both drives: x goes 1, 2, 3 to the right and 2,
        // 1, 0 to the left.
        const float dir = c.endX > c.startX ? 1.0f : -1.0f;
        for (int frame = 1; frame <= 3; ++frame) {
            content.harness().Step();
            // On the third frame the car has already reached the far end and still shows, because
            // arriving does not end the drive.
            EXPECT_TRUE(car->activeSelf()) << "frame " << frame;
            EXPECT_NEAR(car->transform().localPosition().x, c.startX + dir * static_cast<float>(frame), 1e-5f);
        }
        // This frame begins at the far end: the drive ends before any move and the car hides.
        content.harness().Step();
        EXPECT_FALSE(car->activeSelf());
        EXPECT_EQ(road->carRoadState(), CarRoadState::WaitForMoving);
        EXPECT_NEAR(car->transform().localPosition().x, c.endX, 1e-5f);
        // The wait for the next car starts again from zero.
        EXPECT_EQ(road->timer(), 0);
        content.runtime().Destroy(road->gameObject());
        content.harness().Step();
    }
}

TEST_F(AmbientSystemsTest, EveryCarPaintIsUsed) {
    Object* road = content.Instantiate("prefabs/road.json");
    auto* manager = road->GetComponent<CarRoadManager>();
    auto* renderer = road->transform().Find("Car")->gameObject()->GetComponent<MeshRenderer>();
    std::set<const Material*> paints;
    // With a 1 in 3 draw, the chance that 40 drives miss one of the three paints is below one in a
    // million, and the fixture's seed makes the outcome repeatable.
    for (int drive = 0; drive < 40; ++drive) {
        content.harness().StepUntil([&] { return manager->carRoadState() != CarRoadState::WaitForMoving; }, 20);
        paints.insert(renderer->sharedMaterial().get());
        // Waiting for the drive to end keeps one drive from being counted twice.
        content.harness().StepUntil([&] { return manager->carRoadState() == CarRoadState::WaitForMoving; }, 20);
    }
    EXPECT_EQ(paints.size(), 3u);
}

TEST_F(AmbientSystemsTest, CloudsAndSnowStandStillWhileNobodyWatchesThePictures) {
    Object* clouds = content.Instantiate("prefabs/clouds.json");
    Object* snow = content.Instantiate("prefabs/snow.json");
    content.harness().runtime().SetPicturesWatched(false);
    content.harness().Step(3);
    EXPECT_EQ(Local(clouds, "B"), Vector3(5, 1, 2));
    EXPECT_EQ(Local(snow, "B"), Vector3(4, 20, 5));
    content.harness().runtime().SetPicturesWatched(true);
    content.harness().Step();
    // One frame's move, 5 to 4: the three unwatched frames are not made up for afterwards.
    EXPECT_EQ(Local(clouds, "B"), Vector3(4, 1, 2));
    EXPECT_EQ(Local(snow, "B"), Vector3(4, 18, 5));
}

TEST_F(AmbientSystemsTest, NothingMovesAtTimeScaleZero) {
    Object* clouds = content.Instantiate("prefabs/clouds.json");
    Object* snow = content.Instantiate("prefabs/snow.json");
    Object* menu = content.Instantiate("prefabs/menu.json");
    Object* waiting = content.Instantiate("prefabs/slow_road.json");
    content.harness().Step();  // Start: the road waits
    CarRoadManager* driving = RoadDriving(CarRoadState::MovingToRight);
    ASSERT_NE(driving, nullptr);
    auto* wait = waiting->GetComponent<CarRoadManager>();
    ASSERT_EQ(wait->carRoadState(), CarRoadState::WaitForMoving);
    // The reference values are read after RoadDriving, since the frames it steps also move the
    // clouds, snow and pictures and run this road's timer.
    const float waited = wait->timer();
    const Vector3 cloud = Local(clouds, "B"), flake = Local(snow, "B");
    const Vector2 picture = Anchored(menu, "Far");
    const Vector3 car = driving->transform()->Find("Car")->localPosition();

    Time::SetTimeScale(0);
    {
        // Counting begins after the prefabs are built and the reference values are taken, so only
        // the eight stopped frames are measured.
        AllocationCounter allocations;
        content.harness().Step(8);
        EXPECT_EQ(allocations.count(), 0u) << "the ambient systems allocate nothing per frame";
    }
    // Equality is exact, with no tolerance: a frame of zero length must leave each value
    // untouched.
    EXPECT_EQ(Local(clouds, "B"), cloud);
    EXPECT_EQ(Local(snow, "B"), flake);
    EXPECT_EQ(Anchored(menu, "Far"), picture);
    EXPECT_EQ(driving->transform()->Find("Car")->localPosition(), car);
    EXPECT_EQ(wait->timer(), waited);
    EXPECT_EQ(wait->carRoadState(), CarRoadState::WaitForMoving);
}

}  // namespace
}  // namespace salto
