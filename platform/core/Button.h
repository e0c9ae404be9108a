#pragma once

#include "platform/core/Color.h"
#include "platform/core/Component.h"

#include <functional>
#include <string>
#include <vector>

// A pressable UI element. It is clicked when the pointer is pressed on it and released
// over it again (a press that turns into a scroll drag does not click). The click
// actions run in order. A button needs a RectTransform; it takes the pointer over its
// rect even without an Image.
class Button : public Component {
public:
    std::vector<std::function<void()>> onClick;
    bool interactable = true;
    // The handler the layout bound, as "Class.Method" (or "Class.Method:argument");
    // tools and tests find buttons by it.
    std::string binding;

    // Runs the click actions when the button is interactable, enabled and active.
    // Returns whether it ran them.
    bool Click();
    // Interactable here and not under a non-interactable CanvasGroup.
    bool IsInteractable() const;
    // Held under the pointer: its picture darkens until the press ends.
    void SetPressed(bool pressed);
    bool IsPressed() const { return pressed; }

private:
    bool pressed = false;
    Color restColor;
};
