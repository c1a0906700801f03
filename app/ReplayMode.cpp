/*
 * Lists kept jumps, or plays one by building the engine, the game and the jump's level around its
 * file. RunReplay has StartReplay fill a ReplaySession step by step, then takes one of three
 * paths: a plain run when there is no platform, a GIF export, or a paced window loop. The
 * JumpFileInfo read at the start supplies level, look and frame length to the later steps. The
 * session owns what those steps use and has to outlive them.
 */
#include "app/ReplayMode.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Runtime.h"
#include "engine/platform/AtomicFile.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/DesktopPlatform.h"
#include "engine/platform/EngineSetup.h"
#include "engine/platform/MemoryPreferenceStore.h"
#include "engine/platform/Preferences.h"
#include "engine/render/AnimatedGif.h"
#include "engine/render/Renderer.h"
#include "game/character/CharacterStyleManager.h"
#include "game/data/GameDatabase.h"
#include "game/level/BestJumpArchive.h"
#include "game/level/JumpRecorder.h"
#include "game/level/JumpReplayViewer.h"
#include "game/level/LevelBoot.h"

namespace salto {

namespace {

constexpr const char* REPLAY_VIEWER_PAGE = "prefabs/replay_viewer_page.json";
constexpr double GIF_FRAMES_PER_SECOND = 30.0;
constexpr int PROGRESS_BAR_WIDTH = 40;

std::string FormatDate(std::int64_t seconds) {
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    // gmtime_r returns null when the year does not fit a tm; such an entry still gets its row,
    // with "?" as the date.
    if (!gmtime_r(&t, &tm)) return "?";
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &tm);
    return text;
}

// Redraws one line by starting with a carriage return, on stderr so that stdout carries just the
// result. 15 of 60 fills 15 * 40 / 60 = 10 of the 40 cells and shows 25%. A total of 0 draws a
// full bar instead of dividing by it.
void DrawProgress(int done, int total) {
    const int filled = total > 0 ? done * PROGRESS_BAR_WIDTH / total : PROGRESS_BAR_WIDTH;
    std::string bar(static_cast<std::size_t>(filled), '#');
    bar.resize(PROGRESS_BAR_WIDTH, '.');
    std::fprintf(stderr, "\rsalto: exporting [%s] %3d%%", bar.c_str(), total > 0 ? done * 100 / total : 100);
    if (done >= total) std::fputc('\n', stderr);
    std::fflush(stderr);
}

// Everything a replay runs on: the whole program's objects, torn down in reverse order.
struct ReplaySession {
    MemoryPreferenceStore store;
    std::unique_ptr<AssetDatabase> assets;
    std::unique_ptr<Runtime> runtime;
    EngineSetupResult engine;
    // Borrowed from the page object inside the runtime: null until StartReplay's last steps, and
    // not to be used once the runtime is gone.
    JumpReplayViewer* viewer = nullptr;
    // Left to member order, `engine` would be destroyed before `runtime`, since it is declared
    // later. The reset puts the runtime first, while engine, assets and store still exist. The
    // global preference pointer is cleared after that and before the store it points to is
    // destroyed.
    ~ReplaySession() {
        runtime.reset();
        Preferences::Use(nullptr);
    }
};

// Loads the jump's level with the character dressed as it was and the viewer page over it.
std::string StartReplay(const AppOptions& opt, ReplaySession& s, JumpFileInfo& info) {
    // Kept for the whole function because the file is decoded twice.
    std::vector<std::uint8_t> bytes;
    std::string err = AtomicFile::Read(opt.replay, bytes, JumpFile::MAX_FILE_BYTES);
    if (!err.empty()) return err;
    // Puts the file's path in front of a reason, but passes "" through unchanged, so that success
    // does not turn into a message.
    auto named = [&](const std::string& why) { return why.empty() ? why : "'" + opt.replay + "': " + why; };
    // No record is passed yet: the one to fill belongs to the level's JumpRecorder, and `info`
    // must first tell which level to load. A file refused here costs no engine set-up.
    err = named(JumpFile::Decode(bytes, info, nullptr));
    if (!err.empty()) return err;
    if (info.mode == GameMode::Tutorial) return "'" + opt.replay + "' is a tutorial jump; only level jumps are replayed";

    // The replay plays in a store of its own: dressing the character as it was must not change
    // the player's own choices.
    Preferences::Use(&s.store);
    s.assets = std::make_unique<AssetDatabase>(opt.contentDir.empty() ? std::string(SALTO_CONTENT_DIR) : opt.contentDir);
    AssetDatabase::SetCurrent(s.assets.get());
    s.runtime = std::make_unique<Runtime>();
    Runtime& rt = *s.runtime;
    SceneLoader::Install(rt, *s.assets);
    EngineSetupOptions setup;
    setup.headless = opt.headless;
    setup.window.fullscreen = opt.fullscreen;
    s.engine = SetUpEngine(rt, setup);
    if (!s.engine.error.empty()) return s.engine.error;
    err = BootGame(rt, *s.assets);
    if (!err.empty()) return "cannot start: " + err;

    // The look has to be chosen before DressUpCharacter runs below, and after BootGame, which sets
    // up the game these calls change.
    GameDatabase::ChangeCurrentClothIndex(info.clothIndex);
    GameDatabase::ChangeCurrentSkinColorIndex(info.skinColorIndex);
    GameDatabase::ChangeCurrentHairColorIndex(info.hairColorIndex);
    LevelBootResult level = StartLevel(rt, info.levelIndex, info.mode);
    if (!level.error.empty()) return "cannot open the jump's level: " + level.error;
    if (auto* style = rt.FindComponent<CharacterStyleManager>()) style->DressUpCharacter();

    auto* recorder = rt.FindComponent<JumpRecorder>();
    if (!recorder || !recorder->jumpRecord()) return "the game scene has no jump recorder";
    // The second pass puts the recorded jump into the loaded level's own record, which the viewer
    // then plays.
    err = named(JumpFile::Decode(bytes, info, recorder->jumpRecord()));
    if (!err.empty()) return err;

    Object* page = SceneLoader::Instantiate(rt, *s.assets, REPLAY_VIEWER_PAGE, nullptr, &err);
    if (!page) return err;
    rt.DontDestroyOnLoad(page);
    s.viewer = page->GetComponent<JumpReplayViewer>();
    if (!s.viewer) return std::string(REPLAY_VIEWER_PAGE) + " has no JumpReplayViewer";
    return s.viewer->Begin(info);
}

// Each rt.Frame draws a recorded frame, and the capture callback writes the chosen ones to the
// GIF. The two sides share `capture`, `error` and `gifFrame`: the loop decides whether a frame is
// due, the callback writes it and may set the error, and the loop then advances the count.
int Export(const AppOptions& opt, ReplaySession& s, const JumpFileInfo& info) {
    Runtime& rt = *s.runtime;
    DesktopPlatform& platform = *s.engine.platform;
    JumpReplayViewer& viewer = *s.viewer;
    viewer.SetManualStepping(true);
    // The page's buttons are for watching, not for the picture.
    viewer.gameObject()->SetActive(false);

    const int frames = viewer.frameCount();
    const double secondsPerFrame = info.secondsPerFrame;
    const double duration = frames * secondsPerFrame;
    // 128 frames of 1/64 s last 2 s and give 60 GIF frames. A jump shorter than one GIF frame
    // would round down to 0, hence the minimum of 1.
    const int gifFrames = std::max(1, static_cast<int>(std::floor(duration * GIF_FRAMES_PER_SECOND)));

    AnimatedGifWriter gif;
    // False until the loop sets it, so the zero-length frame drawn before the loop is not written.
    bool capture = false;
    std::string error;
    std::vector<std::uint8_t> pixels;
    int gifFrame = 0;
    platform.SetFrameCapture([&](const Renderer& renderer) {
        if (!capture || !error.empty()) return;
        int w = 0, h = 0;
        if (!renderer.ReadPixels(pixels, w, h)) {
            error = "cannot read the window's pixels";
            return;
        }
        if (gif.frameCount() == 0) {
            // The height follows the shape of the picture, which is known only once pixels have
            // been read: a 2400x1080 window at width 640 gives 288. The file is therefore opened
            // at the first captured frame, not earlier.
            const int height = std::max(1, static_cast<int>(std::lround(static_cast<double>(opt.gifWidth) * h / w)));
            error = gif.Open(opt.exportPath, opt.gifWidth, height);
            if (!error.empty()) return;
        }
        // Delays in whole hundredths that add up to the exact time of each frame.
        const int delay = static_cast<int>(std::lround((gifFrame + 1) * 100.0 / GIF_FRAMES_PER_SECOND)) -
                          static_cast<int>(std::lround(gifFrame * 100.0 / GIF_FRAMES_PER_SECOND));
        error = gif.AddFrame(pixels, w, h, delay);
    });

    // Every recorded frame is played, so the camera moves as it did; the ones nearest each GIF
    // frame's time are captured.
    rt.Frame(0);
    DrawProgress(0, gifFrames);
    for (int f = 0; f < frames && gifFrame < gifFrames && error.empty() && !rt.quitRequested(); ++f) {
        viewer.ShowFrameAt(f);
        const double frameTime = f * secondsPerFrame;
        // A frame is due once it lies no more than half a step before the next GIF frame's time.
        // With 60 recorded frames a second, GIF frame 1 belongs at 0.033 s: f = 1 reaches 0.025
        // and is passed over, f = 2 reaches 0.042 and is taken.
        capture = frameTime + secondsPerFrame / 2 >= gifFrame / GIF_FRAMES_PER_SECOND;
        rt.Frame(secondsPerFrame);
        if (capture && error.empty()) {
            ++gifFrame;
            DrawProgress(gifFrame, gifFrames);
        }
    }
    // The callback holds references to locals of this function, while the platform lives on in the
    // session, so it must be removed before returning.
    platform.SetFrameCapture({});
    // The first error wins, and Close runs only if there is none and at least one frame was added.
    if (error.empty() && gif.frameCount() == 0) error = "no frame was drawn";
    if (error.empty()) error = gif.Close();
    if (!error.empty()) {
        std::fprintf(stderr, "\nsalto: cannot export '%s': %s\n", opt.exportPath.c_str(), error.c_str());
        return 1;
    }
    std::printf("salto: wrote %s (%d frames, %.1f s)\n", opt.exportPath.c_str(), gifFrame, gifFrame / GIF_FRAMES_PER_SECOND);
    return 0;
}

}  // namespace

// Needs neither engine nor preference store. The archive's directory is set here because main
// handles --replays before it reaches its own call. An entry that cannot be read keeps its row,
// with path and reason, and does not change the exit code.
int ListReplays(const AppOptions& opt) {
    BestJumpArchive::SetDirectory((DataDirectory(opt.dataDir) / "replays").string());
    const auto entries = BestJumpArchive::List();
    if (entries.empty()) {
        std::printf("no kept jumps in %s\n", BestJumpArchive::directory().c_str());
        return 0;
    }
    std::printf("%-8s %-6s %-8s %-7s %-18s %s\n", "level", "jump", "score", "flips", "date (UTC)", "file");
    for (const auto& e : entries) {
        if (!e.error.empty()) {
            std::printf("%-8s %-6s %-8s %-7s %-18s %s (%s)\n", "?", "?", "?", "?", "?", e.path.c_str(), e.error.c_str());
            continue;
        }
        // Indices are stored from 0 and shown from 1, as in the game: levelIndex 4 prints as 5.
        std::printf("%-8d %-6d %-8d %-7d %-18s %s\n", e.info.levelIndex + 1, e.info.jumpIndex + 1, e.info.score,
                    e.info.flipCount, FormatDate(e.info.date).c_str(), e.path.c_str());
    }
    return 0;
}

int RunReplay(const AppOptions& opt) {
    ReplaySession session;
    JumpFileInfo info;
    std::string err = StartReplay(opt, session, info);
    if (!err.empty()) {
        std::fprintf(stderr, "salto: %s\n", err.c_str());
        return 1;
    }
    if (!session.engine.platform) {
        // Headless: the jump is played once through, which proves the file plays.
        Runtime& rt = *session.runtime;
        // --frames may shorten or lengthen the run; either way each step lasts as long as a
        // recorded frame, not a fixed headless step.
        const int frames = opt.frames > 0 ? opt.frames : session.viewer->frameCount();
        for (int i = 0; i < frames && !rt.quitRequested(); ++i) rt.Frame(info.secondsPerFrame);
        std::printf("salto: replayed level %d, jump %d (%d frames, score %d)\n", info.levelIndex + 1, info.jumpIndex + 1,
                    session.viewer->frameCount(), info.score);
        return 0;
    }
    if (!opt.exportPath.empty()) return Export(opt, session, info);

    Runtime& rt = *session.runtime;
    DesktopPlatform& platform = *session.engine.platform;
    // opt.frames is above 0 here, because ParseAppOptions fills in 60 when a screenshot is asked
    // for without a count. The loop below therefore ends.
    if (!opt.screenshot.empty()) platform.RequestScreenshot(opt.screenshot, opt.frames);
    rt.Frame(0);
    int frames = 0;
    // The zero-length frame above is not counted, so --frames 10 means ten paced frames after it.
    while (!rt.quitRequested() && (opt.frames == 0 || frames < opt.frames)) {
        rt.Frame(platform.PaceFrame());
        ++frames;
    }
    if (!platform.screenshotError().empty()) return 1;
    return 0;
}

}  // namespace salto
