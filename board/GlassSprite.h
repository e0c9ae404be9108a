#pragma once

#include "model/ColorType.h"
#include "platform/core/Sprite.h"

#include <vector>

// The goal glass of one colour, from emptiest to fullest.
struct GlassSprite {
    ColorType color = ColorType::Yellow;
    std::vector<Sprite> sprite;
};
