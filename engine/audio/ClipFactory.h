#pragma once
// Makes every clip from a sound recipe: the note charts through the soundfont (SoundFontRenderer)
// when one is configured, else through the synthesiser; the layers through the synthesiser; then
// levels the clip (Loudness: loops as music, everything else as an effect) and keeps it in the
// clip cache, so a later run reads it instead of making it again.
//
// The app configures it once at start (FindSoundFont, the data directory's cache). Unconfigured,
// as in tests, it synthesises and caches nothing. State is static, one place, reset by tests.
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace salto {

class AudioClip;

struct ClipFactorySettings {
    std::string soundFont;                // "" : synthesise everything
    std::filesystem::path cacheDirectory;  // "" : cache nothing
};

class ClipFactory {
public:
    // Where the game looks for a General MIDI soundfont, in order (Debian's packages).
    static constexpr const char* SOUNDFONT_SEARCH[] = {
        "/usr/share/sounds/sf2/TimGM6mb.sf2",
        "/usr/share/sounds/sf2/FluidR3_GM.sf2",
        "/usr/share/sounds/sf2/default-GM.sf2",
        "/usr/share/soundfonts/default.sf2",
    };
    static constexpr const char* CACHE_SUBDIRECTORY = "cache/audio";

    static void Configure(ClipFactorySettings settings);
    static const ClipFactorySettings& settings();
    static void Reset();

    // The soundfont to use: `requested` when given (and readable), else the first of
    // SOUNDFONT_SEARCH that is. "" when there is none; `message` then says so for the player.
    static std::string FindSoundFont(const std::string& requested, std::string& message);

    // Throws ContentError naming `file` and the field.
    static std::shared_ptr<AudioClip> Make(const nlohmann::json& recipe, const std::string& file);
    // Checks the recipe now (throwing as Make does) and returns a deferred clip of the right length
    // and channels that Make renders, or reads from the cache, when it is first played: loading the
    // content does not make music a run may never play.
    static std::shared_ptr<AudioClip> MakeDeferred(const nlohmann::json& recipe, const std::string& file);

    // Clips made (rendered, not read from the cache) since the last Reset.
    static int madeCount();
    static int cacheHitCount();
};

}  // namespace salto
