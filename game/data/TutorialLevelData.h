/*
 * Holds the location index of the tutorial and its guided jumps in order. The jump count is the
 * list's own length, and the jump getters return references into that list, valid only while this
 * object lives.
 */
#pragma once
#include <vector>

#include "engine/assets/Reflect.h"
#include "game/data/TutorialJumpData.h"

namespace salto {

class TutorialLevelData {
public:
    void Reflect(Reflector& r);

    int LocationIndex() const { return _locationIndex; }
    const std::vector<TutorialJumpData>& jumps() const { return _jumps; }

    int levelJumpCount() const { return static_cast<int>(_jumps.size()); }
    // Unchecked: callers pass an index below levelJumpCount.
    const TutorialJumpData& GetTutorialJumpData(int jumpIndex) const { return _jumps[jumpIndex]; }

private:
    int _locationIndex = 0;
    std::vector<TutorialJumpData> _jumps;
};

}  // namespace salto
