/*
 * Plays a chart through FluidSynth and mixes the result into the caller's stereo buffer. AddChart
 * makes sure gKeeper holds the soundfont, opens a fresh Synth, sets up its channels, then
 * alternates between sending due events from Schedule and rendering up to the next one. The
 * samples are collected apart and added to the output at the end, where a loop's tail is folded
 * back. gMutex is held for the whole render, so renders run one after another. Synth voices are
 * skipped here.
 */
#include "engine/audio/SoundFontRenderer.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <mutex>

#include "engine/audio/AudioClip.h"
#include "engine/audio/MusicChart.h"

namespace salto {

namespace {

constexpr int PERCUSSION_CHANNEL = 9;
constexpr int CC_VOLUME = 7;
constexpr int CC_PAN = 10;
constexpr int CC_REVERB_SEND = 91;
constexpr int CC_CHORUS_SEND = 93;
constexpr int REVERB_SEND = 40;  // a little room around every instrument
constexpr int CHORUS_SEND = 0;
constexpr double SYNTH_GAIN = 0.3;  // headroom inside FluidSynth; Loudness sets the final level
// A one-shot's tail has rung out once it stays this quiet for TAIL_QUIET_SECONDS.
constexpr float TAIL_SILENCE = 1e-4f;
constexpr double TAIL_QUIET_SECONDS = 0.1;
constexpr int BLOCK_FRAMES = 512;

struct Event {
    long long frame;
    int channel, key, velocity;  // velocity 0: note off
};

void LogError(int level, const char* message, void*) {
    // FluidSynth numbers its levels from the most severe upwards, so this lets panics and errors
    // through and drops the rest.
    if (level <= FLUID_ERR) std::fprintf(stderr, "salto: soundfont synthesiser: %s\n", message);
}

// The log functions are global to FluidSynth and are set before anything is created, so that
// messages from loading already go through them. A null function silences its level.
fluid_settings_t* NewSettings() {
    fluid_set_log_function(FLUID_PANIC, LogError, nullptr);
    fluid_set_log_function(FLUID_ERR, LogError, nullptr);
    fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
    fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
    fluid_set_log_function(FLUID_DBG, nullptr, nullptr);
    fluid_settings_t* settings = new_fluid_settings();
    fluid_settings_setnum(settings, "synth.sample-rate", AudioClip::SAMPLE_RATE);
    fluid_settings_setnum(settings, "synth.gain", SYNTH_GAIN);
    fluid_settings_setint(settings, "synth.reverb.active", 1);
    fluid_settings_setint(settings, "synth.chorus.active", 1);
    fluid_settings_setint(settings, "synth.polyphony", 256);
    // FluidSynth's own locking can stay off because every use of a synthesiser here happens under
    // gMutex.
    fluid_settings_setint(settings, "synth.threadsafe-api", 0);
    fluid_settings_setnum(settings, "synth.reverb.room-size", 0.45);
    fluid_settings_setnum(settings, "synth.reverb.level", 0.7);
    return settings;
}

// A synthesiser with the soundfont loaded.
struct Synth {
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;

    Synth() = default;
    Synth(const Synth&) = delete;
    Synth& operator=(const Synth&) = delete;
    ~Synth() { Close(); }
    void Close() {
        // The synthesiser goes before the settings it was created from. Clearing both pointers
        // makes a second Close harmless, which the destructor relies on after a failed Open.
        if (synth) delete_fluid_synth(synth);
        if (settings) delete_fluid_settings(settings);
        synth = nullptr;
        settings = nullptr;
    }
    // Returns an empty string on success, otherwise the reason. A failure closes whatever was half
    // built, so `synth` is non-null only when the soundfont is loaded.
    std::string Open(const std::string& soundFont) {
        Close();
        settings = NewSettings();
        synth = new_fluid_synth(settings);
        if (!synth || fluid_synth_sfload(synth, soundFont.c_str(), 1) == FLUID_FAILED) {
            Close();
            return "cannot load the soundfont " + soundFont;
        }
        return {};
    }
};

// Every render gets a synthesiser of its own, so no reverb or chorus state carries from one
// render into the next. This one stays open for the run and keeps the soundfont's samples in
// FluidSynth's sample cache, so the later loads cost little.
struct Keeper {
    std::string path;
    Synth synth;
};

// Guards gKeeper, and through AddChart the rendering too.
std::mutex gMutex;
Keeper gKeeper;

// Flattens the voices into one list of note-ons and note-offs in sample frames. At tempo 120 and
// 48 kHz a beat is 24000 frames, so a note at beat 1 lasting half a beat starts at 24000 and ends
// at 36000. Both ends are rounded from the chart's start, so rounding errors do not add up over a
// long voice.
std::vector<Event> Schedule(const MusicChart& chart) {
    std::vector<Event> events;
    const double framesPerBeat = chart.secondsPerBeat() * AudioClip::SAMPLE_RATE;
    int nextChannel = 0;
    for (const ChartVoice& v : chart.voices) {
        if (v.kind == ChartVoice::Kind::Synth) continue;
        int channel = PERCUSSION_CHANNEL;
        if (v.kind == ChartVoice::Kind::Instrument) {
            channel = nextChannel++;
            // Steps over the percussion channel: the first nine instruments get 0 to 8, the tenth
            // gets 10 and the fifteenth 15. SetUpChannels repeats this numbering and must stay in
            // step with it, or notes would play with another voice's program.
            if (channel >= PERCUSSION_CHANNEL) ++channel;
        }
        for (const ChartNote& n : v.notes) {
            events.push_back({std::llround(n.startBeats * framesPerBeat), channel, n.key, n.velocity});
            events.push_back({std::llround((n.startBeats + n.beats) * framesPerBeat), channel, n.key, 0});
        }
    }
    // In time order; at one instant the notes that end go first, so a repeated key strikes again.
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
        // Without the second rule, a C4 ending at frame 24000 could send its note-off after the
        // next C4's note-on at 24000 and cut the new note short.
        return a.frame != b.frame ? a.frame < b.frame : (a.velocity == 0) > (b.velocity == 0);
    });
    return events;
}

void SetUpChannels(fluid_synth_t* synth, const MusicChart& chart) {
    int nextChannel = 0;
    for (const ChartVoice& v : chart.voices) {
        if (v.kind == ChartVoice::Kind::Synth) continue;
        int channel = PERCUSSION_CHANNEL;
        if (v.kind == ChartVoice::Kind::Instrument) {
            channel = nextChannel++;
            if (channel >= PERCUSSION_CHANNEL) ++channel;
            fluid_synth_program_change(synth, channel, v.program);
            // Maps -1..1 onto the controller's 0..127: -0.3 gives 44, and the centre, 63.5, rounds
            // to 64.
            fluid_synth_cc(synth, channel, CC_PAN, std::clamp(static_cast<int>(std::lround((v.pan + 1.0f) * 63.5f)), 0, 127));
        }
        fluid_synth_cc(synth, channel, CC_VOLUME, std::clamp(static_cast<int>(std::lround(v.volume * 127.0f)), 0, 127));
        fluid_synth_cc(synth, channel, CC_REVERB_SEND, REVERB_SEND);
        fluid_synth_cc(synth, channel, CC_CHORUS_SEND, CHORUS_SEND);
    }
}

}  // namespace

bool SoundFontRenderer::IsSoundFont(const std::string& path) {
    // FluidSynth would print its own error for a missing file; the caller tells the player instead.
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec) && fluid_is_soundfont(path.c_str()) != 0;
}

void SoundFontRenderer::Release() {
    std::lock_guard lock(gMutex);
    gKeeper.synth.Close();
    gKeeper.path.clear();
}

std::string SoundFontRenderer::AddChart(const MusicChart& chart, const std::string& soundFontPath, std::vector<float>& out) {
    std::lock_guard lock(gMutex);
    if (gKeeper.path != soundFontPath || !gKeeper.synth.synth) {
        // Cleared before loading so that a failed Open does not leave the keeper claiming a
        // soundfont it lacks.
        gKeeper.path.clear();
        if (std::string err = gKeeper.synth.Open(soundFontPath); !err.empty()) return err;
        gKeeper.path = soundFontPath;
    }
    Synth fresh;
    if (std::string err = fresh.Open(soundFontPath); !err.empty()) return err;
    fluid_synth_t* synth = fresh.synth;
    SetUpChannels(synth, chart);

    const std::vector<Event> events = Schedule(chart);
    const long long length = std::llround(chart.lengthSeconds() * AudioClip::SAMPLE_RATE);
    // A loop's tail stays shorter than the loop itself, so it wraps round at most once. A one-shot
    // has no such bound; the huge number just leaves MAX_TAIL_SECONDS as the smaller of the two.
    const long long maxTail = std::min<long long>(std::llround(MAX_TAIL_SECONDS * AudioClip::SAMPLE_RATE),
                                                  chart.loop ? std::max<long long>(length - 1, 0) : 1LL << 40);
    const auto quietFrames = static_cast<long long>(TAIL_QUIET_SECONDS * AudioClip::SAMPLE_RATE);

    std::vector<float> rendered;
    rendered.reserve(static_cast<std::size_t>(length + maxTail) * 2);
    float block[BLOCK_FRAMES * 2];
    std::size_t next = 0;
    long long frame = 0, quietSince = 0;
    while (frame < length + maxTail) {
        while (next < events.size() && events[next].frame <= frame) {
            const Event& e = events[next++];
            if (e.velocity > 0) fluid_synth_noteon(synth, e.channel, e.key, e.velocity);
            else fluid_synth_noteoff(synth, e.channel, e.key);
        }
        long long until = length + maxTail;
        // Each block ends at the next event, so events are sent on their own frame rather than at
        // the next multiple of BLOCK_FRAMES.
        if (next < events.size()) until = std::min(until, events[next].frame);
        int n = static_cast<int>(std::min<long long>(until - frame, BLOCK_FRAMES));
        if (n <= 0) n = 1;
        // Both channels go into one buffer, at offsets 0 and 1 with a stride of 2, which
        // interleaves them.
        fluid_synth_write_float(synth, n, block, 0, 2, block, 1, 2);
        // `quietSince` becomes the frame after the last audible one; k / 2 turns a sample index
        // into a frame index.
        for (int k = 0; k < 2 * n; ++k)
            if (std::fabs(block[k]) > TAIL_SILENCE) quietSince = frame + k / 2 + 1;
        rendered.insert(rendered.end(), block, block + 2 * n);
        frame += n;
        // Past the last note: stop once the tail has rung out.
        if (frame >= length && next == events.size() && frame - quietSince >= quietFrames) break;
    }

    const auto renderedFrames = static_cast<long long>(rendered.size() / 2);
    // A loop keeps its exact length so that it repeats on the beat. A one-shot grows to hold its
    // tail, but never cuts off longer material already in `out`.
    const long long outFrames = chart.loop ? length : std::max(renderedFrames, static_cast<long long>(out.size() / 2));
    if (static_cast<long long>(out.size() / 2) < outFrames) out.resize(static_cast<std::size_t>(outFrames) * 2, 0.0f);
    for (long long f = 0; f < renderedFrames; ++f) {
        // What rings past a loop's end sounds again at its start, as it would when the loop goes on.
        long long to = chart.loop ? f % std::max<long long>(length, 1) : f;
        // Reached by a loop so short that it rounds to 0 frames, where there may be no room to
        // write.
        if (to >= outFrames) continue;
        // Added rather than assigned, so whatever the caller already put in `out` stays in the
        // mix.
        out[static_cast<std::size_t>(2 * to)] += rendered[static_cast<std::size_t>(2 * f)];
        out[static_cast<std::size_t>(2 * to + 1)] += rendered[static_cast<std::size_t>(2 * f + 1)];
    }
    return {};
}

}  // namespace salto
