#pragma once

#include "board/FadeMotion.h"
#include "platform/core/Color.h"
#include "platform/core/Ref.h"
#include "platform/core/Sprite.h"
#include "platform/core/Vector3.h"

#include <cstdint>
#include <vector>

class GameObject;
class SpriteRenderer;
class Transform;

// Sprites for the eye that scale, drift and fade out over their life, stepped by their
// owner and kept for the next effect when they end. A cascade shows thousands of them;
// an object, a renderer and an updating component made and destroyed for each cost
// more than the play itself.
//
// A new effect draws over every effect still showing, as a freshly made object would:
// it takes a sprite made after all of them (objects at one sorting order draw in the
// order they were made), so sprites are reused only above the highest one in use.
class EffectPool {
public:
    // The same motion FadeEffect gives one object.
    using Fade = FadeMotion;

    // Nothing is shown to an unwatched engine.
    void Show(const Sprite& sprite, Color color, int sortingOrder, Vector3 at, float rotation, const Fade& fade);
    // Once a frame, in the owner's Update.
    void Step();
    bool Showing() const { return top > 0; }

private:
    struct Slot {
        Ref<SpriteRenderer> renderer;
        Transform* transform = nullptr;  // the renderer's, while the renderer lives
        Fade fade;
        float age = 0;
        std::uint64_t firstFrame = 0;  // the frame of its first step, as an object's Start
        bool begun = false;
        bool live = false;
    };
    Slot& Take();
    static void Step(Slot& slot, float dt);
    static void Apply(Slot& slot, SpriteRenderer& renderer, float progress, bool shown);

    std::vector<Slot> slots;
    std::size_t top = 0;  // slots from here on are free
};
