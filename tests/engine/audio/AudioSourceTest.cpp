/*
 * Plays AudioSource components inside a Runtime, where an AudioSystem mixes as frames are stepped.
 * Calls on a source are followed by stepped frames, and the outcome is read from the source, from
 * the voices of the system's mixer and from the peak of the latest output. A frame of 1/60 s is
 * 800 sample frames at 48000 Hz, from which the expected times follow. The last test takes the
 * longer path, from JSON files on disk through a Harness and a scene to a playing source.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Loudness.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Harness.h"
#include "engine/core/Runtime.h"
#include "engine/platform/TempDir.h"

using namespace salto;

namespace {

// The name matters here: tests tell from clipName which clip a voice is playing.
std::shared_ptr<const AudioClip> Constant(float value, std::size_t frames, const char* name) {
    return std::make_shared<AudioClip>(name, 1, std::vector<float>(frames, value));
}

class AudioSourceTest : public ::testing::Test {
protected:
    AudioSourceTest() {
        audio = rt.AddSystem<AudioSystem>();
        audio->SetListening(true);
        object = rt.CreateObject("Speaker");
        source = object->AddComponent<AudioSource>();
    }
    // One test leaves the static listener volume at 0. Without the reset, tests after it in the
    // same process would hear silence.
    ~AudioSourceTest() override { AudioListener::Reset(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) rt.Frame(1.0 / 60);
    }
    Runtime rt;
    // Borrowed from rt and not deleted here; do not use these pointers beyond its lifetime.
    AudioSystem* audio;
    Object* object;
    AudioSource* source;
};

}  // namespace

TEST_F(AudioSourceTest, PlaybackAdvancesByRealFrameTimeEvenWhenTheGameIsFrozen) {
    // Stops game time altogether, so any progress measured below must come from the real frame
    // time.
    Time::SetTimeScale(0);
    source->SetClip(Constant(0.5f, 4800, "tenth"));  // 0.1 s
    source->Play();
    Frames(3);
    EXPECT_TRUE(source->isPlaying());
    // Three frames are 2400 of the clip's 4800 samples, or 0.05 s. Three more reach the end, which
    // stops the source and puts its time back to 0.
    EXPECT_FLOAT_EQ(source->time(), 0.05f);
    Frames(3);
    EXPECT_FALSE(source->isPlaying()) << "a 0.1 s clip is over after six 1/60 s frames";
    EXPECT_FLOAT_EQ(source->time(), 0.0f);

    source->SetLoop(true);
    source->Play();
    // Nine frames are 7200 samples: one full pass of 4800 and 2400 into the next, so 0.05 s again.
    Frames(9);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.05f, 1e-6f);
}

TEST_F(AudioSourceTest, ASecondEffectInTheSameFrameIsTheOnlyOneHeard) {
    source->SetClip(Constant(0.8f, 48000, "jump"));
    source->SetVolume(1.0f);
    source->Play();
    source->Stop();
    source->SetVolume(0.25f);
    source->SetClip(Constant(0.4f, 48000, "land"));
    source->Play();
    Frames(1);
    auto playing = audio->mixer().PlayingVoices();
    ASSERT_EQ(playing.size(), 1u);
    EXPECT_EQ(playing[0].clipName, "land");
    EXPECT_FLOAT_EQ(playing[0].volume, 0.25f);
    // 0.4 * 0.25 = 0.1. A trace of the first clip, at 0.8 and full volume, would push the peak
    // well above that.
    EXPECT_FLOAT_EQ(audio->lastPeak(), 0.1f);
}

TEST_F(AudioSourceTest, MuteAndListenerVolumeReachTheOutput) {
    source->SetClip(Constant(0.8f, 48000, "music"));
    source->SetLoop(true);
    source->SetVolume(0.5f);
    source->Play();
    Frames(1);
    EXPECT_FLOAT_EQ(audio->lastPeak(), 0.4f);

    source->SetMute(true);
    // Two frames, because the gain glides: the first still holds the fall from 0.4, the second is
    // silent from start to end. The same goes for the change back below.
    Frames(2);
    EXPECT_EQ(audio->lastPeak(), 0.0f);
    EXPECT_TRUE(source->isPlaying()) << "muted sources keep playing";

    source->SetMute(false);
    AudioListener::SetVolume(0.25f);
    Frames(2);
    // 0.8 * 0.5 * 0.25: clip, source volume and listener volume multiply.
    EXPECT_FLOAT_EQ(audio->lastPeak(), 0.1f);
    AudioListener::SetVolume(-1);
    EXPECT_EQ(AudioListener::volume(), 0.0f);
}

TEST_F(AudioSourceTest, DisablingStopsPlayOnAwakeRestartsAndInactiveSourcesStaySilent) {
    source->SetClip(Constant(0.5f, 48000, "loop"));
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    object->SetActive(false);
    EXPECT_FALSE(source->isPlaying());
    // Refused without an error, and not remembered either: the source starts again below because
    // of playOnAwake, which acts each time the object becomes active.
    source->Play();
    EXPECT_FALSE(source->isPlaying()) << "an inactive source cannot play";

    source->SetPlayOnAwake(true);
    object->SetActive(true);
    EXPECT_TRUE(source->isPlaying());
    source->SetClip(Constant(0.5f, 48000, "other"));
    // Callers have to call Play again after changing the clip.
    EXPECT_FALSE(source->isPlaying()) << "a new clip stops the source";

    source->SetClip(nullptr);
    // A null clip is accepted, and playing it does nothing.
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    source->SetVolume(3);
    EXPECT_FLOAT_EQ(source->volume(), 1.0f);
}

TEST(AudioSourceLoadTest, SourcesLoadRecipeClipsFromScenes) {
    salto::test::TempDir dir;
    std::filesystem::create_directories(dir.path() / "sounds");
    salto::test::WriteFile(dir.path() / "sounds/beep.json",
                           R"({"layers": [{"wave": "square", "frequency": 440, "duration": 0.2}]})");
    salto::test::WriteFile(dir.path() / "good.json", R"({"objects": [{"name": "Music", "components": [
        {"type": "AudioSource", "clip": "sounds/beep.json", "playOnAwake": true, "loop": true, "volume": 0.5}]}]})");
    salto::test::WriteFile(dir.path() / "bad.json", R"({"objects": [{"name": "Music", "components": [
        {"type": "AudioSource", "clip": "sounds/beep.ogg"}]}]})");

    Harness h(dir.path().string());
    auto* audio = h.runtime().AddSystem<AudioSystem>();
    audio->SetListening(true);
    // Succeeds although bad.json names a clip that cannot be loaded: a scene's clips are resolved
    // when that scene loads, not when it is listed.
    ASSERT_EQ(h.Boot({"good.json", "bad.json"}), "");
    auto* source = h.Get<AudioSource>("Music");
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->isPlaying());
    ASSERT_NE(source->clip(), nullptr);
    // 0.2 s at 48000 Hz.
    EXPECT_EQ(source->clip()->frames(), 9600u);
    h.Step(30);
    auto playing = audio->mixer().PlayingVoices();
    ASSERT_EQ(playing.size(), 1u);
    EXPECT_EQ(playing[0].clipName, "sounds/beep.json");
    EXPECT_FLOAT_EQ(playing[0].volume, 0.5f);
    // The clip is levelled when made; the source plays it at half of that.
    EXPECT_NEAR(audio->lastPeak(), 0.5f * Loudness::SamplePeak(source->clip()->samples()), 1e-3f);

    // Index 1 is bad.json. The failure comes back as text that has to name both the file and the
    // field, so an author can find the mistake.
    std::string err = h.runtime().LoadSceneNow(1);
    EXPECT_NE(err.find("sounds/beep.ogg"), std::string::npos) << err;
    EXPECT_NE(err.find("clip"), std::string::npos) << err;
}
