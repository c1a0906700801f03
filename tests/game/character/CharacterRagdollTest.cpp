// The hand-over to the ragdoll and the bone reset before every jump.
#include <cmath>

#include "engine/physics/HingeJoint.h"
#include "engine/platform/TempDir.h"
#include "game/character/CharacterBoneController.h"
#include "game/character/CharacterFixture.h"

namespace salto::test {
namespace {

class CharacterRagdoll : public CharacterFixture {
protected:
    RagdollController& ragdoll() { return *characterObject->GetComponent<RagdollController>(); }
    CharacterBoneController& bones() { return *characterObject->GetComponent<CharacterBoneController>(); }
    HingeJoint& RagdollKnee() {
        return *character->ragdollObject()->transform().Find("Pelvis/Thigh.L/Shin.L")->gameObject()->GetComponent<HingeJoint>();
    }

    // In the air in the tuck, long enough for the pose to be reached, then a fall.
    void FallTucked(int frames = 25) {
        Launch();
        character->DoTrick(1);
        Frames(frames);
        character->collisionController()->OnFall.Raise();
    }
};

TEST_F(CharacterRagdoll, SwapTakesOverThePoseOfEveryBone) {
    FallTucked();
    const auto& model = ragdoll().characterBoneTransforms();
    const auto& copy = ragdoll().characterRagdollBoneTransforms();
    ASSERT_EQ(model.size(), copy.size());
    for (std::size_t i = 0; i < model.size(); ++i) {
        SCOPED_TRACE(model[i]->gameObject()->name());
        EXPECT_LT(glm::length(copy[i]->position() - model[i]->position()), 1e-4f);
        EXPECT_LT(math::Angle(copy[i]->rotation(), model[i]->rotation()), 0.05f);
    }
}

// A fast fall is found a step late, with the figure already partly inside what it hit: the ragdoll
// takes the pose lifted straight out of it, every bone moved alike.
TEST_F(CharacterRagdoll, SwapLiftsAPoseThatSankIntoTheSceneryOutOfIt) {
    Launch();
    character->DoTrick(1);
    Frames(25);
    Freeze();
    const float sunk = pelvis().position().y;  // the hips and everything below them inside the block
    AddBlock("Quay", Vector3(pelvis().position().x, sunk, 0), Vector3(6, 2, 6));
    character->collisionController()->OnFall.Raise();

    const auto& model = ragdoll().characterBoneTransforms();
    const auto& copy = ragdoll().characterRagdollBoneTransforms();
    const Vector3 shift = copy[0]->position() - model[0]->position();
    EXPECT_GT(shift.y, 0.1f);
    EXPECT_NEAR(shift.x, 0, 1e-4f);
    EXPECT_NEAR(shift.z, 0, 1e-4f);
    for (std::size_t i = 0; i < model.size(); ++i) {
        SCOPED_TRACE(model[i]->gameObject()->name());
        EXPECT_LT(glm::length(copy[i]->position() - model[i]->position() - shift), 1e-4f);
        EXPECT_LT(math::Angle(copy[i]->rotation(), model[i]->rotation()), 0.05f);
    }
    std::vector<ContactPoint> overlaps;
    for (const Rigidbody* part : ragdoll().characterRagdollBoneRigidbodies()) {
        SCOPED_TRACE(part->gameObject()->name());
        part->StaticOverlaps(overlaps);
        for (const ContactPoint& o : overlaps) EXPECT_GT(o.separation, -1e-3f);
    }
}

// The joints measure from the start pose, not from the pose the body fell in: a knee that was
// bent in the tuck stays bent for the ragdoll, on the first fall and on later ones.
TEST_F(CharacterRagdoll, JointsRestInTheStartPose) {
    for (int fall = 0; fall < 2; ++fall) {
        SCOPED_TRACE(fall);
        FallTucked();
        Frames(1);
        EXPECT_GT(std::fabs(RagdollKnee().angle()), 100.0f);
        Frames(60);
    }
}

TEST_F(CharacterRagdoll, TheRagdollFliesOnAndTheNextJumpHidesIt) {
    FallTucked(8);  // still rising fast
    const Vector3 v = character->forceVector();
    const Vector3 before = character->GetRagdollPelvisTransform()->position();
    ASSERT_GT(glm::length(v), 3.0f);
    Frames(5);
    const Vector3 moved = character->GetRagdollPelvisTransform()->position() - before;
    EXPECT_GT(glm::dot(moved, glm::normalize(v)), 0.5f * glm::length(v) * 0.1f);
    Start(CharacterJumpType::Standard, JumpDirection::Right);
    EXPECT_FALSE(character->ragdollObject()->activeSelf());
    EXPECT_TRUE(character->mesh()->activeSelf());
}

TEST_F(CharacterRagdoll, NextJumpStartsFromTheExactStartPose) {
    Init();
    const auto startModel = bones().startCharacterBoneTransformData();
    const auto startCopy = bones().startCharacterRagdollBoneTransformData();
    ASSERT_EQ(startModel.size(), bones().characterBoneTransforms().size());
    // The captured pose is the authored one.
    for (std::size_t i = 0; i < startModel.size(); ++i) {
        const Transform* bone = bones().characterBoneTransforms()[i];
        EXPECT_EQ(startModel[i].position, bone->localPosition());
    }

    FallTucked();
    Frames(60);  // the ragdoll tumbles, the model keeps its tuck
    Start(CharacterJumpType::Standard, JumpDirection::Left, Vector3(10.0f, 3.0f, 0.0f));
    auto check = [](const std::vector<Transform*>& list, const std::vector<BoneTransformData>& start) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            SCOPED_TRACE(list[i]->gameObject()->path());
            EXPECT_LT(glm::length(list[i]->localPosition() - start[i].position), 1e-5f);
            EXPECT_LT(math::Angle(list[i]->localRotation(), math::Euler(start[i].eulerAngles)), 0.02f);
        }
    };
    check(bones().characterBoneTransforms(), startModel);
    check(bones().characterRagdollBoneTransforms(), startCopy);
}

TEST(CharacterBoneLists, ARagdollListShorterThanTheModelsIsAContentError) {
    TempDir dir;
    WriteFile(dir.path() / "broken.json", R"({"root": {"name": "Rig",
        "components": [{"type": "CharacterBoneController",
                        "_characterBoneTransforms": [{"ref": "A"}, {"ref": "B"}],
                        "_characterRagdollBoneTransforms": [{"ref": "A"}]}],
        "children": [{"name": "A"}, {"name": "B"}]}})");
    Harness harness(dir.path().string());
    std::string error;
    Object* o = SceneLoader::Instantiate(harness.runtime(), harness.assets(), "broken.json", nullptr, &error);
    EXPECT_EQ(o, nullptr);
    EXPECT_NE(error.find("broken.json"), std::string::npos) << error;
    EXPECT_NE(error.find("CharacterBoneController"), std::string::npos) << error;
    EXPECT_NE(error.find("_characterRagdollBoneTransforms"), std::string::npos) << error;
}

}  // namespace
}  // namespace salto::test
