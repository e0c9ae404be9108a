#pragma once

#include "platform/core/Graphic.h"

#include <string>

enum class TextAnchor {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

// A UI label drawn inside its rect. fontSize is in canvas units.
class Text : public Graphic {
public:
    std::string text;
    int fontSize = 48;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool bold = false;
};
