#pragma once
// Loudness of clips (EBU R 128, through libebur128) and the levelling every made clip gets, so no
// clip sets its own level by hand.
//
// Music is measured by its integrated loudness. An effect is measured by its loudest moment (the
// momentary loudness, a 400 ms window, padded with silence so even a click fills one): that is how
// loud it sounds over the music. Both are scaled to their target; where that would put a peak
// above the ceiling, a look-ahead limiter lowers the peaks (2 ms down, 50 ms back up) and the
// clip is measured and scaled again.
#include <cstddef>
#include <vector>

namespace salto {

class AudioClip;

enum class ClipKind { Music, Effect };

class Loudness {
public:
    static constexpr double MUSIC_TARGET_LUFS = -18.0;
    static constexpr double EFFECT_TARGET_LUFS = -16.0;
    static constexpr double PEAK_CEILING_DBFS = -1.0;
    static constexpr double SILENT_LUFS = -70.0;  // at or below: nothing to measure or scale

    static double TargetLufs(ClipKind kind) { return kind == ClipKind::Music ? MUSIC_TARGET_LUFS : EFFECT_TARGET_LUFS; }

    // Loudness in LUFS of interleaved samples (`channels` 1 or 2; a mono clip counts on both
    // speakers, as the mixer plays it). -inf for silence.
    static double Measure(const float* samples, std::size_t frames, int channels, ClipKind kind);
    static double Measure(const AudioClip& clip, ClipKind kind);
    static float SamplePeak(const std::vector<float>& samples);
    static float CeilingGain();  // PEAK_CEILING_DBFS as a linear gain

    // Scales (and where needed limits) the samples to the kind's target and the peak ceiling.
    // Returns the loudness reached; silence is left as it is.
    static double Normalize(std::vector<float>& samples, int channels, ClipKind kind);
};

}  // namespace salto
