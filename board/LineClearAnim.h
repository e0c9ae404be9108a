#pragma once

#include "platform/core/AnimationClip.h"
#include "platform/core/Component.h"

// The line effect of a fired clearer; it lives as long as its clip.
class LineClearAnim : public Component {
public:
    AnimationClipPtr clearAnimation;

    void Start() override;
};
