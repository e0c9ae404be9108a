#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <functional>
#include <vector>

class GameObject;

// Answers the back key (Escape, a phone's back action) with one step back: the first
// step whose screen is shown runs, so a dialog closes before the screen below it goes.
class BackNavigation : public Component {
public:
    struct Step {
        Ref<GameObject> shown;  // the step applies while this is shown...
        bool always = false;    // ...or always: the screen's own way back
        std::function<void()> back;
    };
    std::vector<Step> steps;

    void Update() override;
    // Only a back key wakes it: pressed this frame or waiting for the next.
    double UpdateDue() const override;
    void GoBack();
};
