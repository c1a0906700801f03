#pragma once

namespace salto {

// Levels in use run from 0 to the level bought; levels bought from 0 to MAX_SKILL_POINTS.
struct SkillsDataset {
    int flipSpeed = 0;
    int maxFlipSpeed = 0;
    int jumpPower = 0;
    int maxJumpPower = 0;
};

}  // namespace salto
