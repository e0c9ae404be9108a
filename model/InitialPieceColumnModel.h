#pragma once

#include "model/PieceType.h"

#include <vector>

// One row of a level layout (despite the name): the kind of each cell, by x.
struct InitialPieceColumnModel {
    std::vector<PieceType> row;

    bool operator==(const InitialPieceColumnModel&) const = default;

    // The one-character cell codes of the catalogue file:
    // . EMPTY, # SPACE, N NORMAL, B BUBBLE, R ROW_CLEAR, C COLUMN_CLEAR, W RAINBOW,
    // S SPAWN, E EXIT, H SEASHELLS. COUNT has no code.
    static bool FromChar(char code, PieceType& out);
    // '?' for a kind without a code.
    static char ToChar(PieceType type);
};
