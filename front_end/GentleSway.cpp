#include "front_end/GentleSway.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

#include <cmath>

void GentleSway::Update() {
    constexpr float kTwoPi = 6.2831853f;
    age += Time::DeltaTime();
    const float wave = period > 0 ? std::sin(kTwoPi * (age / period + phase)) : 0;
    Transform& t = GetTransform();
    const float s = 1 + swell * wave;
    t.localScale = Vector3(s, s, 1);
    t.localPosition = Vector3(t.localPosition.x, bob * wave, t.localPosition.z);
}
