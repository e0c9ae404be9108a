#pragma once

#include "platform/core/Component.h"

// Removes an effect object `time` seconds of game time after its first frame.
class SelfDestroy : public Component {
public:
    float time = 1.0f;

    void Start() override;
};
