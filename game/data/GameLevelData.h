#pragma once
// One level: its location and its jumps in order. Used for both classic and freedom levels.
#include <vector>

#include "engine/assets/Reflect.h"
#include "game/data/JumpData.h"

namespace salto {

class GameLevelData {
public:
    void Reflect(Reflector& r);

    int locationNumber() const { return _locationNumber; }
    // Freedom levels only: the number of open classic levels at which this one opens.
    int LevelCompletedCountPrice() const { return _levelCompletedCountPrice; }
    const std::vector<JumpData>& jumps() const { return _jumps; }

    int levelJumpCount() const { return static_cast<int>(_jumps.size()); }
    // Unchecked: callers pass an index below levelJumpCount.
    const JumpData& GetJumpData(int jumpIndex) const { return _jumps[jumpIndex]; }

private:
    int _locationNumber = 0;
    int _levelCompletedCountPrice = 0;
    std::vector<JumpData> _jumps;
};

}  // namespace salto
