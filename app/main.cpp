// The salto executable: parses the command line, opens the preference store, sets up the runtime
// with its engine systems and runs the frame loop, in a window or headless.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Runtime.h"
#include "engine/platform/DataDirectory.h"
#include "engine/platform/Device.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/SqlitePreferenceStore.h"

using namespace salto;

namespace {

int RunHeadless(Runtime& rt, const AppOptions& opt) {
    int frames = opt.frames > 0 ? opt.frames : 600;
    const double dt = 1.0 / 60.0;
    for (int i = 0; i < frames && !rt.quitRequested(); ++i) rt.Frame(dt);
    std::printf("salto: ran %d headless frames (%.2f s of game time); scene %d has %zu root objects, %zu components\n",
                frames, Time::time(), rt.activeSceneIndex(), rt.rootObjects().size(), rt.componentCount());
    for (Object* r : rt.rootObjects()) std::printf("  %s\n", r->name().c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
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
    err = Device::ApplyOverrides(args);
    if (!err.empty()) {
        std::fprintf(stderr, "salto: %s\n", err.c_str());
        return 2;
    }

    auto prefs = SqlitePreferenceStore::Open(DataDirectory(opt.dataDir));
    Preferences::Use(prefs.store.get());

    AssetDatabase assets(opt.contentDir.empty() ? std::string(SALTO_CONTENT_DIR) : opt.contentDir);
    AssetDatabase::SetCurrent(&assets);
    Runtime rt;
    SceneLoader::Install(rt, assets);

    rt.SetSceneList({"scenes/demo.json"});
    err = rt.LoadSceneNow(0);
    if (!err.empty()) {
        std::fprintf(stderr, "salto: cannot start: %s\n", err.c_str());
        return 1;
    }
    int rc = RunHeadless(rt, opt);
    Preferences::Use(nullptr);
    return rc;
}
