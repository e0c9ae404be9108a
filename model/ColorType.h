#pragma once

#include <cstdint>
#include <string>

// Piece colours. The numbers are stored in level data and goal records.
enum class ColorType : std::int32_t {
    Yellow = 0,
    Pink = 1,
    Blue = 2,
    Green = 3,
    Purple = 4,
    Any = 5,    // rainbow pieces; every colour in a colour clear
    Count = 6,  // end marker, never a piece's colour
};

// "Yellow", "Pink", ... as written in level files; "Unknown(N)" for other values.
std::string ToString(ColorType color);
// Accepts the names above (exact case) or their decimal numbers; false leaves `out` alone.
bool ParseColorType(const std::string& text, ColorType& out);
// Lower-case name used in sprite names ("blue"); empty for Any, Count and unknown values.
std::string ColorSpriteName(ColorType color);
