#pragma once
// Small utility maths of the game, outside the engine's vector maths.
namespace Korvel {

class Math {
public:
    Math() = delete;
    // Both bounds exclusive; NaN is out of range (every comparison with it is false).
    static constexpr bool InRange(float number, float min, float max) { return number > min && number < max; }
};

}  // namespace Korvel
