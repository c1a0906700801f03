#include "engine/core/Time.h"

namespace salto {

FrameSplit SplitFrame(double accumulator, double scaledDelta, double step, int maxSteps) {
    FrameSplit s;
    // A tiny tolerance keeps sums like 3 x (1/60) from falling a rounding error short of a step.
    constexpr double EPS = 1e-9;
    double acc = accumulator + (scaledDelta > 0 ? scaledDelta : 0);
    int n = static_cast<int>((acc + EPS) / step);
    acc -= n * step;
    if (acc < 0) acc = 0;
    if (n > maxSteps) n = maxSteps;
    s.steps = n;
    s.accumulator = acc;
    s.interpolation = static_cast<float>(acc / step);
    return s;
}

void Time::Reset() {
    _deltaTime = 0;
    _unscaledDeltaTime = 0;
    _timeScale = 1;
    _time = 0;
    _unscaledTime = 0;
    _frameCount = 0;
    _inFixedStep = false;
    _interpolation = 0;
}

}  // namespace salto
