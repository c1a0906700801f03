#pragma once
// Headless runtime for tests and tools: fixed frame time, stepping, game-time advance, lookups.
// Engine systems (physics, UI, animation, audio) are added by the caller, or all at once through
// the app's runtime set-up.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Runtime.h"

namespace salto {

class Harness {
public:
    explicit Harness(std::string contentDir = SALTO_CONTENT_DIR, double frameTime = 1.0 / 60.0);
    ~Harness();

    Runtime& runtime() { return *_runtime; }
    AssetDatabase& assets() { return *_assets; }
    double frameTime() const { return _frameTime; }
    void SetFrameTime(double t) { _frameTime = t; }

    // Installs a scene list and loads one scene at once. Returns "" or the error.
    std::string Boot(std::vector<std::string> scenes, int index = 0);

    void Step(int frames = 1);
    // Steps frames until `seconds` of scaled game time have passed (at time scale 0 or while the
    // runtime is suspended it gives up after `seconds` of real frame time, since game time cannot
    // advance).
    void Advance(double seconds);
    // Steps until the predicate holds or maxFrames ran; returns whether it held.
    bool StepUntil(const std::function<bool()>& pred, int maxFrames = 100000);

    Object* Find(const std::string& path) const { return _runtime->Find(path); }
    template <class T>
    T* Get(const std::string& path) const {
        Object* o = Find(path);
        return o ? o->GetComponent<T>() : nullptr;
    }

private:
    std::unique_ptr<AssetDatabase> _assets;
    std::unique_ptr<Runtime> _runtime;
    double _frameTime;
};

}  // namespace salto
