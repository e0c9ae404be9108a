#pragma once

#include "board/ColorSprite.h"
#include "platform/core/Sprite.h"

#include <memory>
#include <vector>

// Piece sprites per colour. Neither sorted nor complete: lookups take the first entry
// of a colour. Shared, read-only, by every template that shows coloured pieces.
struct PieceColorDatabase {
    Sprite SpriteRainbow;
    std::vector<ColorSprite> spriteList;
};

using PieceColorDatabasePtr = std::shared_ptr<const PieceColorDatabase>;
