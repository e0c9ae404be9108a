#pragma once

#include "model/ColorType.h"

// One glass of a glass-filling level: its colour and how many pieces fill it.
struct BubbleCount {
    ColorType colorType = ColorType::Yellow;
    int count = 0;

    bool operator==(const BubbleCount&) const = default;
};
