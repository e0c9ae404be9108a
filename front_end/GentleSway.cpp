#include "front_end/GentleSway.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

#include <cmath>

void GentleSway::Update() {
    constexpr float kTwoPi = 6.2831853f;
    age += Time::DeltaTime();
    const float wave = period > 0 ? std::sin(kTwoPi * (age / period + phase)) : 0;
    Transform& t = GetTransform();
    // The layout may set the scale (a smaller title on a wide screen): sway around it.
    if (!(t.localScale == written)) restScale = t.localScale;
    const float s = 1 + swell * wave;
    written = Vector3(restScale.x * s, restScale.y * s, restScale.z);
    t.localScale = written;
    if (bob != 0) t.localPosition = Vector3(t.localPosition.x, bob * wave, t.localPosition.z);
}
