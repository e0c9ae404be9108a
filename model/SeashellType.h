#pragma once

#include <cstdint>
#include <string>

// Seashell kinds collected in seashell levels. The numbers are stored in level data.
enum class SeashellType : std::int32_t {
    StarFish = 0,
    Scallop = 1,
    Conch = 2,
};

// "StarFish", "Scallop", "Conch"; "Unknown(N)" for other values.
std::string ToString(SeashellType seashell);
// Accepts the names above (exact case) or their decimal numbers; false leaves `out` alone.
bool ParseSeashellType(const std::string& text, SeashellType& out);
