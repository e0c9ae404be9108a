#pragma once

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"

#include <string>

// World-space text drawn at its object's position (the floating score of a piece).
class TextMesh : public Component {
public:
    std::string text;
    float characterSize = 0.1f;
    int fontSize = 48;
    Color color = Color::White();
    int sortingOrder = 10;
    bool bold = false;

    // Listed while awake, so that drawing a frame looks at texts, not at every component.
    void Awake() override { ComponentRegistry<TextMesh>::Add(this); }
    void OnDestroy() override { ComponentRegistry<TextMesh>::Remove(this); }
};
