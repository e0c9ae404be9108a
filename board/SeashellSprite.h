/*
 * Pairs one seashell kind with the sprite that shows it.
 */
#pragma once

#include "model/SeashellType.h"
#include "platform/core/Sprite.h"

struct SeashellSprite {
    SeashellType seashell = SeashellType::StarFish;
    Sprite sprite;
};
