// One physics step with the contact-begin pass, on the heaviest scene the game builds: the
// character's 20-collider compound on an animated skeleton standing on its start platform, an
// 11-body jointed ragdoll lying on the floor, and 200 static boxes. Goal under 0.25 ms, and no
// allocation in steady state (counted at malloc, so Bullet's own allocations count too).
// BM_PhysicsStepRagdollImpact: the same scene at the worst step of a fall, every ragdoll body
// continuous, put back 0.3 m above where it lay and thrown at the floor at 20 m/s each step, so
// every body is teleported, swept and slowed each step (lying on the floor, its contact would stop
// it before the sweep).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ConeTwistJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace {
std::atomic<bool> gCounting{false};
std::atomic<long> gAllocations{0};
void Count() {
    if (gCounting.load(std::memory_order_relaxed)) gAllocations.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace

// Every heap allocation of the process goes through these (operator new calls malloc).
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
void* malloc(std::size_t n) {
    Count();
    return __libc_malloc(n);
}
void* calloc(std::size_t n, std::size_t s) {
    Count();
    return __libc_calloc(n, s);
}
void* realloc(void* p, std::size_t n) {
    Count();
    return __libc_realloc(p, n);
}
void* memalign(std::size_t a, std::size_t n) {
    Count();
    return __libc_memalign(a, n);
}
void* aligned_alloc(std::size_t a, std::size_t n) {
    Count();
    return __libc_memalign(a, n);
}
int posix_memalign(void** out, std::size_t a, std::size_t n) {
    Count();
    *out = __libc_memalign(a, n);
    return *out ? 0 : 12;  // ENOMEM
}
}

using namespace salto;

namespace {

struct Bone {
    const char* name;
    int parent;
    Vector3 offset;  // from the parent
    float radius, length;
};

// 20 bones, each with a capsule: pelvis, spine chain, head, two arms, two legs.
const Bone BONES[] = {
    {"Hips", -1, {0, 0, 0}, 0.15f, 0.3f},          {"Spine", 0, {0, 0.2f, 0}, 0.14f, 0.3f},
    {"Chest", 1, {0, 0.25f, 0}, 0.16f, 0.35f},     {"Neck", 2, {0, 0.25f, 0}, 0.05f, 0.12f},
    {"Head", 3, {0, 0.12f, 0}, 0.11f, 0.25f},      {"ShoulderL", 2, {-0.15f, 0.2f, 0}, 0.05f, 0.15f},
    {"UpperArmL", 5, {-0.12f, 0, 0}, 0.05f, 0.28f}, {"LowerArmL", 6, {0, -0.28f, 0}, 0.045f, 0.26f},
    {"HandL", 7, {0, -0.26f, 0}, 0.04f, 0.12f},    {"ShoulderR", 2, {0.15f, 0.2f, 0}, 0.05f, 0.15f},
    {"UpperArmR", 9, {0.12f, 0, 0}, 0.05f, 0.28f},  {"LowerArmR", 10, {0, -0.28f, 0}, 0.045f, 0.26f},
    {"HandR", 11, {0, -0.26f, 0}, 0.04f, 0.12f},   {"UpperLegL", 0, {-0.1f, -0.1f, 0}, 0.07f, 0.42f},
    {"LowerLegL", 13, {0, -0.42f, 0}, 0.06f, 0.42f}, {"FootL", 14, {0, -0.42f, 0.05f}, 0.05f, 0.18f},
    {"ToesL", 15, {0, -0.03f, 0.1f}, 0.04f, 0.08f}, {"UpperLegR", 0, {0.1f, -0.1f, 0}, 0.07f, 0.42f},
    {"LowerLegR", 17, {0, -0.42f, 0}, 0.06f, 0.42f}, {"FootR", 18, {0, -0.42f, 0.05f}, 0.05f, 0.18f},
};
constexpr int BONE_COUNT = sizeof(BONES) / sizeof(BONES[0]);
static_assert(BONE_COUNT == 20);

Object* Box(Runtime& rt, const char* name, const Vector3& position, const Vector3& size) {
    Object* o = rt.CreateObject(name);
    o->transform().SetPosition(position);
    o->AddComponent<BoxCollider>()->SetSize(size);
    return o;
}

Rigidbody* Limb(Runtime& rt, Object* parent, const char* name, const Vector3& position, float radius, float length,
                int direction) {
    Object* o = rt.CreateObject(name, parent);
    o->transform().SetPosition(position);
    auto* rb = o->AddComponent<Rigidbody>();
    auto* c = o->AddComponent<CapsuleCollider>();
    c->SetRadius(radius);
    c->SetHeight(length);
    c->SetDirection(direction);
    return rb;
}

void Connect(Rigidbody* child, Rigidbody* parent, const Vector3& anchor, bool hinge) {
    if (hinge) {
        auto* j = child->gameObject()->AddComponent<HingeJoint>();
        j->SetConnectedBody(parent);
        j->SetAnchor(anchor);
        j->SetAxis(Vector3(1, 0, 0));
        j->SetUseLimits(true);
        j->SetLimits(JointLimits{-5, 150});
    } else {
        auto* j = child->gameObject()->AddComponent<ConeTwistJoint>();
        j->SetConnectedBody(parent);
        j->SetAnchor(anchor);
        j->SetAxis(Vector3(0, 1, 0));
        j->SetSwingAxis(Vector3(1, 0, 0));
        j->SetLimits(45, 45, 20);
    }
}

struct Scene {
    Runtime rt;
    PhysicsWorld* world = rt.AddSystem<PhysicsWorld>();
    std::vector<Transform*> bones;
    std::vector<Rigidbody*> ragdollBodies;
    bool impact = false;
    static constexpr float DROP = 0.3f;  // above the floor, less than a step's fall at 20 m/s
    std::vector<std::pair<Vector3, Quaternion>> lying;  // each ragdoll body's pose on the floor
    int tick = 0;

    explicit Scene(bool impactEveryStep = false) {
        Box(rt, "Floor", Vector3(0, -0.5f, 0), Vector3(60, 1, 60))->SetLayer(9);
        Box(rt, "Platform", Vector3(-8, 0.5f, 0), Vector3(2, 1, 2))->SetLayer(9);
        for (int i = 0; i < 198; ++i) {
            float x = -28.0f + 2.9f * static_cast<float>(i % 20);
            float z = -14.0f + 3.1f * static_cast<float>(i / 20);
            // Around the actors, not under them.
            Box(rt, "Scenery", Vector3(x, 0.4f + 0.1f * static_cast<float>(i % 3), z + 18), Vector3(1, 0.8f, 1));
        }

        // The character, kinematic on its platform while it winds up.
        Object* character = rt.CreateObject("Character");
        character->transform().SetPosition(Vector3(-8, 2.0f, 0));
        character->AddComponent<Rigidbody>()->SetIsKinematic(true);
        for (const Bone& b : BONES) {
            Object* parent = b.parent < 0 ? character : bones[static_cast<std::size_t>(b.parent)]->gameObject();
            Object* bone = rt.CreateObject(b.name, parent);
            bone->transform().SetLocalPosition(b.offset);
            auto* c = bone->AddComponent<CapsuleCollider>();
            c->SetRadius(b.radius);
            c->SetHeight(b.length);
            bones.push_back(&bone->transform());
        }

        // The ragdoll, lying where it fell: 11 bodies, hinges at knees and elbows.
        Object* ragdoll = rt.CreateObject("Ragdoll");
        const Vector3 o(4, 1.2f, 0);
        Rigidbody* pelvis = Limb(rt, ragdoll, "Pelvis", o, 0.15f, 0.4f, 0);
        Rigidbody* spine = Limb(rt, ragdoll, "Spine", o + Vector3(0, 0.3f, 0), 0.15f, 0.45f, 1);
        Rigidbody* head = Limb(rt, ragdoll, "Head", o + Vector3(0, 0.7f, 0), 0.1f, 0.25f, 1);
        Connect(spine, pelvis, Vector3(0, -0.15f, 0), false);
        Connect(head, spine, Vector3(0, -0.2f, 0), false);
        for (float side : {-1.0f, 1.0f}) {
            Rigidbody* upperLeg = Limb(rt, ragdoll, "UpperLeg", o + Vector3(0.12f * side, -0.35f, 0), 0.07f, 0.45f, 1);
            Rigidbody* lowerLeg = Limb(rt, ragdoll, "LowerLeg", o + Vector3(0.12f * side, -0.8f, 0), 0.06f, 0.4f, 1);
            Rigidbody* upperArm = Limb(rt, ragdoll, "UpperArm", o + Vector3(0.35f * side, 0.45f, 0), 0.05f, 0.3f, 0);
            Rigidbody* lowerArm = Limb(rt, ragdoll, "LowerArm", o + Vector3(0.65f * side, 0.45f, 0), 0.045f, 0.3f, 0);
            Connect(upperLeg, pelvis, Vector3(0, 0.22f, 0), false);
            Connect(lowerLeg, upperLeg, Vector3(0, 0.22f, 0), true);
            Connect(upperArm, spine, Vector3(-0.15f * side, 0, 0), false);
            Connect(lowerArm, upperArm, Vector3(-0.15f * side, 0, 0), true);
        }
        ragdoll->GetComponentsInChildren<Rigidbody>(ragdollBodies, false);
        for (Rigidbody* body : ragdollBodies)
            body->SetCollisionDetectionMode(impactEveryStep ? CollisionDetectionMode::Continuous
                                                            : CollisionDetectionMode::Discrete);
        // Let it fall and settle, and let every buffer reach its working size.
        for (int i = 0; i < 250; ++i) Step();
        impact = impactEveryStep;
        for (Rigidbody* body : ragdollBodies)
            lying.push_back({body->transform()->position(), body->transform()->rotation()});
        for (int i = 0; impact && i < 50; ++i) Step();
    }

    void Step() {
        // The animator's work: every bone turns a little, as a wind-up would.
        ++tick;
        for (std::size_t i = 1; i < bones.size(); ++i) {
            float a = 8.0f * std::sin(0.05f * static_cast<float>(tick) + static_cast<float>(i));
            bones[i]->SetLocalEulerAngles(Vector3(a, 0, 0.5f * a));
        }
        if (impact)
            for (std::size_t i = 0; i < ragdollBodies.size(); ++i) {
                ragdollBodies[i]->transform()->SetPositionAndRotation(lying[i].first + Vector3(0, DROP, 0),
                                                                     lying[i].second);
                ragdollBodies[i]->SetVelocity(Vector3(0, -20, 0));
            }
        world->FixedStep(Time::FIXED_STEP);
    }
};

void RunSteps(benchmark::State& state, bool impactEveryStep) {
    Scene scene(impactEveryStep);
    gAllocations = 0;
    gCounting = true;
    for (auto _ : state) scene.Step();
    gCounting = false;
    long allocations = gAllocations.load();
    state.counters["allocations_per_step"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
    state.counters["slowed"] = scene.world->lastSlowed();
    if (allocations > 0) state.SkipWithError("the physics step allocated in steady state");
}

void BM_PhysicsStep(benchmark::State& state) { RunSteps(state, false); }
BENCHMARK(BM_PhysicsStep)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
void BM_PhysicsStepRagdollImpact(benchmark::State& state) { RunSteps(state, true); }
BENCHMARK(BM_PhysicsStepRagdollImpact)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
