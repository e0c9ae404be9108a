#pragma once

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Sprite.h"

// Draws a sprite at its object's world transform. Higher sorting orders draw on top.
class SpriteRenderer : public Component {
public:
    Sprite sprite;
    Color color = Color::White();
    int sortingOrder = 0;
    bool visible = true;
};
