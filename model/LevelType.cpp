/*
 * Turns goal kinds into text and back through one table that is indexed by the enum's number.
 */
#include "model/LevelType.h"

#include <array>

namespace {
// Entry i must name kind i; the range check uses this table's length too.
constexpr std::array<std::string_view, 5> kNames{"TIMER", "OBSTACLE", "MOVES", "SEASHELL", "BUBBLE"};
}

std::string ToString(LevelType type) {
    const int value = static_cast<int>(type);
    if (IsKnownLevelType(value)) return std::string(kNames[static_cast<std::size_t>(value)]);
    return "LevelType(" + std::to_string(value) + ")";
}

std::optional<LevelType> ParseLevelType(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<LevelType>(i);
    return std::nullopt;
}

bool IsKnownLevelType(int value) { return value >= 0 && value < static_cast<int>(kNames.size()); }
