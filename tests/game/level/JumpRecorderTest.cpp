#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/assets/SceneLoader.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Device.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UITestInput.h"
#include "game/audio/SoundSourceController.h"
#include "game/level/JumpRecord.h"
#include "game/level/JumpRecorder.h"
#include "game/ui/TouchListener.h"
#include "game/world/ScratchContent.h"
#include "game/world/SmokeAnimationSystem.h"
#include "support/AllocationCounter.h"

using namespace salto;

namespace {

// Frames 'from' to 'to', both included.
std::vector<int> Range(int from, int to) {
    std::vector<int> v;
    for (int i = from; i <= to; ++i) v.push_back(i);
    return v;
}
std::vector<int> Join(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// A three-part model (pelvis, spine, head in a chain), a flat three-part ragdoll, two gameplay
// sources and a smoke effect, loaded through the real loader. Every sampled frame is told apart by
// the pelvis x, which the test sets to the frame's number.
class JumpRecorderTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string tone = R"({"layers": [{"wave": "sine", "frequency": 440, "duration": 1}]})";
        content.Write("audio/take_off.json", tone);
        content.Write("audio/landing.json", tone);
        content.Write("audio/coin.json", tone);
        content.Write("fx/smoke.json", R"({"parameters": [], "defaultState": "Idle", "states": [
            {"name": "Idle", "clip": {"length": 0.1, "tracks": []}},
            {"name": "SmokeEffect", "clip": {"length": 1, "tracks": [
                {"path": "Puff", "property": "localScale",
                 "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [1, 1, 1]}]}]}}]})");
        content.Write("prefabs/rig.json", R"({"root": {"name": "Rig",
          "components": [{"type": "JumpRecorder",
            "_characterTransformParts": [{"ref": "Model/Pelvis"}, {"ref": "Model/Pelvis/Spine"},
                                         {"ref": "Model/Pelvis/Spine/Head"}],
            "_characterRagdollTransformParts": [{"ref": "Ragdoll/Pelvis"}, {"ref": "Ragdoll/Spine"},
                                                {"ref": "Ragdoll/Head"}],
            "_gameplaySoundSources": [{"ref": "Source0"}, {"ref": "Source1"}],
            "_landingEffect": {"ref": "Smoke"}}],
          "children": [
            {"name": "Model", "children": [{"name": "Pelvis", "position": [0, 1, 0], "children": [
                {"name": "Spine", "position": [0, 0.3, 0], "children": [{"name": "Head", "position": [0, 0.4, 0]}]}]}]},
            {"name": "Ragdoll", "children": [{"name": "Pelvis"}, {"name": "Spine"}, {"name": "Head"}]},
            {"name": "Source0", "components": [{"type": "AudioSource"}, {"type": "SoundSourceController",
                "_targetAudioSource": {"ref": "Source0"},
                "_sounds": [{"Clip": "audio/take_off.json", "Volume": 0.9}, {"Clip": "audio/landing.json"}]}]},
            {"name": "Source1", "components": [{"type": "AudioSource"}, {"type": "SoundSourceController",
                "_targetAudioSource": {"ref": "Source1"}, "_sounds": [{"Clip": "audio/coin.json"}]}]},
            {"name": "Smoke", "active": false, "components": [
                {"type": "Animator", "controller": "fx/smoke.json"},
                {"type": "SmokeAnimationSystem", "_currentAnimator": {"ref": "Smoke"}}],
             "children": [{"name": "Puff"}]}]}})");
        content.runtime().AddSystem<AudioSystem>();
        rig = content.Instantiate("prefabs/rig.json");
        ASSERT_NE(rig, nullptr);
        recorder = rig->GetComponent<JumpRecorder>();
        pelvis = &Find("Model/Pelvis")->transform();
        spine = &Find("Model/Pelvis/Spine")->transform();
        head = &Find("Model/Pelvis/Spine/Head")->transform();
        recorder->Init();
        record = recorder->jumpRecord();
        ASSERT_NE(record, nullptr);
        recorder->OnShowingDidFinish.Subscribe([this] { ++finished; });
    }

    Object* Find(const std::string& path) const { return rig->transform().Find(path)->gameObject(); }
    void Frame(int n = 1) { content.harness().Step(n); }

    // The model's pose for frame number k of a recording.
    void PoseModel(int k) {
        pelvis->SetLocalPosition({static_cast<float>(k), 1, 0});
        pelvis->SetLocalEulerAngles({0, 0, static_cast<float>(k % 90)});
        spine->SetLocalEulerAngles({static_cast<float>(k % 45), 0, 0});
    }
    // Records frames first..last through the engine's frames, posing the model before each.
    void RecordFrames(int first, int last) {
        for (int k = first; k <= last; ++k) {
            PoseModel(k);
            Frame();
        }
    }
    // Replays the record and returns the pelvis x of every frame shown, in order.
    std::vector<int> Replay() {
        std::vector<int> shown;
        const int before = finished;
        recorder->ShowLastRecord();
        while (finished == before && shown.size() <= JumpRecord::MAX_FRAME_COUNT + 1u) {
            shown.push_back(static_cast<int>(pelvis->position().x));
            Frame();
        }
        return shown;
    }
    // The slots' frame numbers as recorded, without replaying.
    std::vector<int> RecordedFrames() const {
        std::vector<int> v;
        for (int i = 0; i < record->recordedFrameCount(); ++i)
            v.push_back(static_cast<int>(record->jumpRecordFrames()[static_cast<std::size_t>(i)].PelvisPosition.x));
        return v;
    }

    test::ScratchContent content;
    Object* rig = nullptr;
    JumpRecorder* recorder = nullptr;
    JumpRecord* record = nullptr;
    Transform* pelvis = nullptr;
    Transform* spine = nullptr;
    Transform* head = nullptr;
    int finished = 0;
};

}  // namespace

TEST_F(JumpRecorderTest, BarSwingOf450FramesReplaysFromSwingFrame250) {
    record->ChangeIsFrameResizeState(true);  // a bar jump: the wind-up is a ring
    recorder->StartRecording({1, 2, 3}, -0.5f, {0, 0, -9});
    RecordFrames(1, 450);
    record->ChangeIsFrameResizeState(false);  // release
    EXPECT_EQ(record->recordedFrameCount(), JumpRecord::RESIZE_FRAME_COUNT_MAX);
    RecordFrames(451, 500);
    recorder->StopRecording();
    EXPECT_EQ(recorder->jumpRecordState(), JumpRecordState::Wait);

    // Swing frame 402, written at the second wrap, was overwritten by frame 403.
    const std::vector<int> expected = Join(Join(Range(250, 401), Range(403, 450)), Range(451, 500));
    EXPECT_EQ(Replay(), expected);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(record->CameraJumpLandingPoint, Vector3(1, 2, 3));
    EXPECT_EQ(record->CameraMinY, -0.5f);
    EXPECT_EQ(record->CameraOffset, Vector3(0, 0, -9));
}

TEST_F(JumpRecorderTest, RingIsPutInTimeOrderForEverySwingLength) {
    const std::vector<std::pair<int, std::vector<int>>> cases = {
        {150, Range(1, 150)},  // shorter than the ring: linear, never reordered
        {200, Range(1, 200)},
        {201, Range(2, 201)},  // the first wrap writes slot 0, which the next frame overwrites
        {400, Join({200}, Range(202, 400))},
        {401, Range(202, 401)},  // newest frame already in the last slot
        {402, Range(203, 402)},
        {450, Join(Range(250, 401), Range(403, 450))},
    };
    const std::vector<Transform*> parts = {pelvis};
    for (const auto& [swing, wind] : cases) {
        SCOPED_TRACE(testing::Message() << swing << " swing frames");
        record->Clear();
        record->SetTargetTransformParts(parts);
        record->ChangeIsFrameResizeState(true);
        for (int k = 1; k <= swing; ++k) {
            pelvis->SetLocalPosition({static_cast<float>(k), 0, 0});
            record->RecordFrame();
        }
        record->ChangeIsFrameResizeState(false);
        for (int k = 1001; k <= 1003; ++k) {
            pelvis->SetLocalPosition({static_cast<float>(k), 0, 0});
            record->RecordFrame();
        }
        record->BuildRecord();
        EXPECT_EQ(RecordedFrames(), Join(wind, Range(1001, 1003)));
        // A second build changes nothing.
        record->BuildRecord();
        EXPECT_EQ(RecordedFrames(), Join(wind, Range(1001, 1003)));
    }
    // Every slot still owns a full quaternion array after the swaps.
    for (const JumpRecordFrame& f : record->jumpRecordFrames())
        ASSERT_EQ(f.TransformPartQuaternions.size(), 3u);
}

TEST_F(JumpRecorderTest, RecordStopsGrowingAt4000FramesAndTheReplayEndsThere) {
    recorder->StartRecording({}, 0, {});
    RecordFrames(1, JumpRecord::MAX_FRAME_COUNT + 100);
    recorder->StopRecording();
    EXPECT_EQ(record->recordedFrameCount(), JumpRecord::MAX_FRAME_COUNT);
    // A cue and an effect after the cap are stamped with the last frame.
    record->RecordLandingEffect({1, 0, 0});
    EXPECT_EQ(record->landingEffectFrame(), JumpRecord::MAX_FRAME_COUNT - 1);

    const std::vector<int> shown = Replay();
    EXPECT_EQ(shown, Range(1, JumpRecord::MAX_FRAME_COUNT));
    EXPECT_EQ(finished, 1);
}

TEST_F(JumpRecorderTest, CuesAndLandingEffectPlayAtTheirFrames) {
    AudioSource* source0 = Find("Source0")->GetComponent<AudioSource>();
    AudioSource* source1 = Find("Source1")->GetComponent<AudioSource>();
    Object* smoke = Find("Smoke");

    recorder->StartRecording({}, 0, {});
    RecordFrames(1, 121);                // frames 0 to 120
    record->RecordAudioEffect(0, 0);     // take-off, due at frame 120
    record->RecordAudioEffect(1, 0);     // due in the same frame
    record->RecordAudioEffect(0, 1);     // a third cue is dropped
    EXPECT_EQ(record->recordedAudioEffectFrameCount(), 2);
    RecordFrames(122, 126);
    record->RecordLandingEffect({5, 0, 1});  // at frame 125
    RecordFrames(127, 140);
    recorder->StopRecording();
    source0->Stop();
    source1->Stop();

    int source0Start = -1, source1Start = -1, smokeShown = -1;
    recorder->ShowLastRecord();
    while (finished == 0) {
        const int c = recorder->frameShownCount() - 1;
        if (source0Start < 0 && source0->isPlaying()) source0Start = c;
        if (source1Start < 0 && source1->isPlaying()) source1Start = c;
        if (smokeShown < 0 && smoke->activeSelf()) smokeShown = c;
        Frame();
    }
    EXPECT_EQ(source0Start, 120);
    EXPECT_EQ(source0->clip()->name(), "audio/take_off.json");
    EXPECT_FLOAT_EQ(source0->volume(), 0.9f);
    EXPECT_EQ(source1Start, 121);  // one cue per frame
    EXPECT_EQ(source1->clip()->name(), "audio/coin.json");
    EXPECT_EQ(smokeShown, 125);
    EXPECT_EQ(smoke->transform().position(), Vector3(5, 0, 1));
}

TEST_F(JumpRecorderTest, AfterTheSwapTheModelReplaysTheRagdoll) {
    Transform* ragdoll[] = {&Find("Ragdoll/Pelvis")->transform(), &Find("Ragdoll/Spine")->transform(),
                            &Find("Ragdoll/Head")->transform()};
    recorder->StartRecording({}, 0, {});
    RecordFrames(1, 10);
    recorder->SwapTargetTransformPartsToRagdoll();
    // The ragdoll tumbles on its own; its parts are separate bodies, not a chain.
    std::vector<std::vector<Quaternion>> ragdollRotations;
    for (int k = 11; k <= 20; ++k) {
        PoseModel(0);  // the hidden model no longer moves
        ragdoll[0]->SetPositionAndRotation({100.0f + k, 0.5f, 0}, math::Euler({0, 0, 10.0f * k}));
        ragdoll[1]->SetRotation(math::Euler({5.0f * k, 0, 10.0f * k}));
        ragdoll[2]->SetRotation(math::Euler({5.0f * k, 3.0f * k, 10.0f * k}));
        ragdollRotations.push_back({ragdoll[0]->rotation(), ragdoll[1]->rotation(), ragdoll[2]->rotation()});
        Frame();
    }
    recorder->StopRecording();

    EXPECT_EQ(Replay(), Join(Range(1, 10), Range(111, 120)));
    // Replay the ragdoll part again and compare the model's world rotations with it.
    recorder->ShowLastRecord();
    Frame(14);  // shows frame 14, the fifth ragdoll sample (k = 15)
    Transform* model[] = {pelvis, spine, head};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const Quaternion want = ragdollRotations[4][static_cast<std::size_t>(i)];
        EXPECT_NEAR(std::abs(glm::dot(model[i]->rotation(), want)), 1.0f, 1e-5f);
    }
    EXPECT_EQ(pelvis->position(), Vector3(115, 0.5f, 0));
}

TEST_F(JumpRecorderTest, ARagdollListShortOfTheModelsStopsTheLoad) {
    content.Write("prefabs/short.json", R"({"root": {"name": "Short", "components": [{"type": "JumpRecorder",
        "_characterTransformParts": [{"ref": "A"}, {"ref": "A/B"}], "_characterRagdollTransformParts": [{"ref": "C"}],
        "_gameplaySoundSources": [], "_landingEffect": {"ref": "Smoke"}}],
      "children": [{"name": "A", "children": [{"name": "B"}]}, {"name": "C"},
        {"name": "Smoke", "components": [{"type": "SmokeAnimationSystem", "_currentAnimator": {"ref": "Smoke"}},
                                         {"type": "Animator", "controller": "fx/smoke.json"}]}]}})");
    std::string error;
    EXPECT_EQ(SceneLoader::Instantiate(content.runtime(), content.harness().assets(), "prefabs/short.json", nullptr, &error),
              nullptr);
    EXPECT_NE(error.find("prefabs/short.json"), std::string::npos) << error;
    EXPECT_NE(error.find("'Short'"), std::string::npos) << error;
    EXPECT_NE(error.find("_characterRagdollTransformParts"), std::string::npos) << error;
}

TEST_F(JumpRecorderTest, ReplayNeedsRecordedFrames) {
    EXPECT_FALSE(recorder->GetShowReadyStatus());
    recorder->ShowLastRecord();
    Frame();
    EXPECT_EQ(recorder->jumpRecordState(), JumpRecordState::Wait);
    EXPECT_EQ(finished, 0);

    recorder->StartRecording({}, 0, {});
    RecordFrames(1, 3);
    recorder->StopRecording();
    EXPECT_TRUE(recorder->GetShowReadyStatus());
    // The record survives replays...
    EXPECT_EQ(Replay(), Range(1, 3));
    EXPECT_EQ(Replay(), Range(1, 3));
    // ...and goes with a reset.
    recorder->ResetRecorder();
    EXPECT_FALSE(recorder->GetShowReadyStatus());
    recorder->ShowLastRecord();
    EXPECT_EQ(recorder->jumpRecordState(), JumpRecordState::Wait);
}

TEST_F(JumpRecorderTest, ReplayFromAButtonShowsOneRecordedFramePerRenderedFrame) {
    recorder->StartRecording({}, 0, {});
    RecordFrames(1, 4);
    recorder->StopRecording();

    // The replay button answers in the frame's input phase, before the recorder's update.
    Device::SetScreenSize(1920, 1080);
    content.runtime().AddSystem<UISystem>();
    Object* canvas = content.runtime().CreateObject("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<RectTransform>();
    Object* button = content.runtime().CreateObject("ReplayButton", canvas);
    button->AddComponent<RectTransform>()->SetSizeDelta({200, 200});
    button->AddComponent<Image>();
    button->AddComponent<TouchListener>()->touchDown.Subscribe([this] { recorder->ShowLastRecord(); });
    Frame();

    UITestInput::Press(content.runtime(), "Canvas/ReplayButton");
    std::vector<int> shown;
    while (finished == 0) {
        Frame();
        shown.push_back(static_cast<int>(pelvis->position().x));
    }
    // The frame that finishes the replay shows nothing new.
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 3, 4, 4}));
    Device::Reset();
}

TEST_F(JumpRecorderTest, RecordingAndReplayingAllocateNothing) {
    // Warm up what runs once per object, not per frame: the first waking of the smoke and its
    // animator's first evaluation, which binds its targets. In play the smoke has run at a landing
    // before any replay.
    Find("Smoke")->SetActive(true);
    Find("Smoke")->GetComponent<SmokeAnimationSystem>()->PlayAnimation();
    Frame(3);
    Find("Smoke")->SetActive(false);
    Frame();

    AllocationCounter allocations;
    record->ChangeIsFrameResizeState(true);
    recorder->StartRecording({}, 0, {});
    RecordFrames(1, 250);  // wraps the ring
    record->ChangeIsFrameResizeState(false);
    RecordFrames(251, 300);
    record->RecordAudioEffect(0, 0);
    record->RecordLandingEffect({1, 0, 0});
    recorder->SwapTargetTransformPartsToRagdoll();
    RecordFrames(301, 320);
    recorder->StopRecording();  // reorders the ring
    recorder->ShowLastRecord();
    while (finished == 0) Frame();
    EXPECT_EQ(allocations.count(), 0u);
}
