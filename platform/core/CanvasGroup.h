#pragma once

#include "platform/core/Component.h"

// Fades and gates a whole UI subtree. Alpha multiplies into every graphic below;
// blocksRaycasts false lets the pointer through; interactable false disables buttons.
class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool blocksRaycasts = true;
    bool interactable = true;
};
