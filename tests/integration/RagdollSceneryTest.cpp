// Falls in the real locations: a falling ragdoll and the character's body stay out of the scenery,
// however fast they hit it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Harness.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/platform/EngineSetup.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/character/Character.h"
#include "game/character/RagdollController.h"
#include "game/data/GameDatabase.h"
#include "game/data/GameLevelData.h"
#include "game/data/JumpData.h"
#include "game/level/JumpSolver.h"
#include "game/level/LevelBoot.h"

using namespace salto;

namespace {

struct Depth {
    float depth = 0;
    std::string part, scenery;
    int jump = -1;
    std::string input;
};

// A box of the scenery in its object's space: a collider, or what a course structure shows.
struct SolidBox {
    const Transform* transform;
    Vector3 min, max;
    std::string name;
};

// How deep a point lies inside a box (0 outside), in metres.
float DepthInside(const SolidBox& box, const Vector3& world) {
    const Vector3 local = box.transform->InverseTransformPoint(world);
    const Vector3 scale = box.transform->lossyScale();
    float depth = 1e9f;
    for (int a = 0; a < 3; ++a) {
        const float inside = std::min(local[a] - box.min[a], box.max[a] - local[a]) * std::abs(scale[a]);
        if (inside <= 0) return 0;
        depth = std::min(depth, inside);
    }
    return depth;
}

// Every collider of the location, and every box the course shows: a body inside what the player sees
// as stone or wood has gone through it, whether or not the scenery had a collider there.
std::vector<SolidBox> SceneryBoxes(Runtime& rt) {
    std::vector<SolidBox> out;
    std::vector<BoxCollider*> colliders;
    rt.Find("Location")->GetComponentsInChildren<BoxCollider>(colliders, false);
    for (BoxCollider* c : colliders)
        out.push_back({c->transform(), c->center() - 0.5f * c->size(), c->center() + 0.5f * c->size(),
                       c->gameObject()->name()});
    std::vector<MeshRenderer*> shown;
    rt.Find("Location/Course")->GetComponentsInChildren<MeshRenderer>(shown, false);
    for (MeshRenderer* r : shown)
        if (r->mesh()) out.push_back({r->transform(), r->mesh()->boundsMin(), r->mesh()->boundsMax(), r->gameObject()->name()});
    return out;
}

// The centre of each solid collider of a ragdoll part (its own and those of its unbodied children).
void PartCentres(const Object& part, std::vector<std::pair<std::string, Vector3>>& out) {
    const Transform& t = part.transform();
    if (auto* s = part.GetComponent<SphereCollider>()) out.push_back({part.name(), t.TransformPoint(s->center())});
    if (auto* c = part.GetComponent<CapsuleCollider>()) out.push_back({part.name(), t.TransformPoint(c->center())});
    if (auto* b = part.GetComponent<BoxCollider>()) out.push_back({part.name(), t.TransformPoint(b->center())});
}

}  // namespace

// A level of each place; past the first, the one with its highest starts: the fastest falls hit hardest.
struct Place {
    const char* name;
    bool freedom;  // the freedom list, else the classic list
    int index;     // in that list, from 0
};
const Place HILLS_FREEDOM = {"Hills", true, 0};  // the stone wall a head once sank into
const Place HIGH_STARTS[] = {
    {"HillsHigh", false, 4},   // starts up to 10 m, the course past x = 500
    {"City", false, 9},        // 9 to 13 m, over awnings and parapets
    {"Mountains", false, 14},  // 11 to 14 m onto crags and timber
    {"Harbour", false, 17},    // up to 18.2 m onto containers, cranes and quays
};

class RagdollScenery : public ::testing::TestWithParam<Place> {
protected:
    void SetUp() override {
        Preferences::Use(nullptr);
        GameDatabase::ResetForTests();
        SetUpEngine(h.runtime(), {});
        ASSERT_EQ(BootGame(h.runtime(), h.assets()), "");
        const Place& place = GetParam();
        const auto& list = place.freedom ? GameDatabase::gameLevelsFreedom() : GameDatabase::gameLevels();
        ASSERT_LT(place.index, static_cast<int>(list.size()));
        level = list[place.index].data.get();
        ASSERT_EQ(LoadLevelLocation(h.runtime(), *level), "");
    }
    void TearDown() override { GameDatabase::ResetForTests(); }
    Harness h;
    const GameLevelData* level = nullptr;
};
class RagdollFalls : public RagdollScenery {};

// What a falling body can reach and the player sees as stone or timber has a collider: parts thinner
// than THIN (ladder rungs, door leaves, pennants) are decoration a body may brush through.
TEST_P(RagdollScenery, EveryBoxTheCourseShowsIsSolid) {
    constexpr float THIN = 0.1f;
    std::vector<SolidBox> colliders;
    std::vector<BoxCollider*> all;
    h.runtime().Find("Location")->GetComponentsInChildren<BoxCollider>(all, false);
    for (BoxCollider* c : all)
        colliders.push_back({c->transform(), c->center() - 0.5f * c->size(), c->center() + 0.5f * c->size(),
                             c->gameObject()->name()});
    std::vector<MeshRenderer*> shown;
    h.runtime().Find("Location/Course")->GetComponentsInChildren<MeshRenderer>(shown, false);
    int checked = 0;
    for (MeshRenderer* r : shown) {
        if (!r->mesh()) continue;
        const Vector3 lo = r->mesh()->boundsMin(), hi = r->mesh()->boundsMax();
        const Vector3 size = (hi - lo) * r->transform()->lossyScale();
        if (std::min({size.x, size.y, size.z}) < THIN) continue;
        ++checked;
        // The centre and the corners pulled a little inwards (a ball's box corners lie outside it).
        const Vector3 mid = 0.5f * (lo + hi);
        std::vector<Vector3> points{mid};
        for (int corner = 0; corner < 8; ++corner) {
            Vector3 p((corner & 1) ? hi.x : lo.x, (corner & 2) ? hi.y : lo.y, (corner & 4) ? hi.z : lo.z);
            points.push_back(mid + 0.6f * (p - mid));
        }
        for (const Vector3& local : points) {
            const Vector3 world = r->transform()->TransformPoint(local);
            bool inside = false;
            for (const SolidBox& c : colliders) inside = inside || DepthInside(c, world) > 0;
            if (!inside) {
                ADD_FAILURE() << r->gameObject()->name() << " under " << r->gameObject()->parent()->name()
                              << " shows where nothing is solid";
                break;
            }
        }
    }
    EXPECT_GT(checked, 100);
}

// A body that falls off any jump of the location's levels, short or long, comes down on the ground
// collider, not through the grass or the quay it shows.
TEST_P(RagdollScenery, TheGroundReachesPastEveryJump) {
    constexpr float REACH = 25;  // past a start or a landing zone, along the course
    Object* ground = h.runtime().Find("Location/Ground");
    ASSERT_NE(ground, nullptr);
    auto* box = ground->GetComponent<BoxCollider>();
    ASSERT_NE(box, nullptr);
    const float lo = ground->transform().TransformPoint(box->center() - 0.5f * box->size()).x;
    const float hi = ground->transform().TransformPoint(box->center() + 0.5f * box->size()).x;
    int jumps = 0;
    for (const auto* list : {&GameDatabase::gameLevels(), &GameDatabase::gameLevelsFreedom()})
        for (const GameLevelDataset& entry : *list) {
            const GameLevelData& other = *entry.data.get();
            if (other.locationNumber() != level->locationNumber()) continue;
            for (int j = 0; j < other.levelJumpCount(); ++j) {
                const JumpData& jump = other.GetJumpData(j);
                for (float x : {jump.characterStartPosition().x, jump.leftLandingPoint().x, jump.rightLandingPoint().x}) {
                    ++jumps;
                    EXPECT_TRUE(x - REACH >= lo && x + REACH <= hi)
                        << "jump " << j + 1 << " at x " << x << " is within " << REACH << " m of the ground's end ("
                        << lo << " to " << hi << ")";
                }
            }
        }
    EXPECT_GT(jumps, 0);
}

// Falls off every jump of the level, with and without a trick: while the ragdoll hits the scenery a
// part may sink in a little for a step, but none goes through, and once it has come down none is
// left inside, nor shakes there. A fall from the highest start to the ground and the settling take
// about five seconds.
TEST_P(RagdollFalls, LeaveNoPartInsideTheScenery) {
    constexpr float IMPACT_DEPTH = 0.2f;
    constexpr float REST_DEPTH = 0.05f;
    constexpr int FALL_FRAMES = 300;
    constexpr int REST_FRAMES = 50;  // the last second: the ragdoll lies where it fell
    // A part still settling may swing back once or twice; one that goes back and forth further than
    // SHAKE each way, frame after frame, is fighting the ground or its joints.
    constexpr float SHAKE = 0.01f;
    constexpr int MAX_TURNS = 2;
    JumpSolver solver(h);
    solver.Search(level->GetJumpData(0), 0, [](const JumpOutcome&) { return true; });
    const std::vector<SolidBox> scenery = SceneryBoxes(h.runtime());
    auto* ragdoll = h.runtime().FindComponent<RagdollController>();
    ASSERT_NE(ragdoll, nullptr);

    Depth atImpact, atRest;
    int falls = 0;
    std::vector<std::pair<std::string, Vector3>> centres, before;
    std::vector<Vector3> lastMove;
    std::vector<int> turns;
    struct Shake {
        int turns = 0;
        std::string part, input;
        int jump = -1;
    } worstShake;
    for (int j = 0; j < level->levelJumpCount(); ++j) {
        for (int release : {20, 40, 60, 90, 120, -1}) {
            for (int trickUp : {-2, 10, 30, -1}) {
                JumpInput in;
                in.releaseFrame = release;
                if (trickUp != -2) {
                    in.trickNumber = 1;
                    in.trickUpFrame = trickUp;
                }
                if (solver.Run(level->GetJumpData(j), in).landed) continue;
                ++falls;
                before.clear();
                for (int frame = 0; frame < FALL_FRAMES; ++frame) {
                    h.Step(1);
                    const bool resting = frame >= FALL_FRAMES - REST_FRAMES;
                    Depth& worst = resting ? atRest : atImpact;
                    centres.clear();
                    for (Transform* bone : ragdoll->characterRagdollBoneTransforms())
                        if (bone->gameObject()->activeInHierarchy()) PartCentres(*bone->gameObject(), centres);
                    for (const auto& [name, at] : centres)
                        for (const SolidBox& box : scenery) {
                            const float d = DepthInside(box, at);
                            if (d > worst.depth) worst = {d, name, box.name, j, in.Describe()};
                        }
                    if (!resting || before.size() != centres.size()) {
                        lastMove.assign(centres.size(), Vector3(0));
                        turns.assign(centres.size(), 0);
                    } else {
                        for (std::size_t k = 0; k < centres.size(); ++k) {
                            const Vector3 move = centres[k].second - before[k].second;
                            const bool far = glm::length(move) > SHAKE && glm::length(lastMove[k]) > SHAKE;
                            if (far && glm::dot(move, lastMove[k]) < 0) ++turns[k];
                            lastMove[k] = move;
                            if (turns[k] > worstShake.turns) worstShake = {turns[k], centres[k].first, in.Describe(), j};
                        }
                    }
                    before = centres;
                }
            }
        }
    }
    EXPECT_GT(falls, 20);
    EXPECT_LT(atImpact.depth, IMPACT_DEPTH) << atImpact.part << " in " << atImpact.scenery << ", jump "
                                            << atImpact.jump + 1 << ", " << atImpact.input;
    EXPECT_LT(atRest.depth, REST_DEPTH) << atRest.part << " in " << atRest.scenery << ", jump " << atRest.jump + 1
                                        << ", " << atRest.input;
    EXPECT_LE(worstShake.turns, MAX_TURNS) << worstShake.part << " went back and forth, jump " << worstShake.jump + 1
                                           << ", " << worstShake.input;
}

auto PlaceName = [](const ::testing::TestParamInfo<Place>& info) { return std::string(info.param.name); };
// One level of each location: the course is the location's, whatever the level.
INSTANTIATE_TEST_SUITE_P(Places, RagdollScenery,
                         ::testing::Values(HILLS_FREEDOM, HIGH_STARTS[1], HIGH_STARTS[2], HIGH_STARTS[3]), PlaceName);
INSTANTIATE_TEST_SUITE_P(Places, RagdollFalls,
                         ::testing::Values(HILLS_FREEDOM, HIGH_STARTS[0], HIGH_STARTS[1], HIGH_STARTS[2], HIGH_STARTS[3]),
                         PlaceName);
