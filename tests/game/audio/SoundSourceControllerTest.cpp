#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/audio/AudioTestRig.h"
#include "game/data/IAudioSettingsTarget.h"

using namespace salto;

namespace {

using SoundSourceControllerTest = test::AudioTestRig;

std::vector<std::string> PlayingClips(Mixer& mixer) {
    std::vector<std::string> names;
    for (const Mixer::VoiceInfo& v : mixer.PlayingVoices()) names.push_back(v.clipName);
    return names;
}

}  // namespace

TEST_F(SoundSourceControllerTest, ANewEffectCutsOffTheOneStillPlaying) {
    SoundSourceController* sound = manager->GetSoundSourceController(0);
    // Two effects in the same frame: only the second is heard.
    sound->PlayAudioClip(0);
    sound->PlayAudioClip(1);
    Frame();
    EXPECT_EQ(PlayingClips(audio->mixer()), std::vector<std::string>{"audio/effect_b.json"});
    EXPECT_FLOAT_EQ(sound->targetAudioSource()->volume(), 0.8f);

    // One still playing is cut off, and the new one starts from its beginning at its own volume.
    Frame(10);
    sound->PlayAudioClip(0);
    Frame();
    EXPECT_EQ(PlayingClips(audio->mixer()), std::vector<std::string>{"audio/effect_a.json"});
    EXPECT_FLOAT_EQ(sound->targetAudioSource()->volume(), 0.5f);
    EXPECT_NEAR(sound->targetAudioSource()->time(), 1.0f / 60.0f, 1e-4f);

    // Each source plays its own effect at the same time as the others.
    manager->GetSoundSourceController(1)->PlayAudioClip(0);
    Frame();
    EXPECT_EQ(PlayingClips(audio->mixer()), (std::vector<std::string>{"audio/effect_a.json", "audio/effect_c.json"}));
}

TEST_F(SoundSourceControllerTest, AudioManagerAppliesTheSettingsMuteSwitches) {
    IAudioSettingsTarget& settings = *manager;
    MusicSourceController* music1 = manager->GetMusicSourceController(1);
    music->ChangeAudioClip(clipA, 0.5f);
    music1->ChangeAudioClip(clipB, 0.7f);
    music->StartMusic();
    music1->StartMusic();
    Seconds(1.0);

    settings.SetMusicMuteState(true);
    for (MusicSourceController* m : {music, music1}) {
        EXPECT_TRUE(m->isMute());
        EXPECT_TRUE(m->targetAudioSource()->mute());
        EXPECT_EQ(m->targetAudioSource()->volume(), 0.0f);
        EXPECT_TRUE(m->targetAudioSource()->isPlaying());  // the music goes on, silently
    }
    Frame(2);
    EXPECT_FALSE(Heard());

    // Effects play on while the sound switch is off, unheard.
    settings.SetSoundMuteState(true);
    manager->GetSoundSourceController(0)->PlayAudioClip(0);
    manager->GetSoundSourceController(1)->PlayAudioClip(0);
    Frame(2);
    EXPECT_EQ(PlayingClips(audio->mixer()).size(), 4u);
    EXPECT_FALSE(Heard());
    for (int i = 0; i < 2; ++i) EXPECT_TRUE(manager->GetSoundSourceController(i)->targetAudioSource()->mute());

    settings.SetSoundMuteState(false);
    Frame(2);
    EXPECT_TRUE(Heard());
    settings.SetMusicMuteState(false);
    EXPECT_FLOAT_EQ(music->targetAudioSource()->volume(), 0.5f);
    EXPECT_FLOAT_EQ(music1->targetAudioSource()->volume(), 0.7f);

    EXPECT_EQ(manager->GetMusicSourceController(2), nullptr);
    EXPECT_EQ(manager->GetSoundSourceController(-1), nullptr);
}
