/*
 * Takes ClipFactory through repeated starts of the game: a JSON chart goes in and a clip comes
 * out, either rendered or read back from the cache on disk. The factory's state is static, so
 * Reset separates the tests, while the cache in the test's temporary directory outlives each
 * Restart. The made and hit counters begin at zero again after a Restart and tell which way a clip
 * came. The last test hands deferred clips to a Mixer to see at which call their samples are made.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/assets/ContentError.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/ClipCache.h"
#include "engine/audio/ClipFactory.h"
#include "engine/audio/Loudness.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/SoundFontTestSupport.h"
#include "engine/platform/TempDir.h"

using namespace salto;

namespace {

// Both voices last four beats (1 + 1 + 2), which at tempo 120 is 2 seconds. The value is parsed
// once and shared, so a test that needs another chart changes a copy.
const nlohmann::json& Loop() {
    static const nlohmann::json j = nlohmann::json::parse(R"({"music": {"tempo": 120, "voices": [
        {"instrument": 0, "wave": "triangle", "notes": [["C4", 1], ["E4", 1], ["G4", 2]]},
        {"drums": true, "notes": [["kick", 1], ["hat", 1], ["snare", 2]]}]}})");
    return j;
}

class ClipFactoryTest : public ::testing::Test {
protected:
    // The factory outlives the fixture: clips or counts left in it would leak into the next test,
    // so it is reset on both sides.
    void SetUp() override { ClipFactory::Reset(); }
    void TearDown() override { ClipFactory::Reset(); }
    // A fresh start of the game: same settings, nothing in memory.
    void Restart(const ClipFactorySettings& settings) {
        ClipFactory::Reset();
        ClipFactory::Configure(settings);
    }
    test::TempDir dir;
};

}  // namespace

TEST_F(ClipFactoryTest, TheSecondStartReadsTheCacheAndADamagedEntryIsMadeAgain) {
    ClipFactorySettings settings{test::InstalledSoundFont(), dir.path() / ClipFactory::CACHE_SUBDIRECTORY};
    Restart(settings);
    auto first = ClipFactory::Make(Loop(), "audio/loop.json");
    EXPECT_EQ(ClipFactory::madeCount(), 1);
    const auto file = ClipCache(settings.cacheDirectory).PathFor("audio/loop.json");
    ASSERT_TRUE(std::filesystem::exists(file));
    // The clip's name becomes one flat file name: the slash and the dot turn into underscores and
    // .pcm is added.
    EXPECT_EQ(file.filename(), "audio_loop_json.pcm");

    Restart(settings);
    auto second = ClipFactory::Make(Loop(), "audio/loop.json");
    EXPECT_EQ(ClipFactory::madeCount(), 0) << "no render on the second start";
    EXPECT_EQ(ClipFactory::cacheHitCount(), 1);
    EXPECT_EQ(second->samples(), first->samples()) << "the cached clip is the one that was made";
    EXPECT_EQ(second->channels(), 2);

    struct Damage {
        const char* what;
        void (*apply)(const std::filesystem::path&);
    } damages[] = {
        {"a flipped sample", [](const std::filesystem::path& p) {
             std::string bytes = test::ReadFile(p);
             // Only one bit changes and the length stays the same, so comparing file sizes would
             // not notice this damage.
             bytes[bytes.size() / 2] ^= 0x40;
             test::WriteFile(p, bytes);
         }},
        {"cut short", [](const std::filesystem::path& p) {
             std::string bytes = test::ReadFile(p);
             // The entry must hold at least 7 bytes, because the subtraction is unsigned and would
             // wrap around.
             test::WriteFile(p, bytes.substr(0, bytes.size() - 7));
         }},
        {"a wrong header", [](const std::filesystem::path& p) {
             std::string bytes = test::ReadFile(p);
             bytes[0] = 'X';
             test::WriteFile(p, bytes);
         }},
        {"empty", [](const std::filesystem::path& p) { test::WriteFile(p, ""); }},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.what);
        // Each kind of damage starts from a whole entry, since the round before had it written
        // again.
        d.apply(file);
        // Without this restart the clip could come from memory, and the damaged file would not be
        // looked at.
        Restart(settings);
        auto remade = ClipFactory::Make(Loop(), "audio/loop.json");
        EXPECT_EQ(ClipFactory::madeCount(), 1);
        EXPECT_EQ(remade->samples(), first->samples());
        Restart(settings);
        ClipFactory::Make(Loop(), "audio/loop.json");
        EXPECT_EQ(ClipFactory::cacheHitCount(), 1) << "the entry was written again, whole";
    }

    // A changed chart is a new key: made again, never the stale clip.
    nlohmann::json changed = Loop();
    // Four beats at tempo 100 last 2.4 s instead of 2.0 s, hence the larger frame count below. The
    // name is unchanged and so is the cache file's path, which leaves only the chart's content to
    // tell the two clips apart.
    changed["music"]["tempo"] = 100;
    Restart(settings);
    auto slower = ClipFactory::Make(changed, "audio/loop.json");
    EXPECT_EQ(ClipFactory::madeCount(), 1);
    EXPECT_GT(slower->frames(), first->frames());
}

TEST_F(ClipFactoryTest, WithoutASoundFontTheSynthesiserPlaysTheSameChart) {
    std::string message;
    // A path that does not exist gives an empty result, not an exception, and the message names
    // both the path and what plays instead.
    EXPECT_EQ(ClipFactory::FindSoundFont("/no/such/font.sf2", message), "");
    EXPECT_NE(message.find("/no/such/font.sf2"), std::string::npos) << message;
    EXPECT_NE(message.find("built-in synthesiser"), std::string::npos) << message;

    // An empty soundfont path selects the synthesiser. The two clips get different cache
    // directories, so both are rendered here.
    Restart({"", dir.path()});
    auto fallback = ClipFactory::Make(Loop(), "audio/loop.json");
    Restart({test::InstalledSoundFont(), dir.path() / "other"});
    auto real = ClipFactory::Make(Loop(), "audio/loop.json");
    EXPECT_EQ(fallback->channels(), 2);
    // The chart alone sets the length, so the frame counts agree although the instruments, and
    // with them the samples, differ.
    EXPECT_EQ(fallback->frames(), real->frames());
    EXPECT_NE(fallback->samples(), real->samples());
    for (const auto& clip : {fallback, real}) {
        EXPECT_NEAR(Loudness::Measure(*clip, ClipKind::Music), Loudness::MUSIC_TARGET_LUFS, 1.0);
        EXPECT_LE(Loudness::SamplePeak(clip->samples()), Loudness::CeilingGain() + 1e-4f);
    }
    // A soundfont that does not load leaves the synthesiser playing, as if there were none.
    Restart({SALTO_CONTENT_DIR "/audio/coin.json", dir.path() / "broken"});
    // The directory "broken" has no entry yet, so this clip is really rendered and is not the
    // earlier fallback read back.
    auto unloadable = ClipFactory::Make(Loop(), "audio/loop.json");
    EXPECT_EQ(unloadable->samples(), fallback->samples());

    // A cache made without the soundfont is not taken for the real thing, nor the other way.
    Restart({"", dir.path()});
    // This directory still holds the entry that the synthesiser's render wrote at the top of the
    // test.
    ClipFactory::Make(Loop(), "audio/loop.json");
    EXPECT_EQ(ClipFactory::cacheHitCount(), 1);
    Restart({test::InstalledSoundFont(), dir.path()});
    ClipFactory::Make(Loop(), "audio/loop.json");
    EXPECT_EQ(ClipFactory::madeCount(), 1);
}

TEST_F(ClipFactoryTest, AnUnwritableCacheOnlyCostsTheNextStartARender) {
    // A plain file stands where the cache's parent directory would be, so the cache directory
    // cannot be created. The clip must come back all the same.
    const auto blocked = dir.path() / "file";
    test::WriteFile(blocked, "not a directory");
    Restart({"", blocked / "cache"});
    auto clip = ClipFactory::Make(Loop(), "audio/loop.json");
    EXPECT_GT(clip->frames(), 0u);
    // Faulty content is not forgiven as an unwritable cache is: a negative tempo throws.
    EXPECT_THROW(ClipFactory::Make(nlohmann::json::parse(R"({"music": {"tempo": -1, "voices": []}})"), "audio/bad.json"),
                 ContentError);
}

TEST_F(ClipFactoryTest, ALoadedClipIsMadeWhenFirstPlayedAndOnlyWhenSomeoneCanHearIt) {
    auto clip = ClipFactory::MakeDeferred(Loop(), "audio/loop.json");
    EXPECT_FALSE(clip->rendered()) << "loading checks the recipe only";
    EXPECT_EQ(ClipFactory::madeCount(), 0);
    // An eager render of the same chart serves as the reference for the length now and for the
    // samples later.
    auto made = ClipFactory::Make(Loop(), "audio/loop.json");
    EXPECT_EQ(clip->frames(), made->frames()) << "the length is known before making";
    EXPECT_EQ(clip->channels(), made->channels());
    EXPECT_THROW(ClipFactory::MakeDeferred(nlohmann::json::parse(R"({"music": {"tempo": -1, "voices": []}})"), "audio/bad.json"),
                 ContentError);

    // Nobody listens: playing and advancing need only the length.
    Mixer unheard;
    unheard.SetRenderOnPlay(false);
    Mixer::VoiceId v = unheard.CreateVoice();
    unheard.SetClip(v, clip);
    unheard.Play(v);
    // Half a second into a clip of 2 seconds, so the voice is still playing.
    unheard.Skip(AudioClip::SAMPLE_RATE / 2);
    EXPECT_TRUE(unheard.IsPlaying(v));
    EXPECT_FALSE(clip->rendered());
    // Someone starts listening: the clip already playing is made before any Fill needs it.
    unheard.SetRenderOnPlay(true);
    EXPECT_TRUE(clip->rendered());
    EXPECT_EQ(clip->samples(), made->samples());

    // A device's mixer makes the clip on Play, so its audio thread never does.
    auto other = ClipFactory::MakeDeferred(Loop(), "audio/loop.json");
    // Left at its default setting, a mixer renders on Play. The clip is a new deferred one because
    // the first has its samples by now.
    Mixer device;
    Mixer::VoiceId d = device.CreateVoice();
    device.SetClip(d, other);
    EXPECT_FALSE(other->rendered()) << "a clip set but not played stays unmade";
    device.Play(d);
    EXPECT_TRUE(other->rendered());
    EXPECT_EQ(other->samples(), made->samples());
}
