#pragma once

#include "platform/core/AnimationClip.h"
#include "platform/core/Component.h"

// The line effect of a fired clearer; it lives as long as its clip.
class LineClearAnim : public Component {
public:
    AnimationClip clearAnimation;

    void Start() override;
};
