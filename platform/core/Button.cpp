/*
 * Decides whether a press counts, tints the button's picture while it is held and runs its click
 * actions.
 */
#include "platform/core/Button.h"

#include "platform/core/Image.h"

#include "platform/core/CanvasGroup.h"
#include "platform/core/GameObject.h"

bool Button::IsInteractable() const {
    if (!interactable || !IsActiveAndEnabled()) return false;
    // The walk starts at the button's own object, so a CanvasGroup beside it counts too.
    for (const Transform* t = &GetTransform(); t; t = t->Parent())
        if (const CanvasGroup* g = t->GetGameObject()->GetComponent<CanvasGroup>(); g && g->Enabled() && !g->interactable)
            return false;
    return true;
}

void Button::SetPressed(bool value) {
    // A repeated press must stop here: it would save the darkened colour as restColor, and the
    // release would then leave the picture dark.
    if (value == pressed) return;
    pressed = value;
    Image* image = Object().GetComponent<Image>();
    if (!image) return;
    if (pressed) {
        restColor = image->color;
        constexpr float kDarken = 0.78f;
        image->color = Color{restColor.r * kDarken, restColor.g * kDarken, restColor.b * kDarken, restColor.a};
    } else {
        image->color = restColor;
    }
}

bool Button::Click() {
    if (!IsInteractable()) return false;
    // A click action may add or clear actions, or destroy the button.
    const std::vector<std::function<void()>> actions = onClick;
    for (const auto& action : actions)
        if (action) action();
    return true;
}
