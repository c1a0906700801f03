// Pictures of a location as the player sees it: boots the game scene and a level in a hidden window,
// puts the character, flags, coin and camera where the level would put them for one jump, and writes
// a screenshot. Used to judge the scenery by eye (under xvfb-run or SDL_VIDEODRIVER=offscreen).
//
//   location_preview [--level N] [--mode classic|freedom] [--jump J | --all] [--out FILE | --dir DIR]
//                    [--night] [--no-ui] [--hold SECONDS] [--fly SECONDS] [--wide] [--screen WxH]
//                    [--car-at X]
//
// Levels and jumps count from 1, as in the game's --level and jump_solver. --all writes one picture
// per jump of the level (DIR/level<N>_jump<J>.png). --hold presses the jump
// button and waits (wind-up, bar swing); --fly releases it after --hold and waits again in the air.
// --wide pulls the camera back to show the whole level. --night shows the location's night look, as
// the player's choice of night does. --car-at X shows the location's road car at x = X, where a drive
// of its own would bring it now and then.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/platform/DesktopPlatform.h"
#include "engine/platform/Device.h"
#include "engine/platform/EngineSetup.h"
#include "engine/platform/MemoryPreferenceStore.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Camera.h"
#include "engine/core/Time.h"
#include "game/character/CameraController.h"
#include "game/character/Character.h"
#include "game/data/GameDatabase.h"
#include "game/data/GameLevelData.h"
#include "game/data/LocationData.h"
#include "game/level/GameLevelCoordinator.h"
#include "game/level/LevelBoot.h"
#include "game/world/CarRoadManager.h"

using namespace salto;

namespace {

struct Options {
    int level = 1;
    GameMode mode = GameMode::Standard;
    int jump = 1;
    bool all = false;
    std::string out = "location_preview.png";
    std::string dir = ".";
    bool night = false;
    bool noUi = false;
    bool wide = false;
    double hold = 0;
    double fly = 0;
    bool showCar = false;
    float carX = 0;
};

// The frame a real run would draw: step at the display rate.
constexpr double FRAME = 1.0 / 60.0;

void Fail(const std::string& message) {
    std::fprintf(stderr, "location_preview: %s\n", message.c_str());
    std::exit(1);
}

// Lets the road's first wait run out quickly, stops the car on its road and moves it to x.
void ShowCar(Runtime& rt, float x) {
    auto* road = rt.FindComponent<CarRoadManager>();
    Object* car = rt.Find("Location/CarRoad/Car");
    if (!road || !car) Fail("the location has no car road");
    road->_carSpeed = 0;
    const float timeScale = Time::timeScale();
    Time::SetTimeScale(20);
    for (int i = 0; i < 1000 && road->carRoadState() == CarRoadState::WaitForMoving; ++i) rt.Frame(FRAME);
    Time::SetTimeScale(timeScale);
    const Vector3 p = car->transform().localPosition();
    car->transform().SetLocalPosition({x, p.y, p.z});
}

// Places the character, flags, coin and camera for a jump as the level coordinator does.
void SetUpJump(Runtime& rt, const JumpData& jump, const Options& opt) {
    auto* character = rt.FindComponent<Character>();
    auto* cameraController = rt.FindComponent<CameraController>();
    if (!character || !cameraController) Fail("the game scene has no character or camera");
    JumpSettings s;
    s.jumpDirection = jump.jumpDirection();
    s.jumpType = GameLevelCoordinator::ToCharacterJumpType(jump.jumpType(), false);
    s.startPosition = jump.characterStartPosition();
    s.landingPointLeftX = jump.leftLandingPoint().x;
    s.landingPointRightX = jump.rightLandingPoint().x;
    character->StartJump(s);

    const Vector3 l = jump.leftLandingPoint(), r = jump.rightLandingPoint();
    const float fz = jump.flagOffsetZ();
    const Vector3 flags[4] = {{l.x, l.y - 0.005f, l.z + fz}, {l.x, l.y - 0.005f, l.z - fz},
                              {r.x, l.y - 0.005f, r.z + fz}, {r.x, l.y - 0.005f, r.z - fz}};
    for (int i = 0; i < 4; ++i)
        if (Object* f = rt.Find("Game/Flag" + std::to_string(i))) {
            f->SetActive(true);
            f->transform().SetPosition(flags[i]);
        }
    if (Object* coin = rt.Find("Game/Coin"); coin && jump.coinPositionCount() > 0) {
        coin->SetActive(true);
        coin->transform().SetPosition(jump.GetCoinPosition(0));
    }

    cameraController->SetEulerAngles(Vector3(0.0f));
    cameraController->SetOffset(Vector3(0.0f, 0.0f, jump.cameraOffsetZ() * (opt.wide ? 2.6f : 1.0f)));
    cameraController->SetMinY(jump.cameraMinY());
    cameraController->SetJumpLandingPoint(Vector3((l.x + r.x) * 0.5f, l.y, l.z));
    cameraController->SetTarget(character->GetMainPelvisTransform());
    cameraController->SetTargetWithFastTranslate();
}

void Shoot(Runtime& rt, DesktopPlatform& platform, const JumpData& jump, const Options& opt, const std::string& path) {
    SetUpJump(rt, jump, opt);
    for (int i = 0; i < 3; ++i) rt.Frame(FRAME);
    auto* character = rt.FindComponent<Character>();
    if (opt.hold > 0) {
        character->JumpButtonTouch();
        for (double t = 0; t < opt.hold; t += FRAME) rt.Frame(FRAME);
        if (opt.fly > 0) {
            character->JumpButtonTouch();
            for (double t = 0; t < opt.fly; t += FRAME) rt.Frame(FRAME);
        }
    }
    platform.RequestScreenshot(path, platform.framesPresented() + 1);
    rt.Frame(FRAME);
    if (!platform.screenshotError().empty()) Fail("screenshot failed: " + platform.screenshotError());
    std::printf("%s\n", path.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    Options opt;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool more = i + 1 < args.size();
        if (a == "--level" && more) opt.level = std::atoi(args[++i].c_str());
        else if (a == "--mode" && more) opt.mode = args[++i] == "freedom" ? GameMode::Freedom : GameMode::Standard;
        else if (a == "--jump" && more) opt.jump = std::atoi(args[++i].c_str());
        else if (a == "--all") opt.all = true;
        else if (a == "--out" && more) opt.out = args[++i];
        else if (a == "--dir" && more) opt.dir = args[++i];
        else if (a == "--night") opt.night = true;
        else if (a == "--no-ui") opt.noUi = true;
        else if (a == "--wide") opt.wide = true;
        else if (a == "--hold" && more) opt.hold = std::atof(args[++i].c_str());
        else if (a == "--fly" && more) opt.fly = std::atof(args[++i].c_str());
        else if (a == "--car-at" && more) opt.showCar = true, opt.carX = static_cast<float>(std::atof(args[++i].c_str()));
        else if (a == "--screen" && more) ++i;  // read by Device below
        else Fail("unknown argument '" + a + "'");
    }
    std::string err = Device::ApplyOverrides(args);
    if (!err.empty()) Fail(err);

    MemoryPreferenceStore prefs;
    Preferences::Use(&prefs);
    AssetDatabase assets(SALTO_CONTENT_DIR);
    AssetDatabase::SetCurrent(&assets);
    {
        Runtime rt;
        SceneLoader::Install(rt, assets);
        EngineSetupOptions setup;
        setup.headless = false;
        setup.window.title = "Salto location preview";
        setup.window.width = Device::screenWidth();
        setup.window.height = Device::screenHeight();
        setup.window.hidden = true;
        EngineSetupResult engine = SetUpEngine(rt, setup);
        if (!engine.error.empty()) Fail(engine.error);
        err = BootGame(rt, assets);
        if (!err.empty()) Fail(err);
        GameDatabase::ChangeCurrentDayTime(opt.night ? DayTime::Night : DayTime::Day);
        LevelBootResult started = StartLevel(rt, opt.level - 1, opt.mode);
        if (!started.error.empty()) Fail(started.error);
        rt.Frame(0);
        if (opt.showCar) ShowCar(rt, opt.carX);

        const auto& levels = opt.mode == GameMode::Freedom ? GameDatabase::gameLevelsFreedom() : GameDatabase::gameLevels();
        const GameLevelData& level = *levels[static_cast<std::size_t>(opt.level - 1)].data;
        if (opt.noUi)
            if (Object* page = rt.Find("Game/GamePages/GameplayPage")) page->SetActive(false);

        if (opt.all) {
            for (int j = 0; j < level.levelJumpCount(); ++j)
                Shoot(rt, *engine.platform, level.GetJumpData(j), opt,
                      opt.dir + "/level" + std::to_string(opt.level) + (opt.mode == GameMode::Freedom ? "f" : "") +
                          "_jump" + std::to_string(j + 1) + ".png");
        } else {
            if (opt.jump < 1 || opt.jump > level.levelJumpCount()) Fail("the level has no jump " + std::to_string(opt.jump));
            Shoot(rt, *engine.platform, level.GetJumpData(opt.jump - 1), opt, opt.out);
        }
    }
    Preferences::Use(nullptr);
    return 0;
}
