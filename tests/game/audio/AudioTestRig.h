#pragma once
// Two music controllers and two sound controllers with an audio manager over them, loaded through the
// real loader with the headless audio system, so what plays can be read from the mixer.
#include <string>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Time.h"
#include "game/audio/AudioManager.h"
#include "game/audio/MusicSourceController.h"
#include "game/audio/SoundSourceController.h"
#include "game/world/ScratchContent.h"

namespace salto::test {

class AudioTestRig : public ::testing::Test {
protected:
    void SetUp() override {
        // Constant tones, so any frame of the mix shows whether a source is heard.
        for (const char* name : {"music_a", "music_b", "effect_a", "effect_b", "effect_c"})
            content.Write(std::string("audio/") + name + ".json",
                          R"({"layers": [{"wave": "square", "frequency": 220, "duration": 4,
                               "envelope": {"attack": 0.0001, "release": 0.0001}}]})");
        content.Write("prefabs/audio.json", R"({"root": {"name": "Audio",
          "components": [{"type": "AudioManager",
            "_musicSourceControllers": [{"ref": "Music0"}, {"ref": "Music1"}],
            "_soundSourceControllers": [{"ref": "Sound0"}, {"ref": "Sound1"}]}],
          "children": [
            {"name": "Music0", "components": [{"type": "AudioSource", "loop": true},
                {"type": "MusicSourceController", "_targetAudioSource": {"ref": "Music0"}, "_volumeTransitionSpeed": 1.0}]},
            {"name": "Music1", "components": [{"type": "AudioSource", "loop": true},
                {"type": "MusicSourceController", "_targetAudioSource": {"ref": "Music1"}, "_volumeTransitionSpeed": 2.0}]},
            {"name": "Sound0", "components": [{"type": "AudioSource"}, {"type": "SoundSourceController",
                "_targetAudioSource": {"ref": "Sound0"},
                "_sounds": [{"Clip": "audio/effect_a.json", "Volume": 0.5}, {"Clip": "audio/effect_b.json", "Volume": 0.8}]}]},
            {"name": "Sound1", "components": [{"type": "AudioSource"}, {"type": "SoundSourceController",
                "_targetAudioSource": {"ref": "Sound1"}, "_sounds": [{"Clip": "audio/effect_c.json"}]}]}]}})");
        audio = content.runtime().AddSystem<AudioSystem>();
        audio->SetListening(true);
        root = content.Instantiate("prefabs/audio.json");
        ASSERT_NE(root, nullptr);
        manager = root->GetComponent<AudioManager>();
        music = manager->GetMusicSourceController(0);
        musicSource = music->targetAudioSource();
        clipA = content.harness().assets().Load<AudioClip>("audio/music_a.json");
        clipB = content.harness().assets().Load<AudioClip>("audio/music_b.json");
        // One frame first, so the frame time a routine sees when it starts is a real one.
        Frame();
    }
    void TearDown() override {
        Time::SetTimeScale(1.0f);
        AudioListener::Reset();
    }

    void Frame(int n = 1) { content.harness().Step(n); }
    // Frames of 1/60 s until `seconds` of frame time have passed.
    void Seconds(double seconds) { Frame(static_cast<int>(seconds * 60.0 + 0.5)); }
    bool Heard() const { return audio->lastPeak() > 0.0f; }

    ScratchContent content;
    AudioSystem* audio = nullptr;
    Object* root = nullptr;
    AudioManager* manager = nullptr;
    MusicSourceController* music = nullptr;
    AudioSource* musicSource = nullptr;
    AssetRef<AudioClip> clipA, clipB;
};

}  // namespace salto::test
