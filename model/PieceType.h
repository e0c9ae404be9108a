#pragma once

#include <cstdint>
#include <string>

// Kind of a cell's occupant. The numbers are stored in level layouts.
enum class PieceType : std::int32_t {
    EMPTY = 0,         // placeholder in a free cell
    SPACE = 1,         // hole, not part of the playing field
    NORMAL = 2,
    BUBBLE = 3,        // obstacle (an "ice ball" in level texts)
    ROW_CLEAR = 4,
    COLUMN_CLEAR = 5,
    RAINBOW = 6,
    COUNT = 7,         // the flying particle of a colour clear; never in a layout
    SPAWN = 8,         // the cell below receives new pieces
    EXIT = 9,          // a seashell above it leaves the board
    SEASHELLS = 10,
};

// "EMPTY", "NORMAL", ... as written in level files; "Unknown(N)" for other values.
std::string ToString(PieceType type);
// Accepts the names above (exact case) or their decimal numbers 0..10; false leaves `out` alone.
bool ParsePieceType(const std::string& text, PieceType& out);
