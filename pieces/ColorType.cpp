/*
 * Turns piece colours into text and sprite names, and parses text back into a colour. The enum
 * value itself is the index into both tables, so their order must follow the enumerators.
 */
#include "pieces/ColorType.h"

#include <array>
#include <charconv>

namespace {
constexpr std::array<const char*, 7> kNames = {"Yellow", "Pink", "Blue", "Green", "Purple", "Any", "Count"};
constexpr std::array<const char*, 5> kSpriteNames = {"yellow", "pink", "blue", "green", "purple"};
}  // namespace

std::string ToString(ColorType color) {
    const auto i = static_cast<std::int32_t>(color);
    if (i >= 0 && i < static_cast<std::int32_t>(kNames.size())) return kNames[static_cast<std::size_t>(i)];
    return "Unknown(" + std::to_string(i) + ")";
}

bool ParseColorType(const std::string& text, ColorType& out) {
    for (std::size_t i = 0; i < kNames.size(); ++i)
        if (text == kNames[i]) {
            out = static_cast<ColorType>(i);
            return true;
        }
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The whole text has to be the number: "3" gives Green, but "3x" leaves ptr short of end and
    // is refused with out unchanged.
    if (text.empty() || ec != std::errc() || ptr != end) return false;
    if (value < 0 || value >= static_cast<int>(kNames.size())) return false;
    out = static_cast<ColorType>(value);
    return true;
}

// Values 5 (Any) and 6 (Count) have no sprite and give an empty string.
std::string ColorSpriteName(ColorType color) {
    const auto i = static_cast<std::int32_t>(color);
    if (i >= 0 && i < static_cast<std::int32_t>(kSpriteNames.size())) return kSpriteNames[static_cast<std::size_t>(i)];
    return {};
}
