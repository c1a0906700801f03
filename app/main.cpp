// The salto executable: parses the command line, opens the preference store, sets up the runtime
// with its engine systems, boots the game content and runs the frame loop, in a window or headless.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "app/ReplayMode.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/SceneLoader.h"
#include "engine/audio/ClipFactory.h"
#include "engine/core/Runtime.h"
#include "engine/core/StartupTrace.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/DataDirectoryLock.h"
#include "engine/platform/DesktopPlatform.h"
#include "engine/platform/Device.h"
#include "engine/platform/EngineSetup.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/SqlitePreferenceStore.h"
#include "engine/platform/ads/AdKitSettings.h"
#include "engine/platform/services/GameServicesPlatform.h"
#include "engine/platform/services/GameServicesSettings.h"
#include "engine/platform/services/SqliteScoreTable.h"
#include "engine/render/Font.h"
#include "engine/render/GlProgram.h"
#include "engine/render/TextureCache.h"
#include "game/data/GameDatabase.h"
#include "game/data/SettingsManager.h"
#include "game/data/WindowSettings.h"
#include "game/level/BestJumpArchive.h"
#include "game/flow/Initializer.h"
#include "game/level/GameLevelCoordinator.h"
#include "game/level/LevelBoot.h"

using namespace salto;

namespace {

constexpr double HEADLESS_FRAME_TIME = 1.0 / 60.0;
constexpr int HEADLESS_DEFAULT_FRAMES = 600;

const char* ModeName(GameMode mode) {
    switch (mode) {
        case GameMode::Freedom: return "freedom";
        case GameMode::Tutorial: return "tutorial";
        case GameMode::Standard: break;
    }
    return "classic";
}

void PrintSummary(Runtime& rt, int frames, const GameLevelCoordinator* level) {
    std::printf("salto: ran %d frames (%.2f s of game time); %zu root objects, %zu components\n", frames,
                Time::time(), rt.rootObjects().size(), rt.componentCount());
    if (level && level->isInit())
        std::printf("salto: level %d (%s), jump %d of %d, %d hearts, score %d\n", level->currentGameLevelIndex() + 1,
                    ModeName(level->currentGameMode()),
                    level->currentJumpIndex() + 1, level->jumpCountInCurrentLevel(), level->lifeCount(), level->score());
}

// The music plays on real instruments when a soundfont is installed; the player is told when not.
void ConfigureSound(const std::string& requested, const std::filesystem::path& dataDir) {
    std::string message;
    ClipFactorySettings sound;
    sound.soundFont = ClipFactory::FindSoundFont(requested, message);
    if (!message.empty()) std::fprintf(stderr, "salto: %s\n", message.c_str());
    if (!dataDir.empty()) sound.cacheDirectory = dataDir / ClipFactory::CACHE_SUBDIRECTORY;
    ClipFactory::Configure(sound);
}

// The command line's shortcuts past the logo: a level (counted from 1), the tutorial or the menu.
// The progress store is initialised; the start-up sequence has not begun.
std::string ApplyStartShortcut(Runtime& rt, const AppOptions& opt) {
    GameStartShortcut shortcut;
    if (opt.tutorial) {
        shortcut.target = GameStartShortcut::Target::Tutorial;
    } else if (opt.menu) {
        shortcut.target = GameStartShortcut::Target::Menu;
    } else if (opt.levelNumber > 0) {
        shortcut.target = GameStartShortcut::Target::Level;
        shortcut.gameMode = opt.mode == "freedom" ? GameMode::Freedom : GameMode::Standard;
        const auto& levels = shortcut.gameMode == GameMode::Freedom ? GameDatabase::gameLevelsFreedom()
                                                                   : GameDatabase::gameLevels();
        if (static_cast<std::size_t>(opt.levelNumber) > levels.size())
            return "there is no " + opt.mode + " level " + std::to_string(opt.levelNumber) + " (levels 1 to " +
                   std::to_string(levels.size()) + ")";
        shortcut.levelIndex = opt.levelNumber - 1;
    } else {
        return {};
    }
    auto* initializer = rt.FindComponent<Initializer>();
    if (!initializer) return "the start scene has no Initializer";
    initializer->SetStartShortcut(shortcut);
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    StartupTrace::Begin();
    std::vector<std::string> args(argv + 1, argv + argc);
    AppOptions opt;
    std::string err = ParseAppOptions(args, opt);
    if (!err.empty()) {
        std::fprintf(stderr, "salto: %s\n%s", err.c_str(), AppUsage().c_str());
        return 2;
    }
    if (opt.help) {
        std::fputs(AppUsage().c_str(), stdout);
        return 0;
    }
    for (auto* apply : {&Device::ApplyOverrides, &ApplyAdKitOverrides, &ApplyGameServicesOverrides}) {
        err = apply(args);
        if (!err.empty()) {
            std::fprintf(stderr, "salto: %s\n", err.c_str());
            return 2;
        }
    }

    if (opt.listReplays) return ListReplays(opt);
    if (!opt.replay.empty()) return RunReplay(opt);

    const auto dataDir = DataDirectory(opt.dataDir);
    auto dataLock = DataDirectoryLock::Acquire(dataDir);
    if (!dataLock.error.empty()) {
        std::fprintf(stderr, "salto: %s\n", dataLock.error.c_str());
        return 1;
    }
    auto prefs = SqlitePreferenceStore::Open(dataDir);
    StartupTrace::Mark("preference store open");
    BestJumpArchive::SetDirectory((dataDir / "replays").string());
    Preferences::Use(prefs.store.get());
    ConfigureSound(opt.soundFont, dataDir);
    // Leaderboard scores live beside the progress, in the same file, only when the store could use it.
    if (prefs.store->persistent())
        GameServicesPlatform::UseScoreTable(std::make_unique<SqliteScoreTable>(prefs.store->path()));
    // The baked interface fonts, the decoded pictures with their mip levels and the linked shader
    // programs are kept between runs, so a start does not make them again.
    if (!dataDir.empty()) {
        Font::SetCacheDirectory(dataDir / "cache/fonts");
        TextureCache::SetDirectory(dataDir / "cache/textures");
        GlProgram::SetCacheDirectory(dataDir / "cache/shaders");
    }
    StartupTrace::Mark("sound, scores and caches set up");

    AssetDatabase assets(opt.contentDir.empty() ? std::string(SALTO_CONTENT_DIR) : opt.contentDir);
    AssetDatabase::SetCurrent(&assets);
    int rc = 0;
    {
        Runtime rt;
        SceneLoader::Install(rt, assets);
        EngineSetupOptions setup;
        setup.headless = opt.headless;
        setup.window.fullscreen = opt.fullscreen;
        // The window opens as it was left, or at the size --screen WxH asks for; the pages are laid
        // out no narrower than 4:3.
        WindowSettings::Load(setup.window, Device::screenSizeFromCommandLine());
        if (Device::screenSizeFromCommandLine()) {
            setup.window.width = Device::screenWidth();
            setup.window.height = Device::screenHeight();
        }
        setup.window.minAspectRatio = SettingsManager::NARROWEST_SCREEN_ASPECT;
        // The content loads while the GL driver does; the window opens after both.
        setup.openWindowLater = true;
        EngineSetupResult engine = SetUpEngine(rt, setup);
        StartupTrace::Mark("engine set up");
        if (!engine.error.empty()) {
            std::fprintf(stderr, "salto: %s\n", engine.error.c_str());
            Preferences::Use(nullptr);
            return 1;
        }
        err = BootStartUp(rt, assets);
        if (!err.empty()) {
            std::fprintf(stderr, "salto: cannot start: %s\n", err.c_str());
            Preferences::Use(nullptr);
            return 1;
        }
        StartupTrace::Mark("content and start scene loaded");
        if (!opt.dayTime.empty()) GameDatabase::ChangeCurrentDayTime(opt.dayTime == "night" ? DayTime::Night : DayTime::Day);
        if (!opt.detail.empty()) SettingsManager::SetHighDetailOnState(opt.detail == "high");
        err = ApplyStartShortcut(rt, opt);
        if (!err.empty()) {
            std::fprintf(stderr, "salto: %s\n", err.c_str());
            Preferences::Use(nullptr);
            return 2;
        }
        err = FinishEngineSetUp(engine);
        if (!err.empty()) {
            std::fprintf(stderr, "salto: %s\n", err.c_str());
            Preferences::Use(nullptr);
            return 1;
        }
        StartupTrace::Mark("window open (headless: nothing to open)");
        const auto* level = rt.FindComponent<GameLevelCoordinator>();

        int frames = 0;
        if (engine.platform) {
            if (!opt.screenshot.empty()) engine.platform->RequestScreenshot(opt.screenshot, opt.frames);
            rt.Frame(0);
            while (!rt.quitRequested() && (opt.frames == 0 || frames < opt.frames)) {
                double dt = engine.platform->PaceFrame();
                rt.Frame(dt);
                ++frames;
            }
            // A session played to its end is remembered; a scripted run (--frames) leaves no trace.
            if (opt.frames == 0) WindowSettings::Save(engine.platform->placement());
            if (!engine.platform->screenshotError().empty()) {
                std::fprintf(stderr, "salto: screenshot failed: %s\n", engine.platform->screenshotError().c_str());
                rc = 1;
            }
        } else {
            int n = opt.frames > 0 ? opt.frames : HEADLESS_DEFAULT_FRAMES;
            for (; frames < n && !rt.quitRequested(); ++frames) {
                rt.Frame(HEADLESS_FRAME_TIME);
                if (frames == 0) StartupTrace::Finish("first frame done");
            }
        }
        PrintSummary(rt, frames, level);
    }
    // Kept jumps still being written are finished while the data directory is ours.
    BestJumpArchive::Flush();
    Preferences::Use(nullptr);
    // The score table's file goes with the store; nothing may write to it after this.
    GameServicesPlatform::UseScoreTable(nullptr);
    return rc;
}
