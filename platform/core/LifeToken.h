#pragma once

#include <memory>

// Shared between a scene object (or component) and every weak reference to it.
// Cleared when the object is destroyed, so references read as empty for good.
struct LifeToken {
    bool alive = true;
};

using LifeTokenPtr = std::shared_ptr<LifeToken>;
