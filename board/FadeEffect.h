#pragma once

#include "platform/core/Component.h"
#include "platform/core/Vector3.h"

// A short effect for the eye: after its delay it scales, drifts and fades over its
// life, then removes its object. It runs in Update on game time, with no sequence and
// no timed destroy, so the board is at rest as soon as play is.
class FadeEffect : public Component {
public:
    float delay = 0;
    float life = 0.3f;
    Vector3 startScale{1, 1, 1};
    Vector3 endScale{1, 1, 1};
    float startAlpha = 1;
    float endAlpha = 0;
    Vector3 velocity;  // world units a second

    void Start() override;
    void Update() override;

private:
    void Apply(float progress, bool shown);
    float age = 0;
};
