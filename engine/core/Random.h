#pragma once
// Seedable uniform random numbers: integers in [min, max), floats in [min, max].
#include <cstdint>
#include <random>

namespace salto {

class Random {
public:
    static void Seed(std::uint32_t seed);
    static int Range(int minInclusive, int maxExclusive);
    static float Range(float minInclusive, float maxInclusive);
    static float value();  // [0, 1]

private:
    static std::mt19937& Engine();
};

}  // namespace salto
