/*
 * Draws from one shared engine with a fixed starting seed, so a program's engine sequence repeats
 * until Seed changes it.
 */
#include "engine/core/Random.h"

namespace salto {

std::mt19937& Random::Engine() {
    static std::mt19937 engine(12345u);
    return engine;
}

void Random::Seed(std::uint32_t seed) { Engine().seed(seed); }

int Random::Range(int lo, int hi) {
    if (hi <= lo) return lo;
    // The distribution includes both ends, hence hi - 1: Range(0, 3) gives 0, 1 or 2.
    std::uniform_int_distribution<int> d(lo, hi - 1);
    return d(Engine());
}

float Random::Range(float lo, float hi) {
    if (hi <= lo) return lo;
    // Closed interval: draw from [0, 1] inclusive via the integer grid.
    std::uint32_t r = Engine()();
    double t = static_cast<double>(r) / static_cast<double>(std::mt19937::max());
    return static_cast<float>(lo + (hi - lo) * t);
}

float Random::value() { return Range(0.0f, 1.0f); }

}  // namespace salto
