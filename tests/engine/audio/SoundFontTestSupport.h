#pragma once
// The soundfont the set-up installs. Tests of real instruments need it: a machine without it has
// skipped the set-up, and says so as a failure.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/ClipFactory.h"

namespace salto::test {

inline std::string InstalledSoundFont() {
    std::string message;
    std::string path = ClipFactory::FindSoundFont("", message);
    EXPECT_FALSE(path.empty()) << message << " (scripts/setup.sh installs timgm6mb-soundfont)";
    return path;
}

// Largest step between neighbouring samples of one channel in [from, to) frames.
inline float LargestStep(const std::vector<float>& s, int channels, std::size_t from, std::size_t to) {
    float largest = 0;
    for (std::size_t f = from + 1; f < to; ++f)
        for (int c = 0; c < channels; ++c)
            largest = std::max(largest, std::fabs(s[f * channels + c] - s[(f - 1) * channels + c]));
    return largest;
}

// The step from a loop's last frame to its first, against the largest step within `around`
// frames on either side of the seam.
inline void ExpectSeamlessLoop(const std::vector<float>& s, int channels, std::size_t around = 480) {
    const std::size_t frames = s.size() / channels;
    float seam = 0;
    for (int c = 0; c < channels; ++c) seam = std::max(seam, std::fabs(s[c] - s[(frames - 1) * channels + c]));
    float nearby = std::max(LargestStep(s, channels, 0, around), LargestStep(s, channels, frames - around, frames));
    EXPECT_GT(nearby, 0.0f) << "something plays at the seam";
    EXPECT_LE(seam, nearby) << "the seam jumps further than the music does around it";
}

}  // namespace salto::test
