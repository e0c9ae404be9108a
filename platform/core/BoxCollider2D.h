#pragma once

#include "platform/core/Component.h"
#include "platform/core/Vector2.h"

#include <atomic>

// The pointer's hit box of a world object, centred on its position plus offset and
// scaled with the object. Without one, the object's own SpriteRenderer, else the first
// shown one among its direct children, is its hit box.
class BoxCollider2D : public Component {
public:
    BoxCollider2D() { live.fetch_add(1, std::memory_order_relaxed); }
    ~BoxCollider2D() override { live.fetch_sub(1, std::memory_order_relaxed); }
    BoxCollider2D(const BoxCollider2D&) = delete;
    BoxCollider2D& operator=(const BoxCollider2D&) = delete;

    Vector2 size{1, 1};
    Vector2 offset;

    // Whether one exists anywhere: a board's pieces are hit by their sprites, and the
    // pointer then need not look for colliders among their components.
    static bool AnyExist() { return live.load(std::memory_order_relaxed) > 0; }

private:
    static inline std::atomic<int> live{0};
};
