/*
 * Owns an asset database and a runtime and drives the runtime with a frame time of its own
 * choosing instead of a real clock.
 */
#include "engine/core/Harness.h"

#include "engine/assets/SceneLoader.h"

namespace salto {

Harness::Harness(std::string contentDir, double frameTime)
    : _assets(std::make_unique<AssetDatabase>(std::move(contentDir))),
      _runtime(std::make_unique<Runtime>()),
      _frameTime(frameTime) {
    AssetDatabase::SetCurrent(_assets.get());
    SceneLoader::Install(*_runtime, *_assets);
}

Harness::~Harness() {
    // The runtime goes first, so hooks run by its teardown still find the current asset database.
    _runtime.reset();
    if (&AssetDatabase::Current() == _assets.get()) AssetDatabase::SetCurrent(nullptr);
}

std::string Harness::Boot(std::vector<std::string> scenes, int index) {
    _runtime->SetSceneList(std::move(scenes));
    return _runtime->LoadSceneNow(index);
}

void Harness::Step(int frames) {
    for (int i = 0; i < frames; ++i) _runtime->Frame(_frameTime);
}

void Harness::Advance(double seconds) {
    double start = Time::time();
    double real = 0;
    // The tolerance absorbs rounding, so 60 frames of 1/60 that sum to a hair under 1 do not cost
    // a 61st.
    while (Time::time() - start + 1e-9 < seconds) {
        _runtime->Frame(_frameTime);
        real += _frameTime;
        if ((Time::timeScale() == 0 || _runtime->suspended()) && real >= seconds) break;
    }
}

bool Harness::StepUntil(const std::function<bool()>& pred, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (pred()) return true;
        _runtime->Frame(_frameTime);
    }
    // The loop tests before each frame, so the last frame's effect is checked here.
    return pred();
}

}  // namespace salto
