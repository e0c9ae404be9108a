#pragma once

#include "platform/core/AnimationCurve.h"

#include <memory>
#include <string>
#include <vector>

// What a clip's curve drives, on the animated object or on a child found by `path`.
// Alpha sets the colour alpha of every SpriteRenderer, TextMesh, Image and Text on the
// target, or the alpha of its CanvasGroup when it has one (fading a whole dialog).
// AnchoredPositionX/Y move a UI element's RectTransform.
enum class AnimatedProperty {
    PositionX, PositionY, ScaleX, ScaleY, ScaleUniform, Rotation, Alpha, Shown,
    AnchoredPositionX, AnchoredPositionY,
};

struct AnimationTrack {
    std::string path;  // "" for the animated object itself, else a child path "a/b"
    AnimatedProperty property = AnimatedProperty::ScaleUniform;
    AnimationCurve curve;
};

// A named clip with a length in seconds; an animator state plays the clip of its name.
struct AnimationClip {
    std::string name;
    float length = 0;
    bool loop = false;
    std::vector<AnimationTrack> tracks;
    // A decorative clip's poses need reach the screen only this often (seconds; 0:
    // every frame). Every frame is still posed, so game time and state are exact; a
    // backend that sleeps wakes at this rate instead of every frame.
    float poseInterval = 0;
    // Nothing in play reads what it poses (a piece shrinking as it clears): an unwatched
    // engine keeps only its clock.
    bool eyeOnly = false;
};

// A clip never changes once built, so every object playing it can hold the same one:
// a piece made on each refill then copies no tracks or keys.
using AnimationClipPtr = std::shared_ptr<const AnimationClip>;

inline AnimationClipPtr ShareClip(AnimationClip clip) { return std::make_shared<const AnimationClip>(std::move(clip)); }
