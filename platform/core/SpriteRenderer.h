#pragma once

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Sprite.h"

// Draws a sprite at its object's world transform. Higher sorting orders draw on top.
class SpriteRenderer : public Component {
public:
    Sprite sprite;
    Color color = Color::White();
    int sortingOrder = 0;
    bool visible = true;

    // Listed while awake, so that drawing a frame looks at renderers, not at every component.
    void Awake() override { ComponentRegistry<SpriteRenderer>::Add(this); }
    void OnDestroy() override { ComponentRegistry<SpriteRenderer>::Remove(this); }
};
