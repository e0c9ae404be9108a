#pragma once

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Vector3.h"

// An orthographic camera looking down -z. Screen coordinates are pixels with the
// origin at the bottom left, as touch input and UI markers use them.
class Camera : public Component {
public:
    float orthographicSize = 5;  // half the visible height in world units
    Color backgroundColor = Color::Black();

    void Awake() override;
    void OnDestroy() override;

    // The camera of the current scene (the last awake one), nullptr when none.
    static Camera* Main();

    // Screen size in pixels, set by the backend (headless: settable by tests).
    static void SetScreenSize(int width, int height);
    static int ScreenWidth();
    static int ScreenHeight();

    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    // Viewport points run from (0, 0) at the bottom left to (1, 1) at the top right.
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    float Aspect() const;
    // Half the visible width in world units.
    float HalfWidth() const { return orthographicSize * Aspect(); }
};
