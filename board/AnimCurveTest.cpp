/*
 * Moves the object from its start to its end position when it starts, one step per frame. One
 * curve sets the progress along the straight path, the other adds an x offset scaled by the signed
 * horizontal distance.
 */
#include "board/AnimCurveTest.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

#include <algorithm>

namespace {
float Lerp(float a, float b, float f) { return a + (b - a) * std::clamp(f, 0.0f, 1.0f); }
}  // namespace

void AnimCurveTest::Start() {
    side = endPosition.x - startPosition.x;
    StartSequence(Flight(startPosition, endPosition, animationTime));
}

Sequence AnimCurveTest::Flight(Vector3 start, Vector3 end, float duration) {
    if (isAnimationRunning) {
        co_await NextFrame();
        co_return;
    }
    isAnimationRunning = true;
    float i = 0;
    const float rate = duration > 0 ? 1.0f / duration : 0;
    do {
        // Time is added before the curves are read, so the first step is already under way; a
        // duration of zero or less jumps to 1 and ends after one step.
        i = duration > 0 ? i + Time::DeltaTime() * rate : 1.0f;
        const float a = animationCurve.Evaluate(i);
        Transform& tr = GetTransform();
        // Lerp clamps a, so a curve that overshoots 1 still stops at the end position; the xCurve
        // offset is not clamped.
        tr.localPosition = {Lerp(start.x, end.x, a) + xCurve.Evaluate(i) * side, Lerp(start.y, end.y, a),
                            tr.localPosition.z};
        co_await NextFrame();
    } while (i < 1);
    isAnimationRunning = false;
    co_await NextFrame();
}
