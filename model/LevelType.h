#pragma once

#include <optional>
#include <string>
#include <string_view>

// The goal kind of a level. The numbers are stored in the level catalogue.
enum class LevelType {
    TIMER = 0,
    OBSTACLE = 1,
    MOVES = 2,
    SEASHELL = 3,
    BUBBLE = 4,
};

// "TIMER", "OBSTACLE", ...; a value outside the five kinds reads as "LevelType(n)".
std::string ToString(LevelType type);
// The kind named exactly as ToString writes it; nothing for any other text.
std::optional<LevelType> ParseLevelType(std::string_view name);
// True for the five kinds above.
bool IsKnownLevelType(int value);
