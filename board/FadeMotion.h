#pragma once

#include "platform/core/Vector3.h"

#include <algorithm>

// How an effect for the eye scales, drifts and fades: after its delay, over its life.
struct FadeMotion {
    float delay = 0;
    float life = 0.3f;
    Vector3 startScale{1, 1, 1};
    Vector3 endScale{1, 1, 1};
    float startAlpha = 1;
    float endAlpha = 0;
    Vector3 velocity;  // world units a second
    bool easeScale = false;  // the scale starts and ends slowly, as an ease-in-out curve

    Vector3 ScaleAt(float f) const { return ScaleWithin(std::clamp(f, 0.0f, 1.0f)); }
    float AlphaAt(float f, bool shown) const { return shown ? AlphaWithin(std::clamp(f, 0.0f, 1.0f)) : 0.0f; }
    // The same for a progress already within 0..1 (a pool steps thousands a frame).
    Vector3 ScaleWithin(float f) const { return Vector3::Lerp(startScale, endScale, easeScale ? f * f * (3 - 2 * f) : f); }
    float AlphaWithin(float f) const { return std::clamp(startAlpha + (endAlpha - startAlpha) * f, 0.0f, 1.0f); }
};
