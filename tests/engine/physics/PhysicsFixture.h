#pragma once
// A small headless physics context: a runtime with a PhysicsWorld, helpers to build floors and
// bodies, fixed-length stepping, and a listener that records the callback sequence.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ConeTwistJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace salto::test {

// Records every collision-begin and trigger-begin its object receives, with the step it came in.
class ContactRecorder : public Component {
public:
    struct Entry {
        bool trigger = false;
        Collider* part = nullptr;  // collisions only
        Collider* other = nullptr;
        Vector3 point{0};
        Vector3 normal{0};
        int contacts = 0;
        std::uint64_t step = 0;
    };
    std::vector<Entry> entries;
    std::function<void(const Entry&)> onEvent;

    void OnCollisionEnter(const Collision& c) override {
        Entry e;
        e.part = c.part;
        e.other = c.other;
        e.point = c.contacts[0].point;
        e.normal = c.contacts[0].normal;
        e.contacts = c.contactCount();
        e.step = Step();
        Record(e);
    }
    void OnTriggerEnter(Collider& other) override {
        Entry e;
        e.trigger = true;
        e.other = &other;
        e.step = Step();
        Record(e);
    }
    int Count(bool trigger) const {
        int n = 0;
        for (auto& e : entries) n += e.trigger == trigger ? 1 : 0;
        return n;
    }
    int collisions() const { return Count(false); }
    int triggers() const { return Count(true); }

private:
    std::uint64_t Step() const { return runtime().GetSystem<PhysicsWorld>()->stepCount(); }
    void Record(const Entry& e) {
        entries.push_back(e);
        if (onEvent) onEvent(e);
    }
};

class PhysicsFixture : public ::testing::Test {
protected:
    std::unique_ptr<Runtime> runtime = std::make_unique<Runtime>();
    PhysicsWorld* world = runtime->AddSystem<PhysicsWorld>();

    Object* Make(const std::string& name, const Vector3& position, Object* parent = nullptr) {
        Object* o = runtime->CreateObject(name, parent);
        if (parent)
            o->transform().SetLocalPosition(position);
        else
            o->transform().SetPosition(position);
        return o;
    }
    static BoxCollider* AddBox(Object* o, const Vector3& size, const Vector3& center = Vector3(0)) {
        auto* b = o->AddComponent<BoxCollider>();
        b->SetSize(size);
        b->SetCenter(center);
        return b;
    }
    static SphereCollider* AddSphere(Object* o, float radius) {
        auto* s = o->AddComponent<SphereCollider>();
        s->SetRadius(radius);
        return s;
    }
    // A static slab whose top face is at y = top.
    Object* Floor(float top = 0, const std::string& name = "Floor") {
        Object* o = Make(name, Vector3(0, top - 0.5f, 0));
        AddBox(o, Vector3(40, 1, 40));
        return o;
    }
    // Two static boxes that stop nothing: a trigger at triggerAt, and one at apartAt on layer 3, which the
    // layer matrix keeps apart from the default layer.
    void AddTriggerAndSeparatedBoxes(const Vector3& triggerAt, const Vector3& apartAt, const Vector3& size) {
        AddBox(Make("Trigger", triggerAt), size)->SetIsTrigger(true);
        Object* apart = Make("Apart", apartAt);
        AddBox(apart, size);
        apart->SetLayer(3);
        world->SetLayerCollision(3, 0, false);
    }
    Rigidbody* Body(Object* o, float mass = 1, bool gravity = true) {
        auto* rb = o->AddComponent<Rigidbody>();
        rb->SetMass(mass);
        rb->SetUseGravity(gravity);
        return rb;
    }
    // Runs whole physics steps of 0.02 s, one per frame.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) runtime->Frame(Time::FIXED_STEP);
    }
    void Simulate(double seconds) { Steps(static_cast<int>(std::lround(seconds / Time::FIXED_STEP))); }
};

inline void ExpectNear(const Vector3& a, const Vector3& b, float tol, const char* what = "") {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

}  // namespace salto::test
