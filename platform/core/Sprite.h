#pragma once

#include "platform/core/Vector2.h"

#include <string>

// A named picture from assets/art and its size in world units (for UI: canvas units).
struct Sprite {
    std::string name;
    Vector2 size{1, 1};

    bool Empty() const { return name.empty(); }
    bool operator==(const Sprite&) const = default;
};
