#pragma once

#include "platform/core/Graphic.h"
#include "platform/core/Sprite.h"

// A UI picture stretched over its rect. fillAmount < 1 shows only the left part
// (a horizontal fill), as progress bars use it.
class Image : public Graphic {
public:
    Sprite sprite;
    float fillAmount = 1;
    bool preserveAspect = false;
};
