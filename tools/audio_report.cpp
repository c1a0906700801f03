// Prints what a sound is like and draws its spectrogram: a clip as the game makes it, or a
// capture of the game's output (SDL's disk audio driver writes raw 48 kHz float stereo).
//
//   audio_report clip audio/music_hills.json [--soundfont FILE] [--spectrogram OUT.png] [--wav OUT.wav]
//   audio_report capture FILE.raw [--skip SECONDS] [--seam SECONDS] [--spectrogram OUT.png]
//
// --seam names where a loop came round in a capture: the step there is printed against the
// largest step around it.
//
// Figures: length, channels, loudness (integrated, and the loudest moment), sample peak, how
// different the two sides are, the largest step between samples (clicks) and, for a loop, the
// step across its seam against the largest step around it.
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/ClipFactory.h"
#include "engine/audio/Loudness.h"
#include "engine/audio/WavFile.h"

using namespace salto;

namespace {

// Has to be a power of two, as Fft halves and doubles its way through the length. At 48 kHz one
// window spans about 43 ms and its bins lie about 23.4 Hz apart.
constexpr int FFT_SIZE = 2048;
constexpr int IMAGE_HEIGHT = 300;
constexpr int MAX_IMAGE_WIDTH = 1600;
// Keep this below half the sample rate: the bins above that point only mirror the lower ones for
// real input.
constexpr double TOP_HZ = 12000;
// Levels at or below the floor come out black, those at or above the ceiling in the palest colour.
constexpr double FLOOR_DB = -110, CEILING_DB = -25;
constexpr double SEAM_NEIGHBOURHOOD_SECONDS = 0.01;

// Forward transform in place, without scaling, so magnitudes grow with the length; Spectrogram
// divides that out. The length must be a power of two.
void Fft(std::vector<std::complex<double>>& a) {
    const std::size_t n = a.size();
    // Reorders the input by bit-reversed index, which the in-place passes below rely on. j counts
    // upwards with its bits mirrored: for n = 8, i = 1, 2, 3 gives j = 4, 2, 6.
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        // Swapping only when i < j exchanges each pair once; without the test the second visit
        // would undo the first.
        if (i < j) std::swap(a[i], a[j]);
    }
    // Each pass joins neighbouring transforms of len / 2 points into one of len points, until a
    // single one covers the array.
    for (std::size_t len = 2; len <= n; len <<= 1) {
        const double angle = -2 * M_PI / static_cast<double>(len);
        const std::complex<double> w(std::cos(angle), std::sin(angle));
        for (std::size_t i = 0; i < n; i += len) {
            std::complex<double> wn(1);
            for (std::size_t k = 0; k < len / 2; ++k) {
                auto u = a[i + k], v = a[i + k + len / 2] * wn;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                wn *= w;
            }
        }
    }
}

// Heat colours from black through blue, red and yellow to white.
void Heat(double t, unsigned char* rgb) {
    t = std::clamp(t, 0.0, 1.0);
    const double stops[][3] = {{0, 0, 0}, {20, 20, 120}, {180, 30, 60}, {250, 180, 30}, {255, 255, 230}};
    double x = t * 4;
    // The cap at 3 keeps stops[i + 1] inside the table: t = 1 gives x = 4, i = 3 and f = 1, which
    // is exactly the last colour. t = 0.5 gives i = 2, f = 0, the red stop.
    int i = std::min(3, static_cast<int>(x));
    double f = x - i;
    for (int c = 0; c < 3; ++c) rgb[c] = static_cast<unsigned char>(stops[i][c] + (stops[i + 1][c] - stops[i][c]) * f);
}

// Frequency on a log axis from 40 Hz to TOP_HZ, low at the bottom; time left to right.
bool Spectrogram(const std::vector<float>& s, int channels, const std::string& path) {
    const std::size_t frames = s.size() / static_cast<std::size_t>(channels);
    // A sound shorter than one window cannot fill a column; main then reports that the picture
    // cannot be drawn.
    if (frames < FFT_SIZE) return false;
    // One column per quarter window (512 frames) until the width limit, so 2048 frames give 4
    // columns. From 819200 frames on, the columns spread further apart instead.
    const int width = static_cast<int>(std::min<std::size_t>(MAX_IMAGE_WIDTH, frames / (FFT_SIZE / 4)));
    std::vector<unsigned char> image(static_cast<std::size_t>(width) * IMAGE_HEIGHT * 3);
    std::vector<std::complex<double>> buf(FFT_SIZE);
    for (int x = 0; x < width; ++x) {
        // Spreads the window starts evenly from 0 to frames - FFT_SIZE, so the last column ends
        // exactly on the last frame and no window reads past the end.
        std::size_t start = (frames - FFT_SIZE) * static_cast<std::size_t>(x) / static_cast<std::size_t>(std::max(1, width - 1));
        for (int k = 0; k < FFT_SIZE; ++k) {
            // The Hann window fades both ends to zero; a hard cut there would smear each tone over
            // many rows.
            double hann = 0.5 - 0.5 * std::cos(2 * M_PI * k / (FFT_SIZE - 1));
            double mono = 0;
            for (int c = 0; c < channels; ++c) mono += s[(start + k) * channels + c];
            // The channels are averaged, so content that is opposite in left and right cancels and
            // does not show.
            buf[k] = mono / channels * hann;
        }
        Fft(buf);
        for (int y = 0; y < IMAGE_HEIGHT; ++y) {
            double f0 = 40 * std::pow(TOP_HZ / 40, static_cast<double>(y) / IMAGE_HEIGHT);
            double f1 = 40 * std::pow(TOP_HZ / 40, static_cast<double>(y + 1) / IMAGE_HEIGHT);
            int b0 = static_cast<int>(f0 * FFT_SIZE / AudioClip::SAMPLE_RATE);
            // Low rows are narrower than a bin, so each takes at least one: at 48 kHz row 0 covers
            // 40 to 40.8 Hz, both ends fall in bin 1, and b1 becomes 2. The top row ends at bin
            // 512, well inside the buffer.
            int b1 = std::max(b0 + 1, static_cast<int>(f1 * FFT_SIZE / AudioClip::SAMPLE_RATE));
            double power = 0;
            // Takes the strongest bin, not the sum, so that high rows spanning several bins do not
            // look louder for their width.
            for (int b = b0; b < b1; ++b) power = std::max(power, std::norm(buf[b]));
            // A full-scale sine centred on a bin peaks at about FFT_SIZE / 4 after the Hann
            // window, so dividing by the square of that puts it near 0 dB. The tiny addend turns
            // silence into -200 dB instead of minus infinity.
            double db = 10 * std::log10(power / (FFT_SIZE * FFT_SIZE / 16.0) + 1e-20);
            Heat((db - FLOOR_DB) / (CEILING_DB - FLOOR_DB), &image[(static_cast<std::size_t>(IMAGE_HEIGHT - 1 - y) * width + x) * 3]);
        }
    }
    return stbi_write_png(path.c_str(), width, IMAGE_HEIGHT, 3, image.data(), width * 3) != 0;
}

// Silence reads -240 dB, as the logarithm of zero has no finite value.
double Db(double gain) { return 20 * std::log10(std::max(gain, 1e-12)); }

// Samples are interleaved: channel c of frame f is at f * channels + c. The loop flag adds the
// seam figures.
void Report(const std::vector<float>& s, int channels, bool loop) {
    const std::size_t frames = s.size() / static_cast<std::size_t>(channels);
    std::printf("length %.2f s, %s\n", static_cast<double>(frames) / AudioClip::SAMPLE_RATE, channels == 2 ? "stereo" : "mono");
    // The clip kind picks the measure: Music gives the integrated loudness, Effect the loudest
    // moment.
    std::printf("loudness: integrated %.2f LUFS, loudest moment %.2f LUFS\n",
                Loudness::Measure(s.data(), frames, channels, ClipKind::Music),
                Loudness::Measure(s.data(), frames, channels, ClipKind::Effect));
    std::printf("sample peak %.2f dBFS\n", Db(Loudness::SamplePeak(s)));
    float maxStep = 0;
    for (std::size_t f = 1; f < frames; ++f)
        for (int c = 0; c < channels; ++c) maxStep = std::max(maxStep, std::fabs(s[f * channels + c] - s[(f - 1) * channels + c]));
    std::printf("largest step between samples %.4f\n", maxStep);
    if (channels == 2) {
        // Sums for both sides: mid is half of l + r, side half of l - r, hence the squares over 4.
        // Identical sides give correlation 1 and side/mid -200 dB; opposite sides give correlation
        // -1.
        double ll = 0, rr = 0, lr = 0, side = 0, mid = 0;
        for (std::size_t f = 0; f < frames; ++f) {
            double l = s[2 * f], r = s[2 * f + 1];
            ll += l * l, rr += r * r, lr += l * r;
            side += (l - r) * (l - r) / 4, mid += (l + r) * (l + r) / 4;
        }
        std::printf("left %.2f dB, right %.2f dB, correlation %.3f, side/mid %.2f dB\n", 10 * std::log10(ll / frames + 1e-20),
                    10 * std::log10(rr / frames + 1e-20), lr / std::sqrt(ll * rr + 1e-20), 10 * std::log10(side / (mid + 1e-20) + 1e-20));
    }
    if (loop && frames > 2) {
        const auto around = static_cast<std::size_t>(SEAM_NEIGHBOURHOOD_SECONDS * AudioClip::SAMPLE_RATE);
        float seam = 0, near = 0;
        // The step from the last frame back to the first, as playback makes it when the loop comes
        // round.
        for (int c = 0; c < channels; ++c) seam = std::max(seam, std::fabs(s[c] - s[(frames - 1) * channels + c]));
        for (std::size_t f = 1; f < around; ++f)
            for (int c = 0; c < channels; ++c) {
                near = std::max(near, std::fabs(s[f * channels + c] - s[(f - 1) * channels + c]));
                std::size_t e = frames - f;
                near = std::max(near, std::fabs(s[e * channels + c] - s[(e - 1) * channels + c]));
            }
        // A seam step well above the neighbouring ones points to a click; a similar one blends in
        // with the waveform.
        std::printf("loop seam step %.5f, largest step within %.0f ms of it %.5f\n", seam, SEAM_NEIGHBOURHOOD_SECONDS * 1000, near);
    }
    // Loudness over time, a figure per second (short-term windows of 1 s).
    std::printf("level per second (dBFS RMS):");
    // Only whole seconds count: 2.5 s of sound prints two figures, and less than a second prints
    // none.
    for (std::size_t f = 0; f + AudioClip::SAMPLE_RATE <= frames; f += AudioClip::SAMPLE_RATE) {
        double sum = 0;
        for (std::size_t k = f * channels; k < (f + AudioClip::SAMPLE_RATE) * channels; ++k) sum += s[k] * s[k];
        // This is plain RMS over all channels together, so a full-scale sine reads about -3 dB.
        std::printf(" %.0f", 10 * std::log10(sum / (AudioClip::SAMPLE_RATE * channels) + 1e-20));
    }
    std::printf("\n");
}

int Usage() {
    std::fputs("usage: audio_report clip CONTENT_PATH [--soundfont FILE] [--spectrogram OUT.png] [--wav OUT.wav]\n"
               "       audio_report capture FILE.raw [--skip SECONDS] [--seam SECONDS] [--spectrogram OUT.png]\n",
               stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return Usage();
    std::string mode = argv[1], source = argv[2], soundFont, spectrogram, wav;
    // A negative seamAt means no seam was asked for; 0 or more turns on the check after the
    // report.
    double skip = 0, seamAt = -1;
    for (int i = 3; i + 1 < argc; i += 2) {
        std::string opt = argv[i];
        if (opt == "--soundfont") soundFont = argv[i + 1];
        else if (opt == "--spectrogram") spectrogram = argv[i + 1];
        else if (opt == "--wav") wav = argv[i + 1];
        else if (opt == "--skip") skip = std::atof(argv[i + 1]);
        else if (opt == "--seam") seamAt = std::atof(argv[i + 1]);
        else return Usage();
    }
    std::vector<float> samples;
    int channels = 2;
    bool loop = false;
    if (mode == "clip") {
        std::string message;
        ClipFactorySettings settings;
        settings.soundFont = ClipFactory::FindSoundFont(soundFont, message);
        // A message about the sound font is only printed; the run goes on with whatever was found.
        if (!message.empty()) std::fprintf(stderr, "audio_report: %s\n", message.c_str());
        ClipFactory::Configure(settings);
        AssetDatabase db(SALTO_CONTENT_DIR);
        std::shared_ptr<const AudioClip> clip;
        std::string err = db.TryLoad<AudioClip>(source, clip);
        if (!err.empty()) {
            std::fprintf(stderr, "audio_report: %s\n", err.c_str());
            return 1;
        }
        samples = clip->samples();
        channels = clip->channels();
        const nlohmann::json& recipe = db.Json(source);
        // Music counts as looping unless its recipe says otherwise; a recipe without a music entry
        // is never treated as a loop.
        loop = recipe.contains("music") && recipe["music"].value("loop", true);
        if (!wav.empty()) std::ofstream(wav, std::ios::binary) << WavFile::Write(*clip, WavFile::Format::Float32);
    } else if (mode == "capture") {
        std::ifstream in(source, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Integer division leaves out trailing bytes that do not make up a whole float.
        samples.resize(bytes.size() / sizeof(float));
        std::copy(bytes.data(), bytes.data() + samples.size() * sizeof(float), reinterpret_cast<char*>(samples.data()));
        // Converts to whole frames before doubling, so an even number of samples goes and left and
        // right keep their places. A skip longer than the capture empties it.
        const auto drop = std::min(samples.size(), static_cast<std::size_t>(skip * AudioClip::SAMPLE_RATE) * 2);
        samples.erase(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(drop));
        // Drops an unpaired last sample: 7 samples become 6, or 3 frames.
        samples.resize(samples.size() / 2 * 2);
    } else {
        return Usage();
    }
    Report(samples, channels, loop);
    if (seamAt >= 0) {
        // Counted after the skipped part: --skip 2 --seam 5 looks at second 7 of the file.
        const auto at = static_cast<std::size_t>(seamAt * AudioClip::SAMPLE_RATE);
        const auto around = static_cast<std::size_t>(SEAM_NEIGHBOURHOOD_SECONDS * AudioClip::SAMPLE_RATE);
        const std::size_t frames = samples.size() / 2;
        // Needs a full neighbourhood on both sides; this also keeps f - 1 in the loop below from
        // going under frame 0.
        if (at < around || at + around >= frames) {
            std::fprintf(stderr, "audio_report: --seam %.3f lies outside the capture\n", seamAt);
            return 1;
        }
        float seam = 0, near = 0;
        for (std::size_t f = at - around + 1; f < at + around; ++f)
            for (int c = 0; c < 2; ++c) {
                // The step into frame f from the one before. The step into frame at is the seam,
                // and the others compete for the largest nearby.
                float step = std::fabs(samples[f * 2 + c] - samples[(f - 1) * 2 + c]);
                (f == at ? seam : near) = std::max(f == at ? seam : near, step);
            }
        std::printf("step at %.3f s: %.5f, largest step within %.0f ms of it: %.5f\n", seamAt, seam,
                    SEAM_NEIGHBOURHOOD_SECONDS * 1000, near);
    }
    if (!spectrogram.empty()) {
        // The figures are already printed by now, so a failed picture costs only the exit code.
        if (!Spectrogram(samples, channels, spectrogram)) {
            std::fprintf(stderr, "audio_report: cannot draw %s\n", spectrogram.c_str());
            return 1;
        }
        std::printf("spectrogram: %s\n", spectrogram.c_str());
    }
    return 0;
}
