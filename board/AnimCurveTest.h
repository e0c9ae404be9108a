#pragma once

#include "platform/core/AnimationCurve.h"
#include "platform/core/Component.h"
#include "platform/core/Sequence.h"
#include "platform/core/Vector3.h"

// Plays the glass flight's curved path on its own object (local position, no scaling,
// nothing destroyed); for trying curve shapes out.
class AnimCurveTest : public Component {
public:
    Vector3 startPosition;
    Vector3 endPosition;
    float animationTime = 1.0f;
    bool isAnimationRunning = false;
    AnimationCurve animationCurve;
    AnimationCurve xCurve;
    float side = 0;

    void Start() override;

private:
    Sequence Flight(Vector3 start, Vector3 end, float duration);
};
