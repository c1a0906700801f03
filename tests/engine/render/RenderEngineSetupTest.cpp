// The app's way of setting up a windowed engine: the systems first, the window after the content has
// loaded, with the GL library and the audio device made ready on threads meanwhile.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/platform/DesktopPlatform.h"
#include "engine/platform/Device.h"
#include "engine/platform/EngineSetup.h"
#include "engine/platform/SdlAudioSystem.h"
#include "engine/render/Renderer.h"

using namespace salto;

namespace {

// Takes a windowed engine through its two stages: SetUpEngine puts the systems into the runtime
// and leaves the window shut, then FinishEngineSetUp opens it, attaches the renderer and settles
// the audio device. The fixture names SDL's offscreen video driver when the environment gives
// neither a display nor a driver, uses the dummy audio driver throughout, and puts the audio
// variable back afterwards.
class RenderEngineSetup : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
        const char* d = std::getenv("SDL_AUDIODRIVER");
        hadAudioDriver = d != nullptr;
        // Copied, because the pointer from getenv may not outlive the setenv below; the flag above
        // tells an unset variable from an empty one.
        savedAudioDriver = d ? d : "";
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        Device::Reset();
    }
    void TearDown() override {
        if (hadAudioDriver) setenv("SDL_AUDIODRIVER", savedAudioDriver.c_str(), 1);
        else unsetenv("SDL_AUDIODRIVER");
    }
    bool hadAudioDriver = false;
    std::string savedAudioDriver;
};

TEST_F(RenderEngineSetup, AWindowOpenedLaterGetsItsRendererAfterTheAudioDeviceIsSettled) {
    Runtime rt;
    EngineSetupOptions options;
    options.headless = false;
    options.openWindowLater = true;
    options.window.width = 160;
    options.window.height = 120;
    options.window.hidden = true;
    EngineSetupResult engine = SetUpEngine(rt, options);
    if (!engine.error.empty()) GTEST_SKIP() << "no display here: " << engine.error;
    ASSERT_NE(engine.platform, nullptr);
    EXPECT_FALSE(engine.platform->isOpen());
    EXPECT_EQ(rt.GetSystem<Renderer>(), nullptr) << "no renderer before the window";
    ASSERT_NE(engine.openingAudio, nullptr);
    // Kept in a local: FinishEngineSetUp clears engine.openingAudio, but the device checks further
    // down still need the mixer.
    SdlAudioSystem* audio = engine.openingAudio;
    EXPECT_EQ(rt.GetSystem<AudioSystem>(), audio) << "the scene's sound sources find the mixer meanwhile";

    std::string error = FinishEngineSetUp(engine);
    // With a start position of 0, rfind can match only at the beginning, so this tests for a
    // prefix. A renderer error fails the test, while any other error counts as a missing GL
    // context and skips it.
    if (error.rfind("cannot set up the renderer", 0) == 0) FAIL() << error;
    if (!error.empty()) GTEST_SKIP() << "no OpenGL context can be created here: " << error;
    EXPECT_TRUE(engine.platform->isOpen());
    ASSERT_NE(engine.platform->renderer(), nullptr);
    EXPECT_EQ(rt.GetSystem<Renderer>(), engine.platform->renderer());
    EXPECT_TRUE(engine.platform->renderer()->ready());
    EXPECT_EQ(Device::drawableWidth(), 160);
    EXPECT_EQ(Device::drawableHeight(), 120);
    EXPECT_NE(audio->deviceId(), 0u) << "the dummy device opened and took over the mixer";
    EXPECT_FALSE(audio->headless());
    EXPECT_EQ(engine.openingAudio, nullptr);
    EXPECT_EQ(FinishEngineSetUp(engine), "") << "a second call has nothing left to do";

    // A frame runs as in the app: the first one is presented.
    rt.Frame(0);
    EXPECT_EQ(engine.platform->framesPresented(), 1);
}

TEST_F(RenderEngineSetup, FinishingAWindowThatWasNeverBegunSaysSo) {
    Runtime rt;
    auto* platform = rt.AddSystem<DesktopPlatform>(&rt);
    std::string error;
    // Without a BeginOpen first, FinishOpen has to return false, name the missing call and leave
    // the window shut.
    EXPECT_FALSE(platform->FinishOpen(&error));
    EXPECT_NE(error.find("BeginOpen"), std::string::npos) << error;
    EXPECT_FALSE(platform->isOpen());
}

}  // namespace
