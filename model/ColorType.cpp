/*
 * Converts piece colours to and from text, using the enum's number as the index into two name
 * tables, so both tables must keep the enum's order.
 */
#include "model/ColorType.h"

#include <array>

#include "platform/core/EnumNames.h"

namespace {
constexpr std::array<const char*, 7> kNames = {"Yellow", "Pink", "Blue", "Green", "Purple", "Any", "Count"};
constexpr std::array<const char*, 5> kSpriteNames = {"yellow", "pink", "blue", "green", "purple"};
}  // namespace

std::string ToString(ColorType color) { return enum_names::NameOf(kNames, color); }

bool ParseColorType(const std::string& text, ColorType& out) { return enum_names::Parse(kNames, text, out); }

std::string ColorSpriteName(ColorType color) {
    const auto i = static_cast<std::int32_t>(color);
    // Blue (2) gives "blue"; Any (5) and Count (6) lie past the five sprite names and give an
    // empty string.
    if (i >= 0 && i < static_cast<std::int32_t>(kSpriteNames.size())) return kSpriteNames[static_cast<std::size_t>(i)];
    return {};
}
