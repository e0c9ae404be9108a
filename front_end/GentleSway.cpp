#include "front_end/GentleSway.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

#include <cmath>
#include <limits>

void GentleSway::Update() {
    constexpr float kTwoPi = 6.2831853f;
    if (resting) return;
    age += Time::DeltaTime();
    // The last breath ends where the wave crosses its rest line, so stopping shows no jump.
    const float end = (static_cast<float>(breaths) - phase) * period;
    if (period <= 0 || age >= end) {
        Pose(0);
        resting = true;
        Engine::Get().MarkSceneChanged();  // the rest pose may fall between two due poses
        PauseUpdates();
        return;
    }
    Pose(std::sin(kTwoPi * (age / period + phase)));
    if (poseInterval <= 0) return;
    const double now = Engine::Get().GameTime();
    while (nextPoseDue <= now) nextPoseDue += poseInterval;
}

double GentleSway::UpdateDue() const {
    if (resting) return std::numeric_limits<double>::infinity();
    return poseInterval > 0 ? nextPoseDue : 0;
}

void GentleSway::Pose(float wave) {
    Transform& t = GetTransform();
    // The layout may set the scale (a smaller title on a wide screen): sway around it.
    if (!(t.localScale == written)) restScale = t.localScale;
    const float s = 1 + swell * wave;
    written = Vector3(restScale.x * s, restScale.y * s, restScale.z);
    t.localScale = written;
    if (bob != 0) t.localPosition = Vector3(t.localPosition.x, bob * wave, t.localPosition.z);
}
