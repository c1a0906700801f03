// The placement, flip-side and trick tables, row by row as the game defines them.
#include <gtest/gtest.h>

#include "game/character/Character.h"

namespace salto {
namespace {

using CJT = CharacterJumpType;
using JD = JumpDirection;
using LD = LookDirection;

// The first three fields are the arguments of PlacementFor, the rest the Placement expected back:
// dx and dy are its offset, side its sideSign.
struct PlacementRow {
    CJT kind;
    JD direction;
    LD look;
    float dx, dy;
    Vector3 euler;
    float side;
    JD facing;
};

// The rows keep a symmetry that an edit should preserve: for the same kind and look, changing
// Right to Left negates dx, the y angle and side, and swaps facing. The height depends on the kind
// alone. A y angle of 90 goes with facing Right, except for FromHands, where the 180 about z turns
// this round and 90 goes with Left.
TEST(CharacterTables, PlacementAtTheStartPoint) {
    const PlacementRow rows[] = {
        {CJT::Standard, JD::Right, LD::Back, 0.1099f, 2.20075f, {0, -90, 0}, -1, JD::Left},
        {CJT::Standard, JD::Right, LD::Front, -0.1581f, 2.20075f, {0, 90, 0}, -1, JD::Right},
        {CJT::Standard, JD::Left, LD::Back, -0.1099f, 2.20075f, {0, 90, 0}, 1, JD::Right},
        {CJT::Standard, JD::Left, LD::Front, 0.1581f, 2.20075f, {0, -90, 0}, 1, JD::Left},
        {CJT::HorizontalBar, JD::Right, LD::Back, 0.02004f, -1.10498f, {0, 90, 0}, 1, JD::Right},
        {CJT::HorizontalBar, JD::Right, LD::Front, -0.02496f, -1.10498f, {0, -90, 0}, 1, JD::Left},
        {CJT::HorizontalBar, JD::Left, LD::Back, -0.02004f, -1.10498f, {0, -90, 0}, -1, JD::Left},
        {CJT::HorizontalBar, JD::Left, LD::Front, 0.02496f, -1.10498f, {0, 90, 0}, -1, JD::Right},
        {CJT::FromHands, JD::Right, LD::Back, 0.1099f, 1.04475f, {0, 90, 180}, -1, JD::Left},
        {CJT::FromHands, JD::Right, LD::Front, -0.1581f, 1.04475f, {0, -90, 180}, -1, JD::Right},
        {CJT::FromHands, JD::Left, LD::Back, -0.1099f, 1.04475f, {0, -90, 180}, 1, JD::Right},
        {CJT::FromHands, JD::Left, LD::Front, 0.1581f, 1.04475f, {0, 90, 180}, 1, JD::Left},
    };
    for (const auto& row : rows) {
        // Straight has no rows of its own and must match Standard in each value, so a Standard row
        // is run for both. The other kinds just repeat their own row.
        for (CJT kind : {row.kind, row.kind == CJT::Standard ? CJT::Straight : row.kind}) {
            SCOPED_TRACE(testing::Message() << "kind " << static_cast<int>(kind) << " direction "
                                            << static_cast<int>(row.direction) << " look " << static_cast<int>(row.look));
            const Character::Placement p = Character::PlacementFor(kind, row.direction, row.look);
            EXPECT_FLOAT_EQ(p.offset.x, row.dx);
            EXPECT_FLOAT_EQ(p.offset.y, row.dy);
            EXPECT_FLOAT_EQ(p.offset.z, 0.0f);
            EXPECT_EQ(p.eulerAngles, row.euler);
            EXPECT_EQ(p.sideSign, row.side);
            EXPECT_EQ(p.facing, row.facing);
        }
    }
}

// The last two fields are the signs expected from FlipSideFor for the same take-off, one for each
// flip type.
struct FlipRow {
    CJT kind;
    JD direction;
    LD look;
    float backflip, frontflip;
};

// The two flips have opposite signs in every row. The backflip is 1 just where the placement table
// has the figure facing Right and -1 where it faces Left: Standard, Right, Back faces Left there
// and gives -1 here.
TEST(CharacterTables, FlipSideOfTakeOffAndTricks) {
    const FlipRow rows[] = {
        {CJT::Standard, JD::Right, LD::Back, -1, 1},      {CJT::Standard, JD::Right, LD::Front, 1, -1},
        {CJT::Standard, JD::Left, LD::Back, 1, -1},       {CJT::Standard, JD::Left, LD::Front, -1, 1},
        {CJT::HorizontalBar, JD::Right, LD::Back, 1, -1}, {CJT::HorizontalBar, JD::Right, LD::Front, -1, 1},
        {CJT::HorizontalBar, JD::Left, LD::Back, -1, 1},  {CJT::HorizontalBar, JD::Left, LD::Front, 1, -1},
    };
    for (const auto& row : rows) {
        const bool standing = row.kind == CJT::Standard;
        // FromHands and Straight share the Standard rows. Both arms spell out the vector type
        // because a bare braced list cannot be an operand of the conditional operator.
        for (CJT kind : standing ? std::vector<CJT>{CJT::Standard, CJT::FromHands, CJT::Straight} : std::vector<CJT>{row.kind}) {
            SCOPED_TRACE(testing::Message() << "kind " << static_cast<int>(kind) << " direction "
                                            << static_cast<int>(row.direction) << " look " << static_cast<int>(row.look));
            EXPECT_EQ(Character::FlipSideFor(kind, row.direction, row.look, FlipType::Backflip), row.backflip);
            EXPECT_EQ(Character::FlipSideFor(kind, row.direction, row.look, FlipType::Frontflip), row.frontflip);
        }
    }
}

// Tricks 1 to 8 have values of their own. The numbers 0, 9 and -3 lie outside that range and must
// all give the same fallback, spin 1 and release 0.3, so an unknown trick still yields a usable
// spec.
TEST(CharacterTables, TrickSpinTurnAndRelease) {
    struct Row {
        int trick;
        float spin;
        bool sideFlip, twist;
        float turnSpeed;
        bool damp;
        float release;
    };
    const Row rows[] = {
        {1, 6.0f, false, false, 0, true, 0.375f},   {2, 4.5f, false, false, 0, true, 0.38f},
        {3, 2.0f, false, false, 0, true, 0.5f},     {4, 5.5f, true, false, 350, false, 0},
        {5, 4.0f, false, false, 0, true, 0.6f},     {6, 4.0f, false, false, 0, true, 0.45f},
        {7, 3.5f, false, true, 450, true, 0.8f},    {8, 2.0f, false, true, 700, true, 0.7f},
        {0, 1.0f, false, false, 0, true, 0.3f},     {9, 1.0f, false, false, 0, true, 0.3f},
        {-3, 1.0f, false, false, 0, true, 0.3f},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.trick);
        const Character::TrickSpec t = Character::Trick(row.trick);
        EXPECT_FLOAT_EQ(t.spinFactor, row.spin);
        EXPECT_EQ(t.sideFlip, row.sideFlip);
        EXPECT_EQ(t.twist, row.twist);
        // The turn speed is compared only for tricks that turn, here 4, 7 and 8; the 0 in the
        // other rows is not checked.
        if (row.sideFlip || row.twist) {
            EXPECT_FLOAT_EQ(t.turnSpeed, row.turnSpeed);
        }
        EXPECT_EQ(t.dampOnRelease, row.damp);
        // Trick 4 is the one row without damping, so its release of 0 says nothing about the value
        // in the spec.
        if (row.damp) {
            EXPECT_FLOAT_EQ(t.releaseFactor, row.release);
        }
    }
}

}  // namespace
}  // namespace salto
