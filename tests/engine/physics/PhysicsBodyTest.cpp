// Rigid bodies: impulses and forces, inertia from shapes, kinematic switching, teleports,
// interpolation, constraints.
#include "PhysicsFixture.h"

#include <glm/gtc/matrix_transform.hpp>

using namespace salto;
using namespace salto::test;

namespace {

class PhysicsBodyTest : public PhysicsFixture {
protected:
    // A free 1 x 2 x 3 box of mass 2.5, turned so its principal axes are not the world's.
    // Each one 10 m from the last, so they never meet.
    Rigidbody* FreeBox() {
        Object* o = Make("Box", Vector3(10.0f * _boxes++, 10, 0));
        o->transform().SetRotation(math::Euler(30, 40, 50));
        Rigidbody* rb = Body(o, 2.5f, false);
        rb->SetAngularDrag(0);
        AddBox(o, Vector3(1, 2, 3));
        return rb;
    }
    // I^-1 L in world space for the solid box above, from the textbook formula.
    static Vector3 ExpectedSpin(const Rigidbody& rb, const Vector3& L) {
        const float m = 2.5f, a = 1, b = 2, c = 3;
        glm::mat3 inv(0);
        inv[0][0] = 12 / (m * (b * b + c * c));
        inv[1][1] = 12 / (m * (a * a + c * c));
        inv[2][2] = 12 / (m * (a * a + b * b));
        glm::mat3 R = glm::mat3_cast(rb.rotation());
        return R * inv * glm::transpose(R) * L;
    }
    int _boxes = 0;
};

TEST_F(PhysicsBodyTest, LinearModesChangeVelocityByTheirRule) {
    struct Case {
        ForceMode mode;
        bool needsStep;   // spread over the step rather than instantaneous
        float perUnit;    // velocity change per unit of the argument
    } cases[] = {
        {ForceMode::Impulse, false, 1 / 2.5f},
        {ForceMode::VelocityChange, false, 1},
        {ForceMode::Force, true, Time::FIXED_STEP / 2.5f},
        {ForceMode::Acceleration, true, Time::FIXED_STEP},
    };
    const Vector3 J(3, -4, 1.5f);
    for (const Case& c : cases) {
        Rigidbody* rb = FreeBox();
        rb->SetVelocity(Vector3(1, 0, 0));
        rb->AddForce(J, c.mode);
        if (c.needsStep) Steps(1);
        ExpectNear(rb->velocity(), Vector3(1, 0, 0) + J * c.perUnit, 1e-5f, "linear mode");
        runtime->Destroy(rb->gameObject());
        Steps(1);
    }
}

TEST_F(PhysicsBodyTest, AngularImpulseChangesSpinByInverseInertiaInWorldSpace) {
    Rigidbody* rb = FreeBox();
    const Vector3 L(0.7f, -1.2f, 2.0f);
    rb->AddTorque(L, ForceMode::Impulse);
    ExpectNear(rb->angularVelocity(), ExpectedSpin(*rb, L), 1e-4f);

    // The same through the other torque modes: a velocity change is the spin itself, a torque over
    // one step is I^-1 T dt.
    Rigidbody* rb2 = FreeBox();
    rb2->AddTorque(L, ForceMode::VelocityChange);
    ExpectNear(rb2->angularVelocity(), L, 1e-5f);
    Rigidbody* rb3 = FreeBox();
    Vector3 expected = ExpectedSpin(*rb3, L) * Time::FIXED_STEP;
    rb3->AddTorque(L, ForceMode::Force);
    Steps(1);
    ExpectNear(rb3->angularVelocity(), expected, 1e-4f);
}

TEST_F(PhysicsBodyTest, CentreOfMassAndInertiaComeFromTheSolidColliders) {
    // Two unit cubes, one at the origin and one 2 m along x: the centre sits halfway.
    Object* o = Make("Body", Vector3(0, 5, 0));
    Rigidbody* rb = Body(o, 2, false);
    Object* a = Make("A", Vector3(0, 0, 0), o);
    Object* b = Make("B", Vector3(2, 0, 0), o);
    AddBox(a, Vector3(1));
    BoxCollider* cb = AddBox(b, Vector3(1));
    ExpectNear(rb->centerOfMass(), Vector3(1, 0, 0), 1e-5f, "two cubes");
    ExpectNear(rb->worldCenterOfMass(), Vector3(1, 5, 0), 1e-5f);
    // About the centre: each cube 1/6 m + m d^2 off-axis (m = 1, d = 1).
    Vector3 I = rb->inertiaTensor();
    std::vector<float> moments{I.x, I.y, I.z};
    std::sort(moments.begin(), moments.end());
    EXPECT_NEAR(moments[0], 2.0f / 6, 1e-4f);
    EXPECT_NEAR(moments[1], 2.0f / 6 + 2, 1e-4f);
    EXPECT_NEAR(moments[2], 2.0f / 6 + 2, 1e-4f);

    // A trigger does not weigh: turning B into one moves the centre onto A.
    cb->SetIsTrigger(true);
    ExpectNear(rb->centerOfMass(), Vector3(0, 0, 0), 1e-5f, "B a trigger");
    // Set by hand, it stays put whatever the colliders do.
    rb->SetCenterOfMass(Vector3(0.5f, 0, 0));
    cb->SetIsTrigger(false);
    ExpectNear(rb->centerOfMass(), Vector3(0.5f, 0, 0), 1e-6f, "set by hand");
}

TEST_F(PhysicsBodyTest, KinematicSwitchKeepsPoseAndStartsAtRest) {
    Object* o = Make("Body", Vector3(0, 5, 0));
    Rigidbody* rb = Body(o, 2);
    AddBox(o, Vector3(1));
    rb->SetVelocity(Vector3(3, 0, 0));
    Steps(5);
    const Vector3 before = rb->position();
    const Quaternion rotBefore = rb->rotation();

    rb->SetIsKinematic(true);
    EXPECT_EQ(rb->position(), before);
    EXPECT_EQ(rb->velocity(), Vector3(0));
    // Kinematic: no gravity, forces and velocity settings ignored.
    rb->AddForce(Vector3(0, 100, 0), ForceMode::Impulse);
    rb->SetVelocity(Vector3(0, 10, 0));
    Simulate(1);
    EXPECT_EQ(rb->position(), before);
    // Moved by code while kinematic; the dynamic body below must start from there.
    o->transform().SetPosition(Vector3(4, 6, 0));
    Steps(1);

    // Dynamic again: same pose, at rest, then an impulse gives exactly J / m and gravity acts.
    rb->SetIsKinematic(false);
    EXPECT_EQ(rb->position(), Vector3(4, 6, 0));
    EXPECT_EQ(rb->rotation(), rotBefore);
    EXPECT_EQ(rb->velocity(), Vector3(0));
    rb->AddForce(Vector3(0, 10, 0), ForceMode::Impulse);
    ExpectNear(rb->velocity(), Vector3(0, 5, 0), 1e-6f);
    Steps(10);
    EXPECT_NEAR(rb->velocity().y, 5 - 9.81f * 10 * Time::FIXED_STEP, 1e-3f);
    EXPECT_GT(rb->position().y, 6.0f);
}

TEST_F(PhysicsBodyTest, PoseSetByCodeTeleportsAndKeepsVelocity) {
    Object* o = Make("Body", Vector3(0, 0, 0));
    Rigidbody* rb = Body(o, 1, false);
    rb->SetAngularDrag(0);
    AddBox(o, Vector3(1));
    rb->SetVelocity(Vector3(1, 0, 0));
    rb->SetAngularVelocity(Vector3(0, 0, 2));
    Steps(3);
    o->transform().SetPosition(Vector3(10, 2, 0));
    o->transform().SetRotation(math::Euler(0, 0, 0));
    Steps(1);
    ExpectNear(rb->position(), Vector3(10 + Time::FIXED_STEP, 2, 0), 1e-5f);
    ExpectNear(rb->velocity(), Vector3(1, 0, 0), 1e-6f);
    ExpectNear(rb->angularVelocity(), Vector3(0, 0, 2), 1e-6f);
    EXPECT_NEAR(math::Angle(rb->rotation(), math::Identity()), 2 * Time::FIXED_STEP * math::RAD2DEG, 1e-2f);
}

TEST_F(PhysicsBodyTest, InterpolatedPoseBlendsTheLastTwoSteps) {
    Object* o = Make("Body", Vector3(0, 0, 0));
    Rigidbody* rb = Body(o, 1, false);
    AddBox(o, Vector3(1));
    rb->SetVelocity(Vector3(3, 0, 0));
    rb->SetInterpolation(RigidbodyInterpolation::Interpolate);
    // Frames of 1/60 s: the fraction of a step left over changes every frame.
    for (int f = 0; f < 7; ++f) runtime->Frame(1.0 / 60.0);
    const float alpha = Time::interpolation();
    ASSERT_GT(alpha, 0.0f);
    const Vector3 cur = rb->position();
    const Vector3 prev = cur - Vector3(3 * Time::FIXED_STEP, 0, 0);
    ExpectNear(rb->interpolatedPosition(), math::Lerp(prev, cur, alpha), 1e-5f);
    // The offset a renderer applies to the subtree carries the pose onto the drawn pose.
    ExpectNear(Vector3(rb->interpolationOffset() * Vector4(cur + Vector3(0, 1, 0), 1)),
               rb->interpolatedPosition() + Vector3(0, 1, 0), 1e-5f, "offset");

    // Off, or after code moved the object, the drawn pose is the pose itself.
    rb->SetInterpolation(RigidbodyInterpolation::None);
    EXPECT_EQ(rb->interpolatedPosition(), cur);
    rb->SetInterpolation(RigidbodyInterpolation::Interpolate);
    runtime->Frame(1.0 / 60.0);
    o->transform().SetPosition(Vector3(0, 7, 0));
    EXPECT_EQ(rb->interpolatedPosition(), Vector3(0, 7, 0));
}

TEST_F(PhysicsBodyTest, ConstraintsFreezeWorldAxes) {
    Object* o = Make("Body", Vector3(0, 5, 0));
    Rigidbody* rb = Body(o, 1);
    AddBox(o, Vector3(1));
    rb->SetConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotationX |
                       RigidbodyConstraints::FreezeRotationY);
    rb->AddForce(Vector3(1, 1, 0), ForceMode::VelocityChange);
    rb->AddTorque(Vector3(1, 1, 1), ForceMode::VelocityChange);
    Simulate(1);
    EXPECT_FLOAT_EQ(rb->position().y, 5.0f);  // gravity frozen out too
    EXPECT_NEAR(rb->position().x, 1.0f, 1e-4f);
    Vector3 w = rb->angularVelocity();
    EXPECT_EQ(w.x, 0.0f);
    EXPECT_EQ(w.y, 0.0f);
    EXPECT_GT(w.z, 0.5f);
}

TEST_F(PhysicsBodyTest, SpinSetAboutAnAxisStaysAboutIt) {
    // The tricks set the spin directly; an unbalanced body must not wander off the axis.
    Rigidbody* rb = FreeBox();
    rb->SetAngularVelocity(Vector3(0, 0, 9));
    Simulate(2);
    ExpectNear(rb->angularVelocity(), Vector3(0, 0, 9), 1e-4f);
}

TEST_F(PhysicsBodyTest, DragSlowsByTheStepFactor) {
    Object* o = Make("Body", Vector3(0, 0, 0));
    Rigidbody* rb = Body(o, 1, false);
    AddBox(o, Vector3(1));
    rb->SetDrag(5);
    rb->SetVelocity(Vector3(10, 0, 0));
    Steps(10);
    EXPECT_NEAR(rb->velocity().x, 10 * std::pow(1 - 5 * Time::FIXED_STEP, 10.0f), 1e-3f);
}

}  // namespace
