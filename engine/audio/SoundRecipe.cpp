/*
 * Reads a whole sound recipe and enforces the rules that span its parts. SoundRecipe::Read takes
 * the music first, since whether the chart loops decides if layers and "length" are allowed, and
 * the chart's length is where the total starts. Each layer then goes through ReadLayer and can
 * push that total further out. The length only ever grows, and is held to MAX_SECONDS.
 */
#include "engine/audio/SoundRecipe.h"

#include <algorithm>

#include "engine/assets/JsonFields.h"
#include "engine/audio/AudioClip.h"

namespace salto {

namespace {

using json_fields::CheckKeys;
using json_fields::Index;
using FieldScope = json_fields::Scope;

void CheckFrequency(LoadContext& ctx, const char* name, float f) {
    // The upper bound is half the sample rate, the highest pitch samples can carry: 24000 Hz at 48
    // kHz.
    if (f > 0 && f < AudioClip::SAMPLE_RATE / 2.0f) return;
    FieldScope s(ctx, name);
    ctx.Fail("a frequency lies above 0 and below " + std::to_string(AudioClip::SAMPLE_RATE / 2) + " Hz");
}

void CheckLength(LoadContext& ctx, double seconds) {
    if (seconds > SoundRecipe::MAX_SECONDS)
        ctx.Fail("the sound would last " + std::to_string(seconds) + " s; recipes are limited to " +
                 std::to_string(static_cast<int>(SoundRecipe::MAX_SECONDS)) + " s");
}

ToneLayer ReadLayer(LoadContext& ctx, const nlohmann::json& lj) {
    if (!lj.is_object()) ctx.Fail("expected a layer object, found " + detail::TypeOf(lj));
    CheckKeys(ctx, lj, {"wave", "frequency", "frequencyEnd", "start", "duration", "volume", "pan", "seed", "envelope"});
    ToneLayer t;
    t.wave = ReadWave(ctx, lj);
    if (t.wave != Wave::Noise) {
        json_fields::Read(ctx, lj, "frequency", t.frequency);
        CheckFrequency(ctx, "frequency", t.frequency);
        // The end follows the start unless given, so a layer at 880 Hz stays there instead of
        // gliding to ToneLayer's default of 440.
        t.frequencyEnd = t.frequency;
        if (json_fields::Optional(ctx, lj, "frequencyEnd", t.frequencyEnd)) CheckFrequency(ctx, "frequencyEnd", t.frequencyEnd);
    } else if (lj.contains("frequency") || lj.contains("frequencyEnd")) {
        FieldScope ff(ctx, lj.contains("frequency") ? "frequency" : "frequencyEnd");
        ctx.Fail("noise has no frequency");
    }
    json_fields::Read(ctx, lj, "duration", t.duration);
    if (!(t.duration > 0)) {
        FieldScope fd(ctx, "duration");
        ctx.Fail("a duration must be above 0");
    }
    ReadNonNegative(ctx, lj, "start", t.start);
    ReadNonNegative(ctx, lj, "volume", t.volume);
    if (json_fields::Optional(ctx, lj, "pan", t.pan) && !(t.pan >= -1 && t.pan <= 1)) {
        FieldScope fp(ctx, "pan");
        ctx.Fail("a pan lies between -1 (left) and 1 (right)");
    }
    json_fields::Optional(ctx, lj, "seed", t.seed);
    t.envelope = ReadEnvelope(ctx, lj);
    return t;
}

}  // namespace

bool SoundRecipe::stereo() const {
    // A chart counts as stereo even with every voice centred.
    return chart.has_value() || std::any_of(layers.begin(), layers.end(), [](const ToneLayer& l) { return l.pan != 0; });
}

SoundRecipe SoundRecipe::Read(const nlohmann::json& recipe, const std::string& file) {
    LoadContext ctx;
    ctx.file = file;
    if (!recipe.is_object()) ctx.Fail("expected a sound recipe object at the top level");
    CheckKeys(ctx, recipe, {"layers", "music", "length"});
    SoundRecipe r;
    if (!recipe.contains("layers") && !recipe.contains("music")) ctx.Fail("a recipe has \"layers\", \"music\" or both");
    if (auto it = recipe.find("music"); it != recipe.end()) {
        r.chart = MusicChart::Read(ctx, *it, MAX_SECONDS);
        // Needs no CheckLength: MusicChart::Read has already held every voice to the same limit.
        r.length = r.chart->lengthSeconds();
    }
    if (auto it = recipe.find("layers"); it != recipe.end()) {
        FieldScope f(ctx, "layers");
        if (r.isLoop()) ctx.Fail("a looping chart plays alone; layers go with a one-shot chart (\"loop\": false)");
        if (!it->is_array() || it->empty()) ctx.Fail("expected a non-empty list of layers");
        for (std::size_t i = 0; i < it->size(); ++i) {
            FieldScope fi(ctx, Index(i));
            r.layers.push_back(ReadLayer(ctx, (*it)[i]));
            // A one-shot chart of 4 s with a layer starting at 3 and lasting 2 gives 5 s. Checking
            // inside the loop lets the error name the layer that went too far.
            r.length = std::max(r.length, static_cast<double>(r.layers.back().start) + r.layers.back().duration);
            CheckLength(ctx, r.length);
        }
    }
    if (recipe.contains("length")) {
        if (r.isLoop()) {
            FieldScope f(ctx, "length");
            ctx.Fail("music lasts as long as its notes; it takes no length");
        }
        float length = 0;
        ReadNonNegative(ctx, recipe, "length", length);
        // "length" can add silence at the end but not cut anything: 1 leaves those 5 s alone, 8
        // makes it 8.
        r.length = std::max(r.length, static_cast<double>(length));
        CheckLength(ctx, r.length);
    }
    return r;
}

}  // namespace salto
