/*
 * Converts piece kinds to and from text through one shared name table.
 */
#include "model/PieceType.h"

#include <array>

#include "platform/core/EnumNames.h"

namespace {
// The names must stand in the order of the enum's numbers, 0 to 10.
constexpr std::array<const char*, 11> kNames = {
    "EMPTY", "SPACE", "NORMAL", "BUBBLE", "ROW_CLEAR", "COLUMN_CLEAR",
    "RAINBOW", "COUNT", "SPAWN", "EXIT", "SEASHELLS",
};
}  // namespace

std::string ToString(PieceType type) { return enum_names::NameOf(kNames, type); }

bool ParsePieceType(const std::string& text, PieceType& out) { return enum_names::Parse(kNames, text, out); }
