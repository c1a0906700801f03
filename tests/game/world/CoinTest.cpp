#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Time.h"
#include "game/world/Coin.h"
#include "game/world/ScratchContent.h"
#include "support/AllocationCounter.h"

using namespace salto;

namespace {

// The model is a child, as in the real prefab: the spin turns the visual, never the trigger.
const char* COIN_PREFAB = R"({"root": {"name": "Coin", "components": [
    {"type": "Coin", "_coinTransform": {"ref": "Model"}}],
  "children": [{"name": "Model"}]}})";

const char* TILTED_COIN_PREFAB = R"({"root": {"name": "Coin", "components": [
    {"type": "Coin", "_coinTransform": {"ref": "Model"}, "_rotateDirection": [0, 1, 0]}],
  "children": [{"name": "Model", "rotation": [90, 0, 0]}]}})";

class CoinFixture : public ::testing::Test {
protected:
    void SetUp() override {
        content.Write("prefabs/coin.json", COIN_PREFAB);
        content.Write("prefabs/tilted_coin.json", TILTED_COIN_PREFAB);
    }
    void TearDown() override { Time::SetTimeScale(1); }

    test::ScratchContent content;
};

// Angle of the model's turn since it was placed, about `axis` given in the model's start frame.
float TurnedDegrees(const Transform& model, const Quaternion& start, const Vector3& axis) {
    Quaternion delta = glm::inverse(start) * model.localRotation();
    float angle = 2.0f * std::acos(std::fmin(1.0f, std::fabs(delta.w))) * math::RAD2DEG;
    Vector3 v(delta.x, delta.y, delta.z);
    if (glm::length(v) > 1e-6f && glm::dot(glm::normalize(v), axis) * delta.w < 0) angle = -angle;
    return angle;
}

}  // namespace

TEST_F(CoinFixture, SpinFollowsGameTime) {
    struct Case {
        float timeScale;
        float expectedDegrees;  // after 60 frames of 1/60 s
    } cases[] = {
        {1.0f, 50.0f},
        {1.175f, 58.75f},          // play speed
        {1.175f * 0.5f, 29.375f},  // slow motion
        {0.0f, 0.0f},              // paused
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.timeScale);
        Object* coin = content.Instantiate("prefabs/coin.json");
        ASSERT_NE(coin, nullptr);
        Transform* model = coin->transform().Find("Model");
        Quaternion start = model->localRotation();
        Time::SetTimeScale(c.timeScale);
        content.harness().Step(60);
        EXPECT_NEAR(TurnedDegrees(*model, start, math::kForward), c.expectedDegrees, 0.05f);
        if (c.timeScale == 0.0f) {
            EXPECT_EQ(model->localRotation(), start);
        }
        Time::SetTimeScale(1);
        content.runtime().Destroy(coin);
        content.harness().Step();
    }
}

TEST_F(CoinFixture, SpinsAboutTheModelsOwnAxis) {
    Object* coin = content.Instantiate("prefabs/tilted_coin.json");
    ASSERT_NE(coin, nullptr);
    Transform* model = coin->transform().Find("Model");
    Quaternion start = model->localRotation();
    Vector3 startUp = model->up();
    content.harness().Step(60);
    // About its own y axis: the model's up axis stays put while it turns 50 degrees.
    EXPECT_TRUE(math::Equal(model->up(), startUp));
    EXPECT_NEAR(TurnedDegrees(*model, start, math::kUp), 50.0f, 0.05f);
}

TEST_F(CoinFixture, SpinningAllocatesNothing) {
    Object* coin = content.Instantiate("prefabs/coin.json");
    ASSERT_NE(coin, nullptr);
    content.harness().Step(5);
    AllocationCounter counter;
    content.harness().Step(120);
    EXPECT_EQ(counter.count(), 0u);
}
