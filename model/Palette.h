#pragma once

#include "platform/core/Color.h"

// Colours that several screens share.
namespace Palette {
// A star that has been earned, on the map, in the dialog, the HUD and the result.
inline constexpr Color kStarEarned{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};
}  // namespace Palette
