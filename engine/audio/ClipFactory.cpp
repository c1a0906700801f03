/*
 * Builds a clip from a JSON recipe by summing layers and chart into one zeroed buffer, then
 * fading, levelling and quantising it in that order. Make first hashes everything the sound
 * depends on into a key and returns the cached clip if one matches; otherwise it renders and
 * stores the result. MakeDeferred works out only the clip's shape and leaves the rendering to a
 * closure that calls Make later. Settings, counters, soundfont hashes and warn-once flags share
 * one static State, so Configure has to come before any clip whose settings matter.
 */
#include "engine/audio/ClipFactory.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSynthesizer.h"
#include "engine/audio/ClipCache.h"
#include "engine/audio/Loudness.h"
#include "engine/audio/SoundFontRenderer.h"
#include "engine/audio/SoundRecipe.h"

namespace salto {

namespace {

// Raise when rendering or levelling changes, so old cache entries are made again.
constexpr std::uint64_t MAKER_VERSION = 1;
// At 48 kHz this is 240 frames.
constexpr double ONE_SHOT_FADE_SECONDS = 0.005;

struct State {
    ClipFactorySettings settings;
    // Keyed by path, so each soundfont is read and hashed once until Reset clears the map.
    std::map<std::string, std::uint64_t> soundFontHashes;
    bool warnedCache = false, warnedSoundFont = false, toldRendering = false;
    int made = 0, cacheHits = 0;
};

State& S() {
    static State s;
    return s;
}

// Hashes the file's contents rather than its path, so a different soundfont installed under the
// same name gives new cache keys. A file that cannot be opened hashes as zero bytes.
std::uint64_t SoundFontHash(const std::string& path) {
    auto it = S().soundFontHashes.find(path);
    if (it != S().soundFontHashes.end()) return it->second;
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::uint64_t h = Hash64(bytes.data(), bytes.size());
    S().soundFontHashes[path] = h;
    return h;
}

// What a one-shot ends on: a short fade, so a tail cut at the edge of silence does not click.
void FadeEnd(std::vector<float>& samples, int channels) {
    const std::size_t frames = samples.size() / static_cast<std::size_t>(channels);
    // A clip shorter than the fade is faded over its whole length.
    const auto fade = std::min(frames, static_cast<std::size_t>(ONE_SHOT_FADE_SECONDS * AudioClip::SAMPLE_RATE));
    for (std::size_t k = 0; k < fade; ++k) {
        // k counts back from the end: the last frame gets gain 0, the one before it 1/240, and the
        // earliest faded frame 239/240.
        float g = static_cast<float>(k) / static_cast<float>(fade);
        for (int c = 0; c < channels; ++c) samples[(frames - 1 - k) * static_cast<std::size_t>(channels) + c] *= g;
    }
}

}  // namespace

void ClipFactory::Configure(ClipFactorySettings settings) { S().settings = std::move(settings); }
const ClipFactorySettings& ClipFactory::settings() { return S().settings; }
void ClipFactory::Reset() {
    // Replacing the whole struct also re-arms the one-time messages and zeroes both counters.
    S() = State{};
    SoundFontRenderer::Release();
}
int ClipFactory::madeCount() { return S().made; }
int ClipFactory::cacheHitCount() { return S().cacheHits; }

std::string ClipFactory::FindSoundFont(const std::string& requested, std::string& message) {
    message.clear();
    if (!requested.empty()) {
        // An unreadable request does not fall through to the search list; the caller gets "" and a
        // message naming the requested file.
        if (SoundFontRenderer::IsSoundFont(requested)) return requested;
        message = "the soundfont " + requested + " cannot be read; the music plays on the built-in synthesiser";
        return {};
    }
    for (const char* path : SOUNDFONT_SEARCH)
        if (SoundFontRenderer::IsSoundFont(path)) return path;
    message = "no General MIDI soundfont found (looked for";
    for (const char* path : SOUNDFONT_SEARCH) message += std::string(" ") + path;
    message += "); the music plays on the built-in synthesiser. Install timgm6mb-soundfont or pass --soundfont FILE";
    return {};
}

std::shared_ptr<AudioClip> ClipFactory::MakeDeferred(const nlohmann::json& recipeJson, const std::string& file) {
    const SoundRecipe recipe = SoundRecipe::Read(recipeJson, file);
    // The same channels and length as Make gives.
    const bool soundFont = recipe.chart && recipe.chart->usesSoundFont() && !S().settings.soundFont.empty();
    const int channels = recipe.stereo() || soundFont ? 2 : 1;
    const auto frames = static_cast<std::size_t>(std::lround(recipe.length * AudioClip::SAMPLE_RATE));
    // The closure runs after this call has returned, so it holds its own copies of the recipe and
    // the name.
    return std::make_shared<AudioClip>(file, channels, frames, [recipeJson, file, channels] {
        std::shared_ptr<AudioClip> made = Make(recipeJson, file);
        if (made->channels() == channels) return made->samples();
        // Settings changed between load and play (no soundfont any more): fit the channels.
        const std::vector<float>& in = made->samples();
        std::vector<float> out;
        // Going up, a mono sample v becomes the pair v, v; going down, a pair 0.4, 0.2 becomes its
        // average 0.3.
        if (channels == 2)
            for (float v : in) out.insert(out.end(), {v, v});
        else
            for (std::size_t f = 0; f + 1 < in.size(); f += 2) out.push_back(0.5f * (in[f] + in[f + 1]));
        return out;
    });
}

std::shared_ptr<AudioClip> ClipFactory::Make(const nlohmann::json& recipeJson, const std::string& file) {
    const SoundRecipe recipe = SoundRecipe::Read(recipeJson, file);
    State& s = S();
    const bool soundFont = recipe.chart && recipe.chart->usesSoundFont() && !s.settings.soundFont.empty();
    const ClipKind kind = recipe.isLoop() ? ClipKind::Music : ClipKind::Effect;

    std::uint64_t key = 0;
    std::unique_ptr<ClipCache> cache;
    // With no cache directory, cache stays null and the later steps that test it are skipped.
    if (!s.settings.cacheDirectory.empty()) {
        cache = std::make_unique<ClipCache>(s.settings.cacheDirectory);
        // The JSON library keeps object keys sorted, so reordering fields in a recipe file does
        // not change this text or the key.
        const std::string text = recipeJson.dump();
        // The soundfont's part is 0 for clips that do not use one, so changing the soundfont
        // leaves their cache entries valid.
        const std::uint64_t parts[] = {MAKER_VERSION, soundFont ? SoundFontHash(s.settings.soundFont) : 0,
                                       Hash64(text.data(), text.size())};
        key = Hash64(parts, sizeof parts);
        if (auto cached = cache->Read(file, key)) {
            ++s.cacheHits;
            return cached;
        }
    }

    // The message promises that later starts will be quicker, which holds only when there is a
    // cache.
    if (soundFont && cache && !s.toldRendering) {
        // The first start waits a moment for this; say why, once.
        std::fprintf(stderr, "salto: rendering the music with the soundfont (later starts read it from %s)\n",
                     s.settings.cacheDirectory.string().c_str());
        s.toldRendering = true;
    }
    // Must stay the same rule as in MakeDeferred, which announces the channel count before
    // anything is rendered.
    const int channels = recipe.stereo() || soundFont ? 2 : 1;
    // Half a second of stereo at 48 kHz is 24000 frames, so 48000 floats.
    std::vector<float> samples(static_cast<std::size_t>(std::lround(recipe.length * AudioClip::SAMPLE_RATE)) *
                                   static_cast<std::size_t>(channels),
                               0.0f);
    AudioSynthesizer::AddLayers(recipe, channels, samples);
    if (recipe.chart) {
        // err is also empty when no soundfont is used, which is why the synthesiser fallback below
        // tests both conditions.
        std::string err = soundFont ? SoundFontRenderer::AddChart(*recipe.chart, s.settings.soundFont, samples) : "";
        if (!err.empty() && !s.warnedSoundFont) {
            std::fprintf(stderr, "salto: %s; the music plays on the built-in synthesiser\n", err.c_str());
            s.warnedSoundFont = true;
        }
        if (!soundFont || !err.empty()) AudioSynthesizer::AddChart(*recipe.chart, channels, samples);
    }
    // Fading before Normalize means the loudness is measured on what will be heard. Loops are left
    // alone, since a fade would leave a dip at the seam.
    if (kind == ClipKind::Effect) FadeEnd(samples, channels);
    Loudness::Normalize(samples, channels, kind);
    // Has to follow Normalize, because any later scaling would move the samples off the 16-bit
    // steps.
    ClipCache::Quantize(samples);
    ++s.made;
    auto clip = std::make_shared<AudioClip>(file, channels, std::move(samples));
    if (cache) {
        std::string err = cache->Write(*clip, key);
        // A failed write costs only a new rendering next time, so the clip is still returned.
        if (!err.empty() && !s.warnedCache) {
            std::fprintf(stderr, "salto: sound cache: %s (sounds are made again next time)\n", err.c_str());
            s.warnedCache = true;
        }
    }
    return clip;
}

}  // namespace salto
