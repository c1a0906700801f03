#pragma once
// Game time as the running frame sees it. Written only by the Runtime.
#include <cstdint>

namespace salto {

struct FrameSplit {
    int steps = 0;             // whole fixed steps to run this frame
    double accumulator = 0;    // remainder carried to the next frame
    float interpolation = 0;   // fraction of a step left over, for drawing interpolated bodies
};

// Splits a frame's scaled time into fixed steps. Pure, so it can be tested on its own. Steps beyond
// `maxSteps` are dropped rather than carried, so a long stall never snowballs.
FrameSplit SplitFrame(double accumulator, double scaledDelta, double step, int maxSteps);

class Time {
public:
    static constexpr float FIXED_STEP = 0.02f;
    static constexpr float MAX_FRAME_TIME = 1.0f / 3.0f;
    static constexpr int MAX_STEPS_PER_FRAME = 20;

    // Scaled frame time; inside FixedUpdate the step length.
    static float deltaTime() { return _deltaTime; }
    static float unscaledDeltaTime() { return _unscaledDeltaTime; }
    static float fixedDeltaTime() { return FIXED_STEP; }
    static float timeScale() { return _timeScale; }
    static void SetTimeScale(float s) { _timeScale = s < 0 ? 0 : s; }
    static double time() { return _time; }                 // scaled game time since boot
    static double unscaledTime() { return _unscaledTime; }
    static std::uint64_t frameCount() { return _frameCount; }
    static bool inFixedStep() { return _inFixedStep; }
    static float interpolation() { return _interpolation; }

    static void Reset();

private:
    friend class Runtime;
    static inline float _deltaTime = 0;
    static inline float _unscaledDeltaTime = 0;
    static inline float _timeScale = 1;
    static inline double _time = 0;
    static inline double _unscaledTime = 0;
    static inline std::uint64_t _frameCount = 0;
    static inline bool _inFixedStep = false;
    static inline float _interpolation = 0;
};

}  // namespace salto
