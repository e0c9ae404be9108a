/*
 * Turns piece types into text and back. Both directions take a name's place in one table as the
 * enum's value, so the table must keep the enum's order.
 */
#include "board/PieceType.h"

#include <array>
#include <charconv>

namespace {
constexpr std::array<const char*, 11> kNames = {
    "EMPTY", "SPACE", "NORMAL", "BUBBLE", "ROW_CLEAR", "COLUMN_CLEAR",
    "RAINBOW", "COUNT", "SPAWN", "EXIT", "SEASHELLS",
};
}  // namespace

std::string ToString(PieceType type) {
    const auto i = static_cast<std::int32_t>(type);
    if (i >= 0 && i < static_cast<std::int32_t>(kNames.size())) return kNames[static_cast<std::size_t>(i)];
    return "Unknown(" + std::to_string(i) + ")";
}

bool ParsePieceType(const std::string& text, PieceType& out) {
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (text == kNames[i]) {
            out = static_cast<PieceType>(i);
            return true;
        }
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The whole text must be a number: "3" is accepted, while "3x", " 3" and empty text are
    // refused and leave out untouched.
    if (text.empty() || ec != std::errc() || ptr != end) return false;
    if (value < 0 || value >= static_cast<int>(kNames.size())) return false;
    out = static_cast<PieceType>(value);
    return true;
}
