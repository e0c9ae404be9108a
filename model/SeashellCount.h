#pragma once

#include "model/SeashellType.h"

// One line of a seashell level's goal: a kind and how many of it to collect.
struct SeashellCount {
    SeashellType seashellType = SeashellType::StarFish;
    int count = 0;

    bool operator==(const SeashellCount&) const = default;
};
