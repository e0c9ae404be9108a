#pragma once

#include "board/SeashellSprite.h"

#include <memory>
#include <vector>

// Seashell sprites per kind; lookups take the first entry of a kind.
struct SeashellDatabase {
    std::vector<SeashellSprite> list;
};

using SeashellDatabasePtr = std::shared_ptr<const SeashellDatabase>;
