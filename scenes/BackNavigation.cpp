/*
 * Turns a back key press into the first step that applies; a step with an empty action still uses
 * up the press.
 */
#include "scenes/BackNavigation.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

#include <limits>

void BackNavigation::Update() {
    if (Engine::Get().Keys().WasPressed(Key::Back)) GoBack();
}

// Infinity means no update is due at all.
double BackNavigation::UpdateDue() const {
    const KeyInput& keys = Engine::Get().Keys();
    return keys.WasPressed(Key::Back) || keys.Pending(Key::Back) ? 0 : std::numeric_limits<double>::infinity();
}

void BackNavigation::GoBack() {
    for (const Step& step : steps) {
        const GameObject* screen = step.shown.Get();
        if (!step.always && !(screen && screen->ActiveInHierarchy())) continue;
        if (step.back) step.back();
        return;
    }
}
