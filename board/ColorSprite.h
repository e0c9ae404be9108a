#pragma once

#include "model/ColorType.h"
#include "platform/core/Sprite.h"

// The sprites of one piece colour.
struct ColorSprite {
    ColorType color = ColorType::Yellow;
    Sprite sprite20;   // water levels 10 and 20
    Sprite sprite60;   // 30 to 60
    Sprite sprite100;  // 70 to 100 and every other value
    Sprite spriteRowClear;
    Sprite spriteColClear;
};
