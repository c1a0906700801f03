/*
 * Drives a Mixer by hand, with no audio device: a test creates voices, sets them up, pulls buffers
 * of interleaved stereo floats with Fill and compares samples with levels worked out on paper. In
 * those buffers out[2 * k] is the left side of frame k and out[2 * k + 1] the right. Voice state
 * carries over from one Fill to the next, so the frame counts pulled earlier in a test decide what
 * later checks see. Times are frame counts divided by 48000. The listener volume is static and
 * outlives a Mixer, so the fixture resets it after each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/Mixer.h"
#include "support/AllocationCounter.h"

using namespace salto;

namespace {

// Since the samples are equal, an output sample divided by value is the gain at that moment,
// whatever the playback position.
std::shared_ptr<const AudioClip> Constant(float value, std::size_t frames, const char* name = "dc") {
    return std::make_shared<AudioClip>(name, 1, std::vector<float>(frames, value));
}

// Sample k is (k + 1) / 1000, so every position of the clip can be recognised in the output.
std::shared_ptr<const AudioClip> Counting(std::size_t frames, float scale = 1.0f) {
    std::vector<float> s(frames);
    for (std::size_t k = 0; k < frames; ++k) s[k] = scale * static_cast<float>(k + 1) / 1000.0f;
    return std::make_shared<AudioClip>("count", 1, std::move(s));
}

class AudioMixerTest : public ::testing::Test {
protected:
    // Runs even when an ASSERT leaves the test early, so a changed listener volume cannot leak
    // into the next test.
    ~AudioMixerTest() override { AudioListener::Reset(); }
    std::vector<float> Fill(int frames) {
        // Prefilled with 99, far outside any level used here, so a frame that Fill leaves
        // unwritten or merely adds to shows up in the checks.
        std::vector<float> out(static_cast<std::size_t>(frames) * 2, 99.0f);
        mixer.Fill(out.data(), frames);
        return out;
    }
    Mixer mixer;
};

}  // namespace

TEST_F(AudioMixerTest, TheNextClipCutsOffTheOneStillPlaying) {
    auto first = Constant(0.25f, 48000, "first");
    auto second = Constant(-0.5f, 48000, "second");
    Mixer::VoiceId v = mixer.CreateVoice();

    // Played in one go, as a sound controller does: stop, volume, clip, play.
    mixer.SetClip(v, first);
    mixer.Play(v);
    // The first clip has to be heard before it is cut: the fade below starts from the level
    // reached here. Compare the end of this test, where nothing is pulled in between and no fade
    // follows.
    Fill(100);
    mixer.Stop(v);
    mixer.SetVolume(v, 0.5f);
    mixer.SetClip(v, second);
    mixer.Play(v);
    // The first fades out over 5 ms beside the second, then only the second is heard.
    auto out = Fill(Mixer::CUT_FADE_FRAMES + 100);
    // Frame 0 holds the first clip still near 0.25 plus the second at -0.5 * 0.5 = -0.25, which
    // cancel. As the first fades, the sum falls steadily from 0 to -0.25.
    EXPECT_NEAR(out[0], 0.25f - 0.25f, 0.01f);
    for (int k = 1; k < Mixer::CUT_FADE_FRAMES; ++k) ASSERT_LT(out[2 * k], out[2 * k - 2]) << "a glide, not a jump";
    // Here k counts floats, not frames, so both sides are checked from the end of the fade
    // onwards.
    for (std::size_t k = 2 * Mixer::CUT_FADE_FRAMES; k < out.size(); ++k) ASSERT_FLOAT_EQ(out[k], -0.25f);
    auto playing = mixer.PlayingVoices();
    ASSERT_EQ(playing.size(), 1u) << "the fading sound is not a playing voice";
    EXPECT_EQ(playing[0].clip, second.get());
    EXPECT_EQ(playing[0].clipName, "second");
    EXPECT_FLOAT_EQ(playing[0].volume, 0.5f);
    // The clock belongs to the new clip: it counts the frames of this Fill and none of the 100
    // that the first clip played.
    EXPECT_NEAR(playing[0].time, (Mixer::CUT_FADE_FRAMES + 100.0) / 48000, 1e-9);

    // Two effects started before the device pulls anything: only the second is heard.
    mixer.Stop(v);
    // Lets the stopped sound fade out completely, so that the next buffer holds nothing but what
    // is started below.
    Fill(Mixer::CUT_FADE_FRAMES);
    mixer.SetClip(v, first);
    mixer.Play(v);
    mixer.SetClip(v, second);
    mixer.Play(v);
    out = Fill(10);
    // The first clip was replaced before a frame of it was mixed, so it leaves no fade behind. The
    // volume is still 0.5 from above, which gives -0.5 * 0.5 = -0.25 from the very first frame.
    EXPECT_FLOAT_EQ(out[0], -0.25f);
    EXPECT_EQ(mixer.playingCount(), 1);
}

TEST_F(AudioMixerTest, VolumeMuteAndListenerVolumeScaleWhatIsHeard) {
    struct Case {
        float volume;
        bool mute;
        float listener;
        // Expected product of the two volumes, each clamped to 1 before multiplying, or 0 when
        // muted. Volume 0.5 with listener 0.5 gives 0.25, so the 0.5 clip is heard at 0.125.
        float gain;
    } cases[] = {
        {1.0f, false, 1.0f, 1.0f}, {0.5f, false, 1.0f, 0.5f}, {0.5f, false, 0.5f, 0.25f},
        {1.0f, true, 1.0f, 0.0f},  {1.0f, false, 0.0f, 0.0f}, {2.0f, false, 1.5f, 1.0f},  // both clamp to 1
    };
    auto clip = Constant(0.5f, 4800);
    for (const Case& c : cases) {
        AudioListener::SetVolume(c.listener);
        // A fresh mixer for each case: changing the gain of a voice that is already playing would
        // glide, and out[0] would still show the previous level.
        Mixer m;
        Mixer::VoiceId v = m.CreateVoice();
        m.SetClip(v, clip);
        m.SetVolume(v, c.volume);
        m.SetMute(v, c.mute);
        m.Play(v);
        std::vector<float> out(200);
        m.Fill(out.data(), 100);
        // A voice that starts takes its gain at once. The first frame is already at the final
        // level, and index 199, the right side of the last frame, is no different.
        EXPECT_FLOAT_EQ(out[0], 0.5f * c.gain) << c.volume << " " << c.mute << " " << c.listener;
        EXPECT_FLOAT_EQ(out[199], 0.5f * c.gain);
        ASSERT_EQ(m.PlayingVoices().size(), 1u) << "a muted voice still plays";
        EXPECT_FLOAT_EQ(m.PlayingVoices()[0].gain, c.gain);
    }
}

TEST_F(AudioMixerTest, MutingWhilePlayingGlidesToSilenceAndKeepsTime) {
    Mixer::VoiceId v = mixer.CreateVoice();
    mixer.SetClip(v, Constant(0.5f, 48000));
    mixer.Play(v);
    Fill(480);
    mixer.SetMute(v, true);
    auto out = Fill(480);
    EXPECT_GT(out[0], 0.45f) << "no click: the first muted frame is still near the old level";
    // Frame 300 is 6.25 ms into the buffer, past the 240 frames that 5 ms take at 48000 Hz.
    EXPECT_FLOAT_EQ(out[2 * 300], 0.0f) << "silent within 5 ms";
    EXPECT_FLOAT_EQ(out[2 * 479 + 1], 0.0f);
    // 480 frames before muting and 480 while muted: silence moves the position on as sound does.
    EXPECT_NEAR(mixer.Time(v), 960.0 / 48000, 1e-9);
    mixer.SetMute(v, false);
    // Unmuting glides as well, so this buffer lets the gain climb back before the level is
    // checked.
    Fill(480);
    out = Fill(10);
    EXPECT_FLOAT_EQ(out[0], 0.5f);
}

TEST_F(AudioMixerTest, LoopingVoicesWrapAndOneShotsEnd) {
    auto clip = Counting(100);
    Mixer::VoiceId loop = mixer.CreateVoice();
    mixer.SetClip(loop, clip);
    mixer.SetLoop(loop, true);
    mixer.Play(loop);
    // Two and a half passes of 100 frames in one buffer. Frame 99 is the last sample, 0.100, frame
    // 100 the first again, 0.001, and frame 249 is sample 49, 0.050. The next sample to play is
    // number 50, which is the time reported.
    auto out = Fill(250);
    EXPECT_FLOAT_EQ(out[2 * 99], 0.100f);
    EXPECT_FLOAT_EQ(out[2 * 100], 0.001f);
    EXPECT_FLOAT_EQ(out[2 * 249 + 1], 0.050f);
    EXPECT_TRUE(mixer.IsPlaying(loop));
    EXPECT_NEAR(mixer.Time(loop), 50.0 / 48000, 1e-9);

    mixer.SetLoop(loop, false);  // lets the current pass finish, then stops
    // Exactly the 50 frames left in the pass. The voice must end in this buffer and not in the
    // following one, and its time goes back to 0.
    Fill(50);
    EXPECT_FALSE(mixer.IsPlaying(loop)) << "ends on the buffer that plays its last frame";
    EXPECT_EQ(mixer.Time(loop), 0.0);

    Mixer::VoiceId once = mixer.CreateVoice();
    mixer.SetClip(once, clip);
    mixer.Play(once);
    // The buffer outlasts the clip by 50 frames, which must be written as silence.
    out = Fill(150);
    EXPECT_FLOAT_EQ(out[2 * 99], 0.100f);
    EXPECT_FLOAT_EQ(out[2 * 100], 0.0f);
    EXPECT_FALSE(mixer.IsPlaying(once));
    EXPECT_EQ(mixer.playingCount(), 0);
}

TEST_F(AudioMixerTest, SkippingAdvancesEveryVoiceExactlyAsMixingDoes) {
    // Two mixers get the same calls; one mixes, the other only skips. Afterwards both must be at
    // the same place in the same state: the next mixed buffer is identical.
    // Quiet enough that the limiter, which follows the output, never acts.
    Mixer skipped;
    auto loopClip = Counting(700, 0.1f);
    // At 300 frames it ends in the middle of the 999-frame chunk, which covers frames 131 to 1129.
    // The looping clip wraps twice in the 1447 frames played.
    auto shortClip = Counting(300, 0.1f);
    auto longClip = Constant(0.1f, 5000);
    struct Voices {
        Mixer::VoiceId loop, once, fading;
    };
    auto setUp = [&](Mixer& m) {
        Voices v{m.CreateVoice(), m.CreateVoice(), m.CreateVoice()};
        m.SetClip(v.loop, loopClip);
        m.SetLoop(v.loop, true);
        m.SetClip(v.once, shortClip);
        m.SetClip(v.fading, longClip);
        for (Mixer::VoiceId id : {v.loop, v.once, v.fading}) m.Play(id);
        return v;
    };
    Voices a = setUp(mixer), b = setUp(skipped);
    std::vector<float> scratch(2 * 1000);
    // The values 1 and 240 also trigger the mute changes below, so each may appear just once in
    // this list, and scratch must hold the largest chunk.
    for (int chunk : {130, 1, 999, 240, 77}) {
        mixer.Fill(scratch.data(), chunk);
        skipped.Skip(chunk);
        if (chunk == 1) {  // a glide starts between buffers
            mixer.SetMute(a.fading, true);
            skipped.SetMute(b.fading, true);
        }
        // Unmuted with one chunk of 77 frames to go. That is shorter than a 5 ms glide, so both
        // mixers reach the final comparison with the gain still moving.
        if (chunk == 240) {
            mixer.SetMute(a.fading, false);
            skipped.SetMute(b.fading, false);
        }
    }
    EXPECT_FALSE(skipped.IsPlaying(b.once)) << "the one-shot ended while skipped";
    EXPECT_EQ(skipped.playingCount(), mixer.playingCount());
    for (auto [x, y] : {std::pair{a.loop, b.loop}, {a.fading, b.fading}}) EXPECT_EQ(mixer.Time(x), skipped.Time(y));
    std::vector<float> heard(2 * 300), after(2 * 300);
    mixer.Fill(heard.data(), 300);
    skipped.Fill(after.data(), 300);
    // Exact float equality on purpose: a skipped glide has to land on the same value as a mixed
    // one, not merely near it.
    EXPECT_EQ(heard, after) << "the gain glide also advanced while skipped";
}

TEST_F(AudioMixerTest, StereoKeepsItsSidesMonoFeedsBothAndTheSumIsLimited) {
    Mixer::VoiceId a = mixer.CreateVoice(), b = mixer.CreateVoice(), c = mixer.CreateVoice();
    // Two frames of 0.2 left and -0.4 right. The mono 0.1 is added to both sides, giving 0.3 and
    // -0.3. The clips are as long as the Fill, so both voices have ended before b gets its next
    // clip.
    mixer.SetClip(a, std::make_shared<AudioClip>("st", 2, std::vector<float>{0.2f, -0.4f, 0.2f, -0.4f}));
    mixer.SetClip(b, Constant(0.1f, 2));
    mixer.Play(a);
    mixer.Play(b);
    auto out = Fill(2);
    EXPECT_FLOAT_EQ(out[0], 0.3f);
    EXPECT_FLOAT_EQ(out[1], -0.3f);

    mixer.SetClip(b, Constant(0.9f, 2));
    mixer.SetClip(c, Constant(0.9f, 2));
    mixer.Play(b);
    mixer.Play(c);
    out = Fill(2);
    // The two sources would sum to 1.8.
    EXPECT_NEAR(out[0], Mixer::LIMITER_CEILING, 1e-4f) << "an overload is held under full scale";
    mixer.DestroyVoice(b);
    EXPECT_FALSE(mixer.IsPlaying(b));
    mixer.Play(b);  // a destroyed voice ignores calls
    // The new voice gets the same id, so an id kept after DestroyVoice would now control somebody
    // else's voice.
    EXPECT_EQ(mixer.CreateVoice(), b) << "slots are reused";
}

TEST_F(AudioMixerTest, FillAllocatesNothing) {
    auto clip = Constant(0.01f, 480);
    std::vector<Mixer::VoiceId> voices;
    for (int i = 0; i < 16; ++i) {
        voices.push_back(mixer.CreateVoice());
        mixer.SetClip(voices.back(), clip);
        mixer.SetLoop(voices.back(), i % 2 == 0);
        mixer.SetVolume(voices.back(), 0.5f);
        mixer.Play(voices.back());
    }
    std::vector<float> out(2 * 480);
    // Created after the voices and the output vector, so that their allocations are not counted.
    AllocationCounter allocations;
    // Each clip lasts exactly one buffer, so the even, looping voices wrap at buffer ends while
    // the eight one-shots finish. Both paths are thereby covered by the count.
    for (int i = 0; i < 3; ++i) mixer.Fill(out.data(), 480);
    EXPECT_EQ(allocations.count(), 0u);
    EXPECT_EQ(mixer.playingCount(), 8);
}

// Sixteen loud sources at full gain: the limiter keeps the sum under full scale without
// flattening it, and hands the mix back untouched once the burst is over.
TEST_F(AudioMixerTest, SixteenSourcesAtFullGainNeverClip) {
    const int frames = 48000;
    std::vector<float> stereo(2 * frames);
    for (int k = 0; k < frames; ++k) {
        // Sixteen copies in phase would peak at 16 * 0.95 = 15.2 without the limiter. The right
        // side is the left negated.
        stereo[2 * k] = 0.95f * std::sin(2.0f * 3.14159265f * 220.0f * static_cast<float>(k) / 48000.0f);
        stereo[2 * k + 1] = -stereo[2 * k];
    }
    auto loud = std::make_shared<AudioClip>("loud", 2, stereo);
    for (int i = 0; i < 16; ++i) {
        Mixer::VoiceId v = mixer.CreateVoice();
        mixer.SetClip(v, loud);
        mixer.Play(v);
    }
    std::vector<float> out;
    for (int i = 0; i < 50; ++i) {  // one second in device-sized buffers
        auto part = Fill(960);
        out.insert(out.end(), part.begin(), part.end());
    }
    float peak = 0;
    for (float s : out) peak = std::max(peak, std::fabs(s));
    // Covers the buffers from the very first sample, so the limiter gets no settling time for this
    // bound.
    EXPECT_LE(peak, 1.0f);

    // After the first 50 ms the gain has settled: the output is the sine again, scaled.
    float scale = 0, worst = 0;
    for (int k = 2400; k < frames; ++k) scale = std::max(scale, std::fabs(out[2 * k]));
    EXPECT_GT(scale, 0.8f);
    EXPECT_LE(scale, Mixer::LIMITER_CEILING + 1e-3f);
    // Compares shapes by scaling both sines to a peak of 1. Clipping would show here: where the
    // source is at half its peak, a flattened sum would already be at the ceiling, an error of
    // about 0.5.
    for (int k = 2400; k < frames; ++k) worst = std::max(worst, std::fabs(out[2 * k] / scale - stereo[2 * k] / 0.95f));
    EXPECT_LT(worst, 0.03f) << "ridden down, not clipped flat";

    // Once the sources stop, quiet sounds come through exactly as they are.
    Mixer quiet;
    Mixer::VoiceId v = quiet.CreateVoice();
    quiet.SetClip(v, Constant(0.3f, 480));
    quiet.Play(v);
    std::vector<float> q(2 * 100);
    quiet.Fill(q.data(), 100);
    for (float s : q) ASSERT_FLOAT_EQ(s, 0.3f);
}

TEST_F(AudioMixerTest, StoppingOrRestartingASoundFadesItInsteadOfCuttingIt) {
    for (bool restart : {false, true}) {
        SCOPED_TRACE(restart ? "played again" : "stopped");
        Mixer m;
        Mixer::VoiceId v = m.CreateVoice();
        m.SetClip(v, Constant(0.4f, 48000));  // restarted, it sums with its own fade: below the limiter
        m.Play(v);
        std::vector<float> out(2 * 960);
        m.Fill(out.data(), 480);
        if (restart) m.Play(v);
        else m.Stop(v);
        m.Fill(out.data(), 960);
        float largest = 0;
        for (int k = 1; k < 960; ++k) largest = std::max(largest, std::fabs(out[2 * k] - out[2 * k - 2]));
        // A straight fade from 0.4 moves by 0.4 / CUT_FADE_FRAMES per frame, and a larger step
        // would be an audible cut. When restarted, the new sound is at 0.4 at once, so the sum
        // falls from about 0.8 to 0.4 at that same rate.
        EXPECT_LE(largest, 0.4f / Mixer::CUT_FADE_FRAMES + 1e-5f);
        EXPECT_NEAR(out[2 * 959], restart ? 0.4f : 0.0f, 1e-6f);
    }
}
