/*
 * Checks reading and writing of WAV data in memory and then loading through AssetDatabase. Clips
 * are written and read back, one file is assembled byte by byte to cover a header that
 * WavFile::Write is not asked for here, and damaged copies of a good file have to be refused with
 * a fitting message. The small helpers put little-endian numbers at fixed offsets of a byte
 * string, so the tests depend on the exact header layout.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

#include "engine/assets/AssetDatabase.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/WavFile.h"
#include "engine/platform/TempDir.h"

using namespace salto;

namespace {

std::shared_ptr<AudioClip> Sine(int channels, std::size_t frames) {
    std::vector<float> s(frames * static_cast<std::size_t>(channels));
    // The angle runs on across channels, so left and right differ within a frame and swapped sides
    // would not pass. At least two samples are needed for the writes below.
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = 0.9f * std::sin(0.01f * static_cast<float>(i));
    s[0] = -1.0f;  // both ends of the range
    s[1] = 1.0f;
    return std::make_shared<AudioClip>("sine", channels, std::move(s));
}

// Overwrites four bytes that must already exist; the string does not grow. The low byte goes
// first: 44100, or 0xAC44, becomes 44 AC 00 00.
void Put32(std::string& s, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
void Put16(std::string& s, std::size_t at, std::uint16_t v) {
    s[at] = static_cast<char>(v & 0xFF);
    s[at + 1] = static_cast<char>(v >> 8);
}
std::string Le32(std::uint32_t v) {
    std::string s(4, '\0');
    Put32(s, 0, v);
    return s;
}

}  // namespace

TEST(AudioWavTest, RoundTripsPcm16AndFloat32InMonoAndStereo) {
    struct Case {
        int channels;
        WavFile::Format format;
        // One 16-bit step. The largest 16-bit value is 32767, so a sample of 1.0 comes back one
        // step short at 32767/32768. Floats must return unchanged.
        float tolerance;
    } cases[] = {
        {1, WavFile::Format::Pcm16, 1.0f / 32768},
        {2, WavFile::Format::Pcm16, 1.0f / 32768},
        {1, WavFile::Format::Float32, 0},
        {2, WavFile::Format::Float32, 0},
    };
    for (const Case& c : cases) {
        auto clip = Sine(c.channels, 1000);
        auto back = WavFile::Read(WavFile::Write(*clip, c.format), "x.wav");
        EXPECT_EQ(back->channels(), c.channels);
        ASSERT_EQ(back->frames(), 1000u);
        for (std::size_t i = 0; i < clip->samples().size(); ++i)
            ASSERT_NEAR(back->samples()[i], clip->samples()[i], c.tolerance) << i;
    }
}

TEST(AudioWavTest, ReadsExtensibleFloatAfterAnOddSizedChunk) {
    std::string fmt(40, '\0');
    // Marks the extensible layout, in which the actual format is given by the sub-format at offset
    // 24. Offset 16 holds the number of bytes after the first 18, and 18 + 22 makes the 40 of this
    // chunk.
    Put16(fmt, 0, 0xFFFE);
    Put16(fmt, 2, 1);
    Put32(fmt, 4, 48000);
    Put32(fmt, 8, 48000 * 4);
    Put16(fmt, 12, 4);
    Put16(fmt, 14, 32);
    Put16(fmt, 16, 22);
    Put16(fmt, 24, 3);  // sub-format: IEEE float
    float samples[] = {0.5f, -0.25f, NAN};
    // Copies the floats as they lie in memory, which matches the file format on a little-endian
    // machine.
    std::string data(reinterpret_cast<const char*>(samples), sizeof samples);
    // Chunks start at even offsets, so the 3 bytes of LIST are followed by a padding byte that its
    // size does not count. A reader that fails to skip it would look for the next chunk one byte
    // too early and miss "fmt ".
    std::string body = "WAVE" + std::string("LIST") + Le32(3) + "abc" + '\0' + "fmt " + Le32(40) + fmt + "data" +
                       Le32(static_cast<std::uint32_t>(data.size())) + data;
    auto clip = WavFile::Read("RIFF" + Le32(static_cast<std::uint32_t>(body.size())) + body, "ext.wav");
    ASSERT_EQ(clip->frames(), 3u);
    EXPECT_EQ(clip->samples()[0], 0.5f);
    EXPECT_EQ(clip->samples()[1], -0.25f);
    EXPECT_EQ(clip->samples()[2], 0.0f) << "a non-number sample is silenced";
}

TEST(AudioWavTest, RefusesWhatItCannotPlayWithAMessage) {
    // 44 header bytes and 10 frames of 2 bytes, 64 in all.
    const std::string good = WavFile::Write(*Sine(1, 10), WavFile::Format::Pcm16);
    // Offsets in the 44-byte PCM header: 22 channels, 24 rate, 32 block size, 34 bits, 40 data size.
    struct Case {
        // Each edit is meant to trip one particular check, so some change a second field to stay
        // consistent otherwise. With 3 channels the block size becomes 6, or the message could be
        // about the block size. The shortened file declares the 19 data bytes it still has, so it
        // does not run past the end but stops half way through a 2-byte frame.
        std::function<void(std::string&)> damage;
        const char* message;
    } cases[] = {
        {[](std::string& s) { s[0] = 'X'; }, "not a RIFF WAVE file"},
        {[](std::string& s) { Put32(s, 24, 44100); }, "44100 Hz; clips are 48000 Hz"},
        {[](std::string& s) { Put16(s, 22, 3); Put16(s, 32, 6); }, "3 channels"},
        {[](std::string& s) { Put16(s, 34, 24); Put16(s, 32, 3); }, "only 16-bit PCM and 32-bit float"},
        {[](std::string& s) { Put16(s, 32, 4); }, "block size"},
        {[](std::string& s) { Put32(s, 40, 1000); }, "runs past the end"},
        {[](std::string& s) { s.resize(s.size() - 1); Put32(s, 40, 19); }, "ends inside a sample frame"},
        {[](std::string& s) { std::memcpy(&s[36], "junk", 4); }, "no data chunk"},
        {[](std::string& s) { s.resize(8); }, "not a RIFF WAVE file"},
    };
    for (const Case& c : cases) {
        // A fresh copy, so damage does not add up from case to case.
        std::string bytes = good;
        c.damage(bytes);
        try {
            WavFile::Read(bytes, "sounds/bad.wav");
            ADD_FAILURE() << "accepted: " << c.message;
        } catch (const ContentError& e) {
            std::string m = e.what();
            EXPECT_EQ(m.rfind("sounds/bad.wav: ", 0), 0u) << m;
            EXPECT_NE(m.find(c.message), std::string::npos) << m;
        }
    }
}

TEST(AudioWavTest, ClipsLoadThroughTheAssetDatabaseByExtension) {
    salto::test::TempDir dir;
    salto::test::WriteFile(dir.path() / "hit.wav", WavFile::Write(*Sine(2, 480), WavFile::Format::Float32));
    // The file exists, so the error below is about its type and not about a missing file.
    salto::test::WriteFile(dir.path() / "hit.mp3", "ID3");
    AssetDatabase db(dir.path().string());
    auto clip = db.Load<AudioClip>("hit.wav");
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_FLOAT_EQ(clip->length(), 0.01f);
    // Compares pointers: a second load has to return the very same clip, not an equal one.
    EXPECT_EQ(db.Load<AudioClip>("hit.wav"), clip) << "cached";
    std::shared_ptr<const AudioClip> none;
    // Unlike Load above, the outcome arrives as a message, which has to say which kinds of file
    // are accepted.
    std::string err = db.TryLoad<AudioClip>("hit.mp3", none);
    EXPECT_NE(err.find("hit.mp3"), std::string::npos) << err;
    EXPECT_NE(err.find(".wav file or a .json sound recipe"), std::string::npos) << err;
}
