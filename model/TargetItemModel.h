#pragma once

#include "platform/core/Sprite.h"

// One entry of the seashell panel: a picture and how many of it are still to collect.
struct TargetItemModel {
    Sprite sprite;
    int count = 0;

    bool operator==(const TargetItemModel&) const = default;
};
