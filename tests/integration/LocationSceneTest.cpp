// The location scenes against the jumps set in them: every start point stands on a landable top at
// its height (or hangs from a bar with room to swing), every landing zone lies on a landable top at
// the zone's height with room for a short or long landing, nothing is in the way above them, and no
// coin sits inside a wall. Read from the shipped content, so a jump moved in the data without the
// scenery (or the other way round) fails here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Harness.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/platform/EngineSetup.h"
#include "game/character/CollisionController.h"
#include "game/data/GameDatabaseData.h"
#include "game/data/GameLevelData.h"
#include "game/data/LocationData.h"
#include "game/data/TutorialLevelData.h"
#include "game/level/LevelBoot.h"
#include "game/world/GameLocation.h"

namespace salto {
namespace {

// A top counts as "at" a height within this (the data and the scene are written to the centimetre).
constexpr float HEIGHT_TOLERANCE = 0.005f;
// Room the feet need on a start top, either side of the start point along x and z.
constexpr float FOOT_ROOM_X = 0.5f;
constexpr float FOOT_ROOM_Z = 0.4f;
// Room above a start point or a landing zone for the standing body.
constexpr float BODY_HEIGHT = 2.5f;
constexpr float BODY_HALF_WIDTH = 0.4f;
// How far a landing surface reaches past each end of its zone.
constexpr float ZONE_MARGIN = 0.5f;
// The body hangs about 2.3 below the bar and circles it; nothing may come nearer in the swing's plane.
constexpr float SWING_RADIUS = 2.5f;
constexpr float SWING_HALF_DEPTH = 0.5f;
// Half the size of the coin's model, rounded up, and the radius of its pick-up trigger (coin prefab).
constexpr float COIN_HALF_SIZE = 0.3f;
constexpr float COIN_TRIGGER_RADIUS = 0.45f;
// The standing body, from the feet, and the hanging one, from the hands, as boxes around the start.
constexpr float STANDING_TOP = 2.5f;
constexpr float HANGING_BOTTOM = 2.5f;

struct JumpCase {
    std::string name;
    int location = 0;
    bool bar = false;
    Vector3 start{0.0f}, left{0.0f}, right{0.0f};
    float flagOffsetZ = 0;
    std::vector<Vector3> coins;
};

std::vector<JumpCase> AllJumps(const GameDatabaseData& db) {
    std::vector<JumpCase> out;
    auto addLevels = [&](const std::vector<AssetRef<GameLevelData>>& levels, const std::string& kind) {
        for (std::size_t l = 0; l < levels.size(); ++l) {
            for (int j = 0; j < levels[l]->levelJumpCount(); ++j) {
                const JumpData& d = levels[l]->GetJumpData(j);
                JumpCase c;
                c.name = kind + " level " + std::to_string(l + 1) + ", jump " + std::to_string(j + 1);
                c.location = levels[l]->locationNumber();
                c.bar = d.jumpType() == JumpType::HorizontalBar;
                c.start = d.characterStartPosition();
                c.left = d.leftLandingPoint();
                c.right = d.rightLandingPoint();
                c.flagOffsetZ = d.flagOffsetZ();
                for (int k = 0; k < d.coinPositionCount(); ++k) c.coins.push_back(d.GetCoinPosition(k));
                out.push_back(c);
            }
        }
    };
    addLevels(db.gameLevelsData(), "classic");
    addLevels(db.gameLevelsFreedomData(), "freedom");
    const TutorialLevelData& tutorial = *db.tutorialLevelData();
    for (int j = 0; j < tutorial.levelJumpCount(); ++j) {
        const TutorialJumpData& d = tutorial.GetTutorialJumpData(j);
        JumpCase c;
        c.name = "tutorial jump " + std::to_string(j + 1);
        c.location = tutorial.LocationIndex();
        c.bar = d.characterJumpType() == CharacterJumpType::HorizontalBar;
        c.start = d.characterStartPosition();
        c.left = d.leftLandingPoint();
        c.right = d.rightLandingPoint();
        c.flagOffsetZ = d.flagOffsetZ();
        out.push_back(c);
    }
    return out;
}

// The solid, static colliders of the level layer, with their bounds, as the character meets them.
struct Solid {
    const Collider* collider;
    Bounds bounds;
};

std::string Describe(const Solid& s) {
    const Vector3 lo = s.bounds.min(), hi = s.bounds.max();
    char buf[160];
    std::snprintf(buf, sizeof buf, " x %.2f..%.2f y %.2f..%.2f z %.2f..%.2f", lo.x, hi.x, lo.y, hi.y, lo.z, hi.z);
    return "'" + s.collider->name() + "' [" + s.collider->tag() + "]" + buf;
}

class LocationScene {
public:
    LocationScene(const std::vector<std::string>& scenes, int sceneIndex) : _harness(std::make_unique<Harness>()) {
        EngineSetupOptions headless;
        _setupError = SetUpEngine(_harness->runtime(), headless).error;
        if (_setupError.empty()) _setupError = _harness->Boot(scenes, sceneIndex);
        std::vector<Collider*> colliders;
        _harness->runtime().FindComponents<Collider>(colliders, false);
        for (const Collider* c : colliders) {
            if (!c->enabled() || c->isTrigger() || c->attachedRigidbody() != nullptr) continue;
            if (c->layer() != CollisionController::LEVEL_LAYER) continue;
            _solids.push_back({c, c->bounds()});
        }
    }

    const std::string& error() const { return _setupError; }
    const std::vector<Solid>& solids() const { return _solids; }
    Runtime& runtime() { return _harness->runtime(); }

    // What a ray straight down from (x, fromY, z) hits first.
    const Solid* TopBelow(float x, float z, float fromY) const {
        const Solid* best = nullptr;
        for (const Solid& s : _solids) {
            const Vector3 lo = s.bounds.min(), hi = s.bounds.max();
            if (x < lo.x || x > hi.x || z < lo.z || z > hi.z || hi.y > fromY) continue;
            if (!best || hi.y > best->bounds.max().y) best = &s;
        }
        return best;
    }

    // Every solid overlapping the box, but for `except`.
    std::vector<const Solid*> Overlapping(const Bounds& box, const Solid* except = nullptr) const {
        std::vector<const Solid*> out;
        for (const Solid& s : _solids) {
            if (&s == except) continue;
            const Vector3 a = s.bounds.min(), b = s.bounds.max(), c = box.min(), d = box.max();
            if (a.x < d.x && b.x > c.x && a.y < d.y && b.y > c.y && a.z < d.z && b.z > c.z) out.push_back(&s);
        }
        return out;
    }

private:
    std::unique_ptr<Harness> _harness;
    std::string _setupError;
    std::vector<Solid> _solids;
};

// A landable top at `height` right below (x, z), or a message saying what is there instead.
::testing::AssertionResult LandableTopAt(const LocationScene& scene, float x, float z, float height) {
    const Solid* s = scene.TopBelow(x, z, height + HEIGHT_TOLERANCE);
    char where[96];
    std::snprintf(where, sizeof where, "(%.2f, %.2f, %.2f)", x, height, z);
    if (!s) return ::testing::AssertionFailure() << "nothing under " << where;
    if (std::fabs(s->bounds.max().y - height) > HEIGHT_TOLERANCE)
        return ::testing::AssertionFailure() << "the top under " << where << " is " << Describe(*s);
    if (!s->collider->CompareTag(CollisionController::LANDABLE_TAG))
        return ::testing::AssertionFailure() << "the top under " << where << " cannot be landed on: " << Describe(*s);
    return ::testing::AssertionSuccess();
}

// The same at each of the (x, z) points; reports the first point that fails.
::testing::AssertionResult LandableTopUnder(const LocationScene& scene, const std::vector<Vector2>& points, float height) {
    for (const Vector2& p : points) {
        ::testing::AssertionResult r = LandableTopAt(scene, p.x, p.y, height);
        if (!r) return r;
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult NothingIn(const LocationScene& scene, const Bounds& box, const std::string& what) {
    std::vector<const Solid*> in = scene.Overlapping(box);
    if (in.empty()) return ::testing::AssertionSuccess();
    auto failure = ::testing::AssertionFailure() << what << " is taken by";
    for (const Solid* s : in) failure << " " << Describe(*s);
    return failure;
}

Bounds Box(Vector3 lo, Vector3 hi) { return Bounds::FromMinMax(lo, hi); }

// The content and the location scenes are read once for all the cases: they are only looked at.
class LocationSceneTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        _content = new Harness();  // only its content database
        AssetDatabase& assets = _content->assets();
        _loadError = assets.TryLoad<GameDatabaseData>(GAME_DATABASE_PATH, _db);
        if (_loadError.empty()) _loadError = assets.TryLoad<SceneList>(SCENE_LIST_PATH, _sceneList);
        if (_loadError.empty()) _jumps = AllJumps(*_db);
    }
    static void TearDownTestSuite() {
        _scenes.clear();
        _jumps.clear();
        _db = nullptr;
        _sceneList = nullptr;
        delete _content;
        _content = nullptr;
    }
    void SetUp() override {
        ASSERT_EQ(_loadError, "");
        ASSERT_FALSE(_jumps.empty());
    }

    // The location's scene, loaded at its first use.
    static LocationScene& Scene(int location) {
        auto it = _scenes.find(location);
        if (it == _scenes.end()) {
            const int index = _db->locations().at(static_cast<std::size_t>(location))->sceneIndex();
            it = _scenes.emplace(location, std::make_unique<LocationScene>(_sceneList->scenes, index)).first;
        }
        return *it->second;
    }

    static inline Harness* _content = nullptr;
    static inline std::string _loadError;
    static inline AssetRef<GameDatabaseData> _db;
    static inline AssetRef<SceneList> _sceneList;
    static inline std::vector<JumpCase> _jumps;
    static inline std::map<int, std::unique_ptr<LocationScene>> _scenes;
};

TEST_F(LocationSceneTest, EveryStartPointHasAPlaceToStandOrABarToHang) {
    for (const JumpCase& j : _jumps) {
        SCOPED_TRACE(j.name);
        LocationScene& scene = Scene(j.location);
        ASSERT_EQ(scene.error(), "");
        const Vector3 p = j.start;
        if (!j.bar) {
            // The feet stand on the start point: a landable top at its height with room for them.
            EXPECT_TRUE(LandableTopUnder(scene, {{p.x - FOOT_ROOM_X, p.z - FOOT_ROOM_Z}, {p.x, p.z},
                                                 {p.x + FOOT_ROOM_X, p.z + FOOT_ROOM_Z}, {p.x - FOOT_ROOM_X, p.z + FOOT_ROOM_Z},
                                                 {p.x + FOOT_ROOM_X, p.z - FOOT_ROOM_Z}},
                                         p.y));
            EXPECT_TRUE(NothingIn(scene,
                                  Box({p.x - BODY_HALF_WIDTH, p.y + 0.02f, p.z - BODY_HALF_WIDTH},
                                      {p.x + BODY_HALF_WIDTH, p.y + BODY_HEIGHT, p.z + BODY_HALF_WIDTH}),
                                  "the room for the body above the start"));
            continue;
        }
        // The hands hold the start point: a thin bar through it across the line of jumps.
        const Solid* bar = nullptr;
        for (const Solid& s : scene.solids()) {
            const Vector3 size = s.bounds.size();
            if (s.bounds.Contains(p) && size.x <= 0.2f && size.y <= 0.2f && size.z >= 1.0f) bar = &s;
        }
        if (!bar) {
            ADD_FAILURE() << "no bar at the start point";
            continue;
        }
        // The swinging body circles the bar: nothing else within its reach in the swing's plane.
        for (const Solid& s : scene.solids()) {
            if (&s == bar || s.bounds.max().z < p.z - SWING_HALF_DEPTH || s.bounds.min().z > p.z + SWING_HALF_DEPTH)
                continue;
            const float dx = std::max({s.bounds.min().x - p.x, 0.0f, p.x - s.bounds.max().x});
            const float dy = std::max({s.bounds.min().y - p.y, 0.0f, p.y - s.bounds.max().y});
            EXPECT_GE(std::sqrt(dx * dx + dy * dy), SWING_RADIUS) << "in the swing: " << Describe(s);
        }
    }
}

TEST_F(LocationSceneTest, EveryLandingZoneLiesOnALandableTopAtItsHeight) {
    for (const JumpCase& j : _jumps) {
        SCOPED_TRACE(j.name);
        LocationScene& scene = Scene(j.location);
        ASSERT_EQ(scene.error(), "");
        ASSERT_LT(j.left.x, j.right.x) << "the left landing point is not left of the right one";
        // Flags stand at both points at the left point's height: the zone is level.
        EXPECT_NEAR(j.left.y, j.right.y, HEIGHT_TOLERANCE);
        const float y = j.left.y;
        const float mid = (j.left.x + j.right.x) * 0.5f;
        // Under the zone, under the four flags, and a little short of and past it.
        const float z = j.left.z, f = j.flagOffsetZ;
        EXPECT_TRUE(LandableTopUnder(scene,
                                     {{j.left.x - ZONE_MARGIN, z}, {j.left.x, z}, {mid, z}, {j.right.x, z},
                                      {j.right.x + ZONE_MARGIN, z}, {j.left.x, z - f}, {j.left.x, z + f},
                                      {j.right.x, z - f}, {j.right.x, z + f}},
                                     y));
        EXPECT_TRUE(NothingIn(scene,
                              Box({j.left.x - ZONE_MARGIN, y + 0.02f, j.left.z - j.flagOffsetZ},
                                  {j.right.x + ZONE_MARGIN, y + BODY_HEIGHT, j.left.z + j.flagOffsetZ}),
                              "the room above the landing zone"));
    }
}

// A coin is for the flight: not inside a wall, and not where the character already touches it
// before the take-off.
TEST_F(LocationSceneTest, CoinsAreFreeAndOutOfReachBeforeTheTakeOff) {
    for (const JumpCase& j : _jumps) {
        SCOPED_TRACE(j.name);
        LocationScene& scene = Scene(j.location);
        ASSERT_EQ(scene.error(), "");
        const Vector3 p = j.start;
        const Bounds body = j.bar ? Box({p.x - BODY_HALF_WIDTH, p.y - HANGING_BOTTOM, p.z - BODY_HALF_WIDTH},
                                        {p.x + BODY_HALF_WIDTH, p.y + 0.2f, p.z + BODY_HALF_WIDTH})
                                  : Box({p.x - BODY_HALF_WIDTH, p.y, p.z - BODY_HALF_WIDTH},
                                        {p.x + BODY_HALF_WIDTH, p.y + STANDING_TOP, p.z + BODY_HALF_WIDTH});
        for (const Vector3& c : j.coins) {
            EXPECT_TRUE(NothingIn(scene, Box(c - Vector3(COIN_HALF_SIZE), c + Vector3(COIN_HALF_SIZE)), "a coin's place"));
            const Vector3 nearest = glm::clamp(c, body.min(), body.max());
            char where[96];
            std::snprintf(where, sizeof where, "(%.2f, %.2f, %.2f)", c.x, c.y, c.z);
            EXPECT_GT(glm::length(c - nearest), COIN_TRIGGER_RADIUS)
                << "the coin at " << where << " touches the character before the take-off";
        }
    }
}

// Every location scene has its location object, and its data has a picture for each look: a
// missing sprite would draw the sky as a blank quad.
TEST_F(LocationSceneTest, EveryLocationHasItsLocationObjectAndBothLooks) {
    std::map<int, bool> seen;
    for (const JumpCase& j : _jumps) {
        if (seen[j.location]) continue;
        seen[j.location] = true;
        SCOPED_TRACE("location " + std::to_string(j.location));
        LocationScene& scene = Scene(j.location);
        ASSERT_EQ(scene.error(), "");
        std::vector<GameLocation*> locations;
        scene.runtime().FindComponents<GameLocation>(locations);
        EXPECT_EQ(locations.size(), 1u);
        const LocationData& data = *_db->locations().at(static_cast<std::size_t>(j.location));
        EXPECT_NE(data.skySpriteDay(), nullptr);
        EXPECT_NE(data.skySpriteNight(), nullptr);
    }
}

}  // namespace
}  // namespace salto
