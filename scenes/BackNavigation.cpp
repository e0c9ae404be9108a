#include "scenes/BackNavigation.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

void BackNavigation::Update() {
    if (Engine::Get().Keys().WasPressed(Key::Back)) GoBack();
}

void BackNavigation::GoBack() {
    for (const Step& step : steps) {
        const GameObject* screen = step.shown.Get();
        if (!step.always && !(screen && screen->ActiveInHierarchy())) continue;
        if (step.back) step.back();
        return;
    }
}
