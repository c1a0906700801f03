#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Checksum.h"
#include "engine/core/Runtime.h"
#include "engine/platform/AtomicFile.h"
#include "game/level/BestJumpArchive.h"
#include "game/level/JumpFile.h"
#include "game/level/JumpRecord.h"

using namespace salto;

namespace {

constexpr int PARTS = 20;

std::vector<std::uint8_t> Bytes(const std::string& path) {
    std::vector<std::uint8_t> b;
    EXPECT_EQ(AtomicFile::Read(path, b, 1u << 24), "");
    return b;
}

// A recorded jump of `frames` frames: the pelvis on a parabola, every part turning at its own rate
// (so a quaternion's sign flips somewhere along the way), two cues and a landing effect.
class RecordedJump {
public:
    RecordedJump(Runtime& rt, int frames, int parts = PARTS) : record(parts) {
        for (int i = 0; i < parts; ++i) {
            objects.push_back(rt.CreateObject("part" + std::to_string(i)));
            transforms.push_back(&objects.back()->transform());
        }
        record.SetTargetTransformParts(transforms);
        for (int f = 0; f < frames; ++f) {
            const float t = static_cast<float>(f) / 60.0f;
            transforms[0]->SetPosition({2.0f + 6.0f * t, 3.0f + 5.0f * t - 4.9f * t * t, -0.25f});
            for (int i = 0; i < parts; ++i)
                transforms[static_cast<std::size_t>(i)]->SetRotation(
                    math::Euler(static_cast<float>(f) * (4.0f + static_cast<float>(i)), static_cast<float>(i) * 13.0f,
                          static_cast<float>(f) * 1.5f));
            record.RecordFrame();
            if (f == 3) record.RecordAudioEffect(0, 0);
            if (f == frames - 10) {
                record.RecordAudioEffect(1, 2);
                record.RecordLandingEffect({9.5f, 0.25f, -0.1f});
            }
        }
        record.CameraJumpLandingPoint = {10.0f, 0.5f, 0.0f};
        record.CameraMinY = 1.25f;
        record.CameraOffset = {0.0f, 2.0f, -9.0f};
        info.levelIndex = 2;
        info.jumpIndex = 1;
        info.score = 1234;
        info.flipCount = 3;
        info.clothIndex = 2;
        info.skinColorIndex = 1;
        info.hairColorIndex = 3;
        info.date = 1798000000;
        info.secondsPerFrame = 1.0f / 60.0f;
    }

    std::vector<Object*> objects;
    std::vector<Transform*> transforms;
    JumpRecord record;
    JumpFileInfo info;
};

// Rotations are equal when they differ by at most a quantisation step in each component, up to sign.
float RotationError(const Quaternion& a, const Quaternion& b) {
    const float s = glm::dot(a, b) < 0 ? -1.0f : 1.0f;
    return std::max({std::abs(a.x - s * b.x), std::abs(a.y - s * b.y), std::abs(a.z - s * b.z), std::abs(a.w - s * b.w)});
}

std::filesystem::path TempDir(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() / ("salto_jumpfile_" + name + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

}  // namespace

TEST(JumpFile, RoundTripKeepsEveryFrameWithinTheQuantisationStep) {
    Runtime rt;
    RecordedJump jump(rt, 150);
    const std::vector<std::uint8_t> bytes = JumpFile::Encode(jump.info, jump.record);

    JumpRecord loaded(PARTS);
    JumpFileInfo info;
    ASSERT_EQ(JumpFile::Decode(bytes, info, &loaded), "");
    EXPECT_EQ(info.formatVersion, JumpFile::FORMAT_VERSION);
    EXPECT_EQ(info.levelIndex, 2);
    EXPECT_EQ(info.jumpIndex, 1);
    EXPECT_EQ(info.mode, GameMode::Standard);
    EXPECT_EQ(info.score, 1234);
    EXPECT_EQ(info.flipCount, 3);
    EXPECT_EQ(info.clothIndex, 2);
    EXPECT_EQ(info.skinColorIndex, 1);
    EXPECT_EQ(info.hairColorIndex, 3);
    EXPECT_EQ(info.date, 1798000000);
    EXPECT_FLOAT_EQ(info.secondsPerFrame, 1.0f / 60.0f);
    EXPECT_EQ(info.partCount, PARTS);
    ASSERT_EQ(loaded.recordedFrameCount(), 150);

    float worstPosition = 0, worstRotation = 0;
    for (int f = 0; f < 150; ++f) {
        const JumpRecordFrame& a = jump.record.jumpRecordFrames()[static_cast<std::size_t>(f)];
        const JumpRecordFrame& b = loaded.jumpRecordFrames()[static_cast<std::size_t>(f)];
        for (int k = 0; k < 3; ++k) worstPosition = std::max(worstPosition, std::abs(a.PelvisPosition[k] - b.PelvisPosition[k]));
        for (int i = 0; i < PARTS; ++i)
            worstRotation = std::max(worstRotation, RotationError(a.TransformPartQuaternions[static_cast<std::size_t>(i)],
                                                                  b.TransformPartQuaternions[static_cast<std::size_t>(i)]));
    }
    EXPECT_LE(worstPosition, JumpFile::POSITION_STEP / 2 + 1e-6f);
    // Renormalising after rounding can move a component by a little more than half a step.
    EXPECT_LE(worstRotation, 2 * JumpFile::ROTATION_STEP);

    ASSERT_EQ(loaded.recordedAudioEffectFrameCount(), 2);
    EXPECT_EQ(loaded.audioEffectRecord(0).JumpFrameIndex, 3);
    EXPECT_EQ(loaded.audioEffectRecord(1).SoundSourceIndex, 1);
    EXPECT_EQ(loaded.audioEffectRecord(1).AudioEffectIndex, 2);
    EXPECT_EQ(loaded.audioEffectRecord(1).JumpFrameIndex, 140);
    EXPECT_TRUE(loaded.isLandingEffectRecorded());
    EXPECT_EQ(loaded.landingEffectFrame(), 140);
    EXPECT_EQ(loaded.landingEffectPosition(), Vector3(9.5f, 0.25f, -0.1f));
    EXPECT_EQ(loaded.CameraJumpLandingPoint, Vector3(10.0f, 0.5f, 0.0f));
    EXPECT_FLOAT_EQ(loaded.CameraMinY, 1.25f);
    EXPECT_EQ(loaded.CameraOffset, Vector3(0.0f, 2.0f, -9.0f));
}

namespace {

// Offsets in a file written by Encode: magic (8), version (2), header length (4), then the header.
constexpr std::size_t VERSION_AT = 8;
constexpr std::size_t HEADER_LENGTH_AT = 10;
constexpr std::size_t HEADER_AT = 14;
// Within the header: ten 4-byte fields and one 8-byte date before the camera (7 floats), then parts and frames.
constexpr std::size_t PART_COUNT_AT = HEADER_AT + 4 * 8 + 8 + 4 + 4 * 7;
constexpr std::size_t FRAME_COUNT_AT = PART_COUNT_AT + 2;

void PutU32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

// Rewrites the checksum after a deliberate change, so the reader's other checks are reached.
void Reseal(std::vector<std::uint8_t>& b) {
    b.resize(b.size() - 4);
    const std::uint32_t crc = Crc32(b);
    b.resize(b.size() + 4);
    PutU32(b, b.size() - 4, crc);
}

}  // namespace

TEST(JumpFile, DamagedFilesAreRefusedWithAReasonAndLeaveTheRecordAlone) {
    Runtime rt;
    RecordedJump jump(rt, 90);
    const std::vector<std::uint8_t> good = JumpFile::Encode(jump.info, jump.record);
    struct Case {
        const char* name;
        std::function<void(std::vector<std::uint8_t>&)> damage;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"empty", [](auto& b) { b.clear(); }, "not a jump file"},
        {"only the mark", [](auto& b) { b.resize(9); }, "not a jump file"},
        {"cut in the header", [](auto& b) { b.resize(40); }, "checksum"},
        {"cut in the frames", [](auto& b) { b.resize(b.size() / 2); }, "checksum"},
        {"last byte missing", [](auto& b) { b.pop_back(); }, "checksum"},
        {"a frame byte flipped", [](auto& b) { b[b.size() / 2] ^= 0x10; }, "checksum"},
        {"wrong mark", [](auto& b) { b[0] = 'P'; }, "not a jump file"},
        {"a PNG", [](auto& b) { b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13}; }, "not a jump file"},
        {"future version", [](auto& b) { b[VERSION_AT] = JumpFile::FORMAT_VERSION + 1; Reseal(b); }, "newer game"},
        {"huge frame count", [](auto& b) { PutU32(b, FRAME_COUNT_AT, 0xFFFFFFF0u); Reseal(b); }, "frames (at most"},
        {"huge part count", [](auto& b) { b[PART_COUNT_AT] = 0xFF; b[PART_COUNT_AT + 1] = 0xFF; Reseal(b); }, "character parts"},
        {"header longer than the file", [](auto& b) { PutU32(b, HEADER_LENGTH_AT, 0x7FFFFFFF); Reseal(b); }, "header is cut short"},
        {"frame count above the frames", [](auto& b) { PutU32(b, FRAME_COUNT_AT, 91); Reseal(b); }, "cut short"},
        {"frame count below the frames", [](auto& b) { PutU32(b, FRAME_COUNT_AT, 89); Reseal(b); }, "after the last frame"},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> bytes = good;
        c.damage(bytes);
        JumpRecord target(PARTS);
        RecordedJump before(rt, 5);
        // The target already holds a jump; a refused file must not replace any of it.
        JumpFileInfo info;
        ASSERT_EQ(JumpFile::Decode(JumpFile::Encode(before.info, before.record), info, &target), "");
        const std::string err = JumpFile::Decode(bytes, info, &target);
        EXPECT_NE(err.find(c.reason), std::string::npos) << c.name << ": " << err;
        EXPECT_EQ(target.recordedFrameCount(), 5) << c.name;
    }

    // A record made for another character is refused, naming both part counts.
    JumpRecord other(PARTS - 1);
    JumpFileInfo info;
    EXPECT_EQ(JumpFile::Decode(good, info, &other),
              "it was recorded with 20 character parts; this character has 19");
    EXPECT_EQ(other.recordedFrameCount(), 0);
}

TEST(JumpFile, HeaderFieldsOfALaterWriterAreSkipped) {
    Runtime rt;
    RecordedJump jump(rt, 30);
    std::vector<std::uint8_t> bytes = JumpFile::Encode(jump.info, jump.record);
    // Four more header bytes, as a later version that adds a field would write them.
    std::uint32_t headerLength = 0;
    for (int i = 0; i < 4; ++i) headerLength |= static_cast<std::uint32_t>(bytes[HEADER_LENGTH_AT + static_cast<std::size_t>(i)]) << (8 * i);
    bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(HEADER_AT + headerLength), {1, 2, 3, 4});
    PutU32(bytes, HEADER_LENGTH_AT, headerLength + 4);
    Reseal(bytes);
    JumpRecord loaded(PARTS);
    JumpFileInfo info;
    ASSERT_EQ(JumpFile::Decode(bytes, info, &loaded), "");
    EXPECT_EQ(loaded.recordedFrameCount(), 30);
    EXPECT_EQ(info.score, 1234);
}

TEST(JumpFile, ReadNamesTheFileAndRefusesDirectories) {
    const auto dir = TempDir("read");
    JumpFileInfo info;
    EXPECT_NE(JumpFile::Read((dir / "missing.jump").string(), info, nullptr).find("missing.jump"), std::string::npos);
    EXPECT_NE(JumpFile::Read(dir.string(), info, nullptr).find("is a directory"), std::string::npos);
    std::ofstream((dir / "junk.jump").string()) << "hello";
    const std::string err = JumpFile::Read((dir / "junk.jump").string(), info, nullptr);
    EXPECT_NE(err.find("junk.jump"), std::string::npos);
    EXPECT_NE(err.find("not a jump file"), std::string::npos);
    std::filesystem::remove_all(dir);
}

TEST(BestJumpArchive, KeepsOnlyABetterScorePerLevelJump) {
    Runtime rt;
    const auto dir = TempDir("archive");
    BestJumpArchive::SetDirectory(dir.string());
    RecordedJump jump(rt, 60);
    auto keptScore = [&](int level, int index) {
        EXPECT_EQ(BestJumpArchive::Flush(), "");
        JumpFileInfo info;
        EXPECT_EQ(JumpFile::Read(BestJumpArchive::PathFor(level, index), info, nullptr), "");
        return info.score;
    };
    using R = BestJumpArchive::OfferResult;

    EXPECT_EQ(BestJumpArchive::Offer(jump.info, jump.record), R::Kept);
    EXPECT_EQ(keptScore(2, 1), 1234);
    struct Step {
        int score;
        R result;
        int kept;
    };
    for (const Step& s : {Step{1000, R::NotBetter, 1234}, Step{1234, R::NotBetter, 1234}, Step{1500, R::Kept, 1500},
                          Step{1499, R::NotBetter, 1500}}) {
        jump.info.score = s.score;
        EXPECT_EQ(BestJumpArchive::Offer(jump.info, jump.record), s.result) << s.score;
        EXPECT_EQ(keptScore(2, 1), s.kept) << s.score;
    }

    // Another jump of the level gets its own file; a freedom jump is never kept.
    jump.info.jumpIndex = 0;
    jump.info.score = 10;
    EXPECT_EQ(BestJumpArchive::Offer(jump.info, jump.record), R::Kept);
    jump.info.mode = GameMode::Freedom;
    jump.info.levelIndex = 5;
    EXPECT_EQ(BestJumpArchive::Offer(jump.info, jump.record), R::Off);
    EXPECT_FALSE(std::filesystem::exists(BestJumpArchive::PathFor(5, 0)));

    // A kept file that no longer reads is replaced by any landed jump.
    jump.info.mode = GameMode::Standard;
    jump.info.levelIndex = 3;
    jump.info.score = 1;
    std::ofstream(BestJumpArchive::PathFor(3, 0)) << "damaged";
    EXPECT_EQ(BestJumpArchive::Offer(jump.info, jump.record), R::Kept);
    EXPECT_EQ(keptScore(3, 0), 1);

    // Kept scores are read from the folder once: a jump kept in an earlier run is beaten only by a
    // better score, and a damaged file there counts as none.
    BestJumpArchive::SetDirectory(dir.string());
    jump.info.levelIndex = 2;
    jump.info.jumpIndex = 1;
    jump.info.score = 1499;
    EXPECT_EQ(BestJumpArchive::Offer(jump.info, jump.record), R::NotBetter);
    std::ofstream(BestJumpArchive::PathFor(3, 0)) << "damaged";
    BestJumpArchive::SetDirectory(dir.string());
    jump.info.levelIndex = 3;
    jump.info.jumpIndex = 0;
    EXPECT_EQ(BestJumpArchive::Offer(jump.info, jump.record), R::Kept);
    EXPECT_EQ(keptScore(3, 0), 1499);

    std::ofstream((dir / "level-09-jump-1.jump").string()) << "not a jump";
    const auto list = BestJumpArchive::List();
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(std::filesystem::path(list[0].path).filename(), "level-03-jump-1.jump");
    EXPECT_EQ(std::filesystem::path(list[1].path).filename(), "level-03-jump-2.jump");
    EXPECT_EQ(list[1].info.score, 1500);
    EXPECT_EQ(list[2].info.score, 1499);
    EXPECT_EQ(std::filesystem::path(list[2].path).filename(), "level-04-jump-1.jump");
    EXPECT_NE(list[3].error.find("not a jump file"), std::string::npos);

    BestJumpArchive::ResetForTests();
    EXPECT_EQ(BestJumpArchive::Offer(jump.info, jump.record), R::Off);
    std::filesystem::remove_all(dir);
}

TEST(AtomicFile, AKillBetweenWriteAndRenameLeavesTheOldFileWhole) {
    Runtime rt;
    const auto dir = TempDir("atomic");
    const std::string path = (dir / "level-01-jump-1.jump").string();
    RecordedJump oldJump(rt, 40);
    ASSERT_EQ(JumpFile::Write(path, oldJump.info, oldJump.record), "");
    const std::vector<std::uint8_t> before = Bytes(path);

    RecordedJump newJump(rt, 200);
    newJump.info.score = 99999;
    const std::vector<std::uint8_t> replacement = JumpFile::Encode(newJump.info, newJump.record);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        AtomicFile::Write(path, replacement, [] { ::kill(::getpid(), SIGKILL); });
        ::_exit(0);  // not reached: the kill comes first
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGKILL);

    EXPECT_EQ(Bytes(path), before);
    JumpFileInfo info;
    EXPECT_EQ(JumpFile::Read(path, info, nullptr), "");
    EXPECT_EQ(info.score, 1234);

    // Without the kill the new file replaces the old one whole.
    ASSERT_EQ(AtomicFile::Write(path, replacement), "");
    EXPECT_EQ(Bytes(path), replacement);
    std::filesystem::remove_all(dir);
}

TEST(BestJumpArchive, AFailedWriteIsReportedAndTheScoreStaysOpen) {
    Runtime rt;
    const auto dir = TempDir("archive_fail");
    RecordedJump jump(rt, 30);
    // A plain file where the folder should be: no jump can be written under it.
    const auto blocked = dir / "replays";
    std::ofstream(blocked.string()) << "in the way";
    BestJumpArchive::SetDirectory(blocked.string());
    using R = BestJumpArchive::OfferResult;
    EXPECT_EQ(BestJumpArchive::Offer(jump.info, jump.record), R::Kept);
    EXPECT_NE(BestJumpArchive::Flush(), "");
    EXPECT_EQ(BestJumpArchive::Flush(), "") << "a failure is said once";
    // Nothing was kept, so the same score is still worth writing once the folder can be made.
    std::filesystem::remove(blocked);
    EXPECT_EQ(BestJumpArchive::Offer(jump.info, jump.record), R::Kept);
    EXPECT_EQ(BestJumpArchive::Flush(), "");
    JumpFileInfo info;
    EXPECT_EQ(JumpFile::Read(BestJumpArchive::PathFor(2, 1), info, nullptr), "");
    BestJumpArchive::ResetForTests();
    std::filesystem::remove_all(dir);
}

// The game is killed at chosen moments after a better jump was offered, while the writer thread
// may be in the middle of the file: the kept file is then the old one or the new one, whole, and
// the new one once Flush has returned. Each case runs in a freshly started copy of the tests (the
// writer is a thread, which a plain fork would not carry over).
TEST(BestJumpArchive, AKillWhileAnOfferIsBeingWrittenLeavesAWholeFile) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    constexpr const char* DIR_VARIABLE = "SALTO_TEST_KEPT_JUMP_KILL_DIR";
    // The copy runs this body again; it uses the folder its parent made.
    if (!std::getenv(DIR_VARIABLE)) ::setenv(DIR_VARIABLE, TempDir("archive_kill").c_str(), 1);
    const std::filesystem::path dir = std::getenv(DIR_VARIABLE);
    Runtime rt;
    RecordedJump oldJump(rt, 40);
    RecordedJump newJump(rt, 300);
    newJump.info.score = 99999;
    const std::string path = (dir / BestJumpArchive::FileName(2, 1)).string();
    const std::vector<std::uint8_t> newBytes = JumpFile::Encode(newJump.info, newJump.record);

    struct Case {
        const char* name;
        int microsecondsAfterOffer;  // -1: after Flush
    };
    for (const Case& c : {Case{"at once", 0}, Case{"100 us", 100}, Case{"1 ms", 1000}, Case{"3 ms", 3000},
                          Case{"8 ms", 8000}, Case{"20 ms", 20000}, Case{"after Flush", -1}}) {
        ASSERT_EQ(JumpFile::Write(path, oldJump.info, oldJump.record), "");
        const std::vector<std::uint8_t> oldBytes = Bytes(path);
        EXPECT_EXIT(
            {
                BestJumpArchive::SetDirectory(dir.string());
                if (BestJumpArchive::Offer(newJump.info, newJump.record) != BestJumpArchive::OfferResult::Kept)
                    ::_exit(3);
                if (c.microsecondsAfterOffer < 0) BestJumpArchive::Flush();
                else ::usleep(static_cast<useconds_t>(c.microsecondsAfterOffer));
                ::kill(::getpid(), SIGKILL);
            },
            ::testing::KilledBySignal(SIGKILL), "")
            << c.name;
        const std::vector<std::uint8_t> kept = Bytes(path);
        EXPECT_TRUE(kept == oldBytes || kept == newBytes) << c.name << ": " << kept.size() << " bytes";
        if (c.microsecondsAfterOffer < 0) {
            EXPECT_EQ(kept, newBytes) << c.name;
        }
    }
    ::unsetenv(DIR_VARIABLE);
    std::filesystem::remove_all(dir);
}
