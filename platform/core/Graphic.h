#pragma once

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Material.h"

// A drawn UI element (Image, Text). Disabling the component stops drawing it; the
// element keeps its place. With raycastTarget it takes the pointer and hides what is
// below it from the pointer.
class Graphic : public Component {
public:
    Color color = Color::White();
    Material material = Material::Default;
    bool raycastTarget = true;
};
