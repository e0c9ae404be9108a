#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector2.h"

#include <functional>

class Canvas;
class GameObject;

// Keeps one screen fitted to the window. The canvas gets a portrait reference
// (1080 x 1920) on a tall screen and a landscape one (1920 x 1080) on a wide one, in the
// Expand mode, so the reference rect always lies on the screen; the screen's layout
// function then places its parts from the canvas size. It reruns whenever the canvas
// size or the screen's state (say, which panels are shown) changes, so a resize or a
// rotation refits in the same frame it is seen.
class ScreenFit : public Component {
public:
    struct Shape {
        Vector2 size;  // canvas units
        bool landscape = false;
    };

    Ref<Canvas> canvas;
    std::function<void(const Shape&)> layout;
    // Optional: a value the layout also depends on; a change refits.
    std::function<int()> state;

    void Start() override;
    void Update() override;
    // Only a new canvas shape or state wakes it.
    double UpdateDue() const override;
    // Fits again now, whatever changed.
    void Refit();

    static bool Landscape(int screenWidth, int screenHeight) { return screenWidth > screenHeight; }

    // Scales a dialog's root so its box (`boxSize` counts the ribbon above it) fits the
    // canvas, and grows the root's shade back over the whole screen.
    static void FitDialog(GameObject& root, Vector2 boxSize, Vector2 canvasSize);

private:
    void FitIfChanged();

    Vector2 fittedSize{-1, -1};
    int fittedScreenWidth = -1;
    int fittedScreenHeight = -1;
    int fittedState = 0;
};
