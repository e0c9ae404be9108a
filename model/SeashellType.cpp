/*
 * Converts seashell kinds to and from text through one name table.
 */
#include "model/SeashellType.h"

#include <array>

#include "platform/core/EnumNames.h"

namespace {
// The order must follow the enum's numbers.
constexpr std::array<const char*, 3> kNames = {"StarFish", "Scallop", "Conch"};
}  // namespace

std::string ToString(SeashellType seashell) { return enum_names::NameOf(kNames, seashell); }

bool ParseSeashellType(const std::string& text, SeashellType& out) { return enum_names::Parse(kNames, text, out); }
