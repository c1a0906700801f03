#include <gtest/gtest.h>

#include "game/audio/AudioTestRig.h"

using namespace salto;

namespace {
using MusicSourceControllerTest = test::AudioTestRig;
}  // namespace

TEST_F(MusicSourceControllerTest, FadeInReachesTheMaximumThenHoldsItExactly) {
    music->ChangeAudioClip(clipA, 0.6f);
    EXPECT_FALSE(musicSource->isPlaying());  // a clip change leaves the source stopped
    music->StartMusic();
    EXPECT_TRUE(musicSource->isPlaying());
    Seconds(0.5);
    EXPECT_NEAR(music->currentVolume(), 0.5f + 1.0f / 60.0f, 1e-4f);  // the first step runs at the start
    EXPECT_FLOAT_EQ(musicSource->volume(), music->currentVolume());
    Seconds(0.1);
    EXPECT_EQ(music->currentVolume(), 0.6f);
    EXPECT_EQ(musicSource->volume(), 0.6f);
    Seconds(1.0);
    EXPECT_EQ(music->currentVolume(), 0.6f);
    EXPECT_TRUE(musicSource->isPlaying());
    EXPECT_TRUE(Heard());
}

TEST_F(MusicSourceControllerTest, FadesCountScaledFrameTime) {
    for (float scale : {1.0f, 1.175f, 0.5f, 0.0f}) {
        SCOPED_TRACE(scale);
        music->ChangeAudioClip(clipA, 1.0f);
        music->StopMusic();
        Seconds(2.0);  // silent again
        Time::SetTimeScale(scale);
        Frame();
        const float start = music->currentVolume();
        music->StartMusic();
        Frame(18);
        // 19 steps of the scaled frame time: one at the start, one per frame.
        EXPECT_NEAR(music->currentVolume() - start, 19.0f * scale / 60.0f, 1e-4f);
        Time::SetTimeScale(1.0f);
    }
}

TEST_F(MusicSourceControllerTest, StopDuringAFadeInFadesDownFromTheLevelReached) {
    music->ChangeAudioClip(clipA, 1.0f);
    music->StartMusic();
    Seconds(0.3);
    const float reached = music->currentVolume();
    EXPECT_NEAR(reached, 0.3f + 1.0f / 60.0f, 1e-4f);
    music->StopMusic();
    Seconds(0.2);
    // The fade-in was cancelled: the level only went down.
    EXPECT_NEAR(music->currentVolume(), reached - 0.2f - 1.0f / 60.0f, 1e-4f);
    EXPECT_TRUE(musicSource->isPlaying());

    // Started again while fading out, it rises from where it got to.
    const float low = music->currentVolume();
    music->StartMusic();
    Frame();
    EXPECT_GT(music->currentVolume(), low);
    EXPECT_LT(music->currentVolume(), low + 0.05f);

    music->StopMusic();
    Seconds(0.5);
    EXPECT_EQ(music->currentVolume(), 0.0f);
    EXPECT_FALSE(musicSource->isPlaying());  // stopped on reaching silence
}

TEST_F(MusicSourceControllerTest, ChangingTheClipLowersALouderSourceAtOnce) {
    music->ChangeAudioClip(clipA, 1.0f);
    music->StartMusic();
    Seconds(0.8);
    const float level = music->currentVolume();
    ASSERT_NEAR(musicSource->volume(), 0.8f, 0.02f);

    music->ChangeAudioClip(clipB, 0.3f);
    EXPECT_FLOAT_EQ(musicSource->volume(), 0.3f);
    EXPECT_EQ(musicSource->clip(), clipB);
    EXPECT_FALSE(musicSource->isPlaying());
    EXPECT_FLOAT_EQ(music->maxVolume(), 0.3f);
    EXPECT_EQ(music->currentVolume(), level);  // the fade level is kept

    // A higher maximum does not raise the source by itself.
    music->ChangeAudioClip(clipA, 0.9f);
    EXPECT_FLOAT_EQ(musicSource->volume(), 0.3f);
}

TEST_F(MusicSourceControllerTest, MuteHoldsThroughAFadeAndUnmuteRestoresTheLevelReached) {
    music->ChangeAudioClip(clipA, 0.6f);
    music->StartMusic();
    Seconds(0.2);
    music->SetMuteState(true);
    EXPECT_TRUE(music->isMute());
    EXPECT_TRUE(musicSource->mute());
    EXPECT_EQ(musicSource->volume(), 0.0f);
    Seconds(0.2);
    EXPECT_EQ(musicSource->volume(), 0.0f);  // the fade goes on counting, silently
    EXPECT_NEAR(music->currentVolume(), 0.4f + 1.0f / 60.0f, 1e-4f);
    EXPECT_FALSE(Heard());

    // Unmuted during the fade: the level the fade has reached.
    music->SetMuteState(false);
    EXPECT_EQ(musicSource->volume(), music->currentVolume());
    EXPECT_FALSE(musicSource->mute());

    // Muted again until the fade has ended: the end sets the maximum, the mute flag keeps it silent.
    music->SetMuteState(true);
    Seconds(0.5);
    EXPECT_EQ(music->currentVolume(), 0.6f);
    EXPECT_EQ(musicSource->volume(), 0.6f);
    Frame();
    EXPECT_FALSE(Heard());
    music->SetMuteState(false);
    EXPECT_EQ(musicSource->volume(), 0.6f);
    Frame(2);
    EXPECT_TRUE(Heard());

    // A muted fade-out still ends by stopping the source.
    music->SetMuteState(true);
    music->StopMusic();
    Seconds(1.0);
    EXPECT_EQ(music->currentVolume(), 0.0f);
    EXPECT_FALSE(musicSource->isPlaying());
}
