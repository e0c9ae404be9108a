/*
 * Hands out score popups from a stack in creation order. Show lowers top past popups that have
 * ended or gone, then restarts the one at top or makes a new one.
 */
#include "board/ToastPool.h"

#include "board/Toast.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

GameObject* ToastPool::Show(const Prefab& prefab, Vector3 at) {
    while (top > 0 && !(popups[top - 1] && popups[top - 1]->Showing())) --top;
    if (top < popups.size()) {
        Toast* toast = popups[top].Get();
        if (toast && toast->Object().name == prefab.name) {
            ++top;
            toast->ShowAgain(at);
            return &toast->Object();
        }
        // Gone, or of another template: new popups are made above the rest.
        popups.resize(top);
    }
    GameObject* popup = Engine::Get().Instantiate(prefab, at, 0);
    // A popup without a Toast is still returned, but not kept.
    if (Toast* toast = popup->GetComponent<Toast>()) {
        toast->KeepWhenDone();
        popups.emplace_back(toast);
        ++top;
    }
    return popup;
}
