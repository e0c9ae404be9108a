#pragma once

#include "platform/core/Color.h"
#include "platform/core/Component.h"

#include <string>

// World-space text drawn at its object's position (the floating score of a piece).
class TextMesh : public Component {
public:
    std::string text;
    float characterSize = 0.1f;
    int fontSize = 48;
    Color color = Color::White();
    int sortingOrder = 10;
};
