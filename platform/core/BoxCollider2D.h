#pragma once

#include "platform/core/Component.h"
#include "platform/core/Vector2.h"

// The pointer's hit box of a world object, centred on its position plus offset and
// scaled with the object. Without one, the object's own SpriteRenderer, else the first
// shown one among its direct children, is its hit box.
class BoxCollider2D : public Component {
public:
    Vector2 size{1, 1};
    Vector2 offset;
};
