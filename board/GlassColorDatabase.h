#pragma once

#include "board/GlassSprite.h"

#include <memory>
#include <vector>

// Goal-glass sprites per colour; lookups take the first entry of a colour.
struct GlassColorDatabase {
    std::vector<GlassSprite> spriteList;
};

using GlassColorDatabasePtr = std::shared_ptr<const GlassColorDatabase>;
