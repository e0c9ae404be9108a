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

    Vector3 ScaleAt(float f) const {
        const float c = std::clamp(f, 0.0f, 1.0f);
        return Vector3::Lerp(startScale, endScale, easeScale ? c * c * (3 - 2 * c) : c);
    }
    float AlphaAt(float f, bool shown) const {
        const float alpha = shown ? startAlpha + (endAlpha - startAlpha) * std::clamp(f, 0.0f, 1.0f) : 0.0f;
        return std::clamp(alpha, 0.0f, 1.0f);
    }
};
