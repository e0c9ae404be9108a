#pragma once

#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Name tables for the small enumerations that files and tools write by name or by
// number. Every table lists names in the order of the enumeration's values.
namespace enum_names {

// The name of `value`, or "Unknown(n)" so a bad value still shows in logs.
template <typename Enum, std::size_t N>
std::string NameOf(const std::array<const char*, N>& names, Enum value) {
    const auto i = static_cast<std::int64_t>(value);
    if (i >= 0 && i < static_cast<std::int64_t>(N)) return names[static_cast<std::size_t>(i)];
    return "Unknown(" + std::to_string(i) + ")";
}

// Reads a name from the table or a whole number in its range; anything else fails
// and leaves `out` as it was.
template <typename Enum, std::size_t N>
bool Parse(const std::array<const char*, N>& names, std::string_view text, Enum& out) {
    for (std::size_t i = 0; i < N; ++i)
        if (text == names[i]) {
            out = static_cast<Enum>(i);
            return true;
        }
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end) return false;
    if (value < 0 || value >= static_cast<int>(N)) return false;
    out = static_cast<Enum>(value);
    return true;
}

}  // namespace enum_names
