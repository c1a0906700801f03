// Desktop platform pieces that need no window: frame pacing, key names, PNG writing, audio device.
#include <gtest/gtest.h>
#include <unistd.h>

#include <stb_image.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/platform/DesktopPlatform.h"
#include "engine/platform/FramePacer.h"
#include "engine/platform/KeyboardShortcut.h"
#include "engine/platform/SdlAudioSystem.h"
#include "engine/render/Screenshot.h"

using namespace salto;

namespace {

// Exercises the parts of the desktop platform that work without a window. The frame schedule and
// the key names are plain calculations checked against tables, and a written PNG is read back with
// stb_image. The display and audio tests steer SDL through environment variables, which belong to
// the whole process, so they save the old values and put them back. Audio is opened both at once
// and on a thread, where FinishOpening or the first EndFrame waits for the device.
TEST(RenderFramePacer, FramesStartOnePeriodApartAndALateFrameRestartsTheSchedule) {
    const double p = 1.0 / 50;
    struct Case {
        double now, scheduled;
        int fps;
        // The wait is in seconds, and next is the slot of the frame after this one. At 50 frames a
        // second a period is 0.02: a frame 0.005 late still aims for 1.020, so the delay does not
        // add up, while one 0.1 late starts again from now at 1.120 instead of rushing through the
        // missed slots.
        double wait, next;
    } cases[] = {
        {1.000, 1.010, 50, 0.010, 1.010 + p},  // early: wait for the slot
        {1.005, 1.000, 50, 0.000, 1.000 + p},  // a little late: no wait, keep the cadence
        {1.100, 1.000, 50, 0.000, 1.100 + p},  // more than a period late: start afresh
        {1.000, 2.000, 50, 0.000, 1.000 + p},  // a slot far ahead (the rate went up): afresh
        {1.000, 1.010, 0, 0.000, 1.000},       // no target: never wait
    };
    for (const Case& c : cases) {
        FramePacer::Plan plan = FramePacer::Schedule(c.now, c.scheduled, c.fps);
        EXPECT_NEAR(plan.wait, c.wait, 1e-9) << c.now << " " << c.scheduled;
        EXPECT_NEAR(plan.nextStart, c.next, 1e-9) << c.now << " " << c.scheduled;
    }
}

// An empty result means the name is refused. Function keys run from f1 to f12 with no leading
// zero, and "12" fails although "1" is a key.
TEST(RenderKeyboardShortcut, KeyNamesAreCheckedAndStoredInLowerCase) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {{"space", "space"}, {"Escape", "escape"}, {"1", "1"}, {"Z", "z"}, {"F12", "f12"}, {"f1", "f1"},
                 {"f0", ""},         {"f13", ""},          {"", ""},   {"ctrl", ""}, {"12", ""}, {"f01", ""}};
    for (const Case& c : cases) EXPECT_EQ(KeyboardShortcut::Normalise(c.in), c.out) << c.in;
}

TEST(RenderScreenshot, WritesTheRowsAsGivenAndReportsAnUnwritablePath) {
    // The process id keeps two test runs on one machine from writing the same file.
    auto path = std::filesystem::temp_directory_path() / ("salto_render_shot_" + std::to_string(::getpid()) + ".png");
    // 2 x 2: top row red, green; bottom row blue, white (half transparent: written opaque).
    std::vector<std::uint8_t> px = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128};
    std::string err;
    ASSERT_TRUE(Screenshot::WritePng(path.string(), 2, 2, px, &err)) << err;
    int w = 0, h = 0, n = 0;
    // Asking for 4 channels makes stb_image return RGBA whatever the file holds, so the 16 bytes
    // can be compared directly.
    stbi_uc* back = stbi_load(path.string().c_str(), &w, &h, &n, 4);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(w, 2);
    EXPECT_EQ(h, 2);
    // Byte 15 is the alpha of the last pixel, given as 128; the file has to hold it as opaque.
    px[15] = 255;
    EXPECT_EQ(std::vector<std::uint8_t>(back, back + 16), px);
    stbi_image_free(back);
    std::filesystem::remove(path);

    EXPECT_FALSE(Screenshot::WritePng("/nonexistent-dir/x.png", 2, 2, px, &err));
    EXPECT_NE(err.find("/nonexistent-dir/x.png"), std::string::npos) << err;
}

TEST(RenderDesktopPlatform, WithoutADisplayOpenSaysSoInOneLine) {
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    // The values are copied before the variables are removed, since the pointers from getenv may
    // not stay valid. Further down, the pointers only tell whether a variable was set.
    std::string saved[3] = {display ? display : "", wayland ? wayland : "", driver ? driver : ""};
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
    {
        // The inner scope ends the runtime and its platform while the variables are still removed,
        // before the environment is put back.
        Runtime rt;
        auto* platform = rt.AddSystem<DesktopPlatform>(&rt);
        std::string err;
        EXPECT_FALSE(platform->Open(WindowOptions{}, &err));
        EXPECT_EQ(err, DesktopPlatform::NO_DISPLAY_MESSAGE);
        EXPECT_FALSE(platform->isOpen());
    }
    if (display) setenv("DISPLAY", saved[0].c_str(), 1);
    if (wayland) setenv("WAYLAND_DISPLAY", saved[1].c_str(), 1);
    if (driver) setenv("SDL_VIDEODRIVER", saved[2].c_str(), 1);
}

}  // namespace

namespace {

class RenderAudioDevice : public ::testing::Test {
protected:
    void SetUp() override {
        const char* d = std::getenv("SDL_AUDIODRIVER");
        // Tells an unset variable from an empty one, so that TearDown knows whether to set it or
        // remove it.
        had = d != nullptr;
        saved = d ? d : "";
    }
    void TearDown() override {
        if (had) setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
        else unsetenv("SDL_AUDIODRIVER");
    }
    bool had = false;
    std::string saved;
};

TEST_F(RenderAudioDevice, ADeviceFeedsTheMixerAndNoDeviceMeansSilentPlay) {
    {
        // Set before Install, because SDL reads the variable when its audio starts.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        Runtime rt;
        AudioSystem* audio = SdlAudioSystem::Install(rt);
        ASSERT_NE(audio, nullptr);
        EXPECT_FALSE(audio->headless()) << "the dummy device opens, so the device pulls the mixer";
        EXPECT_EQ(rt.GetSystem<AudioSystem>(), audio);
    }
    {
        // SDL knows no driver of this name, so opening fails as on a machine without sound.
        // Install must still return a system.
        setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
        Runtime rt;
        ::testing::internal::CaptureStderr();
        AudioSystem* audio = SdlAudioSystem::Install(rt);
        std::string said = ::testing::internal::GetCapturedStderr();
        ASSERT_NE(audio, nullptr);
        EXPECT_TRUE(audio->headless()) << "without a device playback still advances, silently";
        // Counting line ends checks that the failure is reported exactly once.
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_NE(said.find("no audio device"), std::string::npos) << said;
    }
}

// Opened on a thread while the content loads: the same outcome once FinishOpening has waited for it.
TEST_F(RenderAudioDevice, ADeviceOpenedMeanwhileFeedsTheMixerOrPlaysSilentlyWithoutOne) {
    struct Case {
        const char* driver;
        bool device;
    };
    for (const Case& c : {Case{"dummy", true}, Case{"no-such-driver", false}}) {
        SCOPED_TRACE(c.driver);
        setenv("SDL_AUDIODRIVER", c.driver, 1);
        Runtime rt;
        ::testing::internal::CaptureStderr();
        SdlAudioSystem* audio = SdlAudioSystem::InstallOpening(rt);
        ASSERT_NE(audio, nullptr);
        EXPECT_EQ(rt.GetSystem<AudioSystem>(), audio) << "in the runtime before the device is open";
        audio->FinishOpening();
        audio->FinishOpening();  // once is enough; again does nothing
        // Read only after FinishOpening has waited, so whatever opening the device prints is
        // already captured.
        std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(audio->headless(), !c.device);
        // SDL never gives an open device the id 0, so a zero id means there is none.
        EXPECT_EQ(audio->deviceId() != 0, c.device);
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), c.device ? 0 : 1) << said;
        if (!c.device) {
            EXPECT_NE(said.find("no audio device"), std::string::npos) << said;
        }
    }
    // Never finished: the first frame's end waits for the device before anything plays.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Runtime rt;
    SdlAudioSystem* audio = SdlAudioSystem::InstallOpening(rt);
    // Called directly in place of a whole frame; with no FinishOpening before it, this call has to
    // do the waiting.
    audio->EndFrame();
    EXPECT_NE(audio->deviceId(), 0u);
    // SDL opens a device paused, and one left that way would never pull sound from the mixer.
    EXPECT_FALSE(audio->devicePaused());
}

}  // namespace
