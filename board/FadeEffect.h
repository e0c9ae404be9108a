#pragma once

#include "board/FadeMotion.h"
#include "platform/core/Component.h"

// A short effect for the eye: after its delay it scales, drifts and fades over its
// life, then removes its object. It runs in Update on game time, with no sequence and
// no timed destroy, so the board is at rest as soon as play is.
class FadeEffect : public Component {
public:
    FadeMotion motion;

    void Start() override;
    void Update() override;

private:
    void Apply(float progress, bool shown);
    float age = 0;
};
