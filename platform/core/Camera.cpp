/*
 * Maps points between screen pixels, viewport fractions and world units for an orthographic
 * camera. The screen size is shared by every camera, and both viewport conversions go through the
 * pixel ones. Z passes through unchanged.
 */
#include "platform/core/Camera.h"

#include "platform/core/GameObject.h"

namespace {
Camera* mainCamera = nullptr;
int screenWidth = 1080;
int screenHeight = 1920;
}  // namespace

void Camera::Awake() { mainCamera = this; }

void Camera::OnDestroy() {
    // A newer camera may have woken before this one goes; it then stays the main one.
    if (mainCamera == this) mainCamera = nullptr;
}

Camera* Camera::Main() { return mainCamera; }

void Camera::SetScreenSize(int width, int height) {
    // At least 1 each, since the conversions and Aspect divide by them.
    screenWidth = width > 0 ? width : 1;
    screenHeight = height > 0 ? height : 1;
}

int Camera::ScreenWidth() { return screenWidth; }
int Camera::ScreenHeight() { return screenHeight; }

float Camera::Aspect() const { return static_cast<float>(screenWidth) / static_cast<float>(screenHeight); }

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    const Vector3 centre = GetTransform().Position();
    // Height alone sets the scale of both axes: at size 5 and 1920 pixels, the top edge lies 960 *
    // 10 / 1920 = 5 units above the centre.
    const float unitsPerPixel = 2 * orthographicSize / static_cast<float>(screenHeight);
    return {centre.x + (screen.x - screenWidth * 0.5f) * unitsPerPixel,
            centre.y + (screen.y - screenHeight * 0.5f) * unitsPerPixel, screen.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    const Vector3 centre = GetTransform().Position();
    const float pixelsPerUnit = static_cast<float>(screenHeight) / (2 * orthographicSize);
    return {screenWidth * 0.5f + (world.x - centre.x) * pixelsPerUnit,
            screenHeight * 0.5f + (world.y - centre.y) * pixelsPerUnit, world.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    return ScreenToWorldPoint({viewport.x * screenWidth, viewport.y * screenHeight, viewport.z});
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Vector3 s = WorldToScreenPoint(world);
    return {s.x / screenWidth, s.y / screenHeight, s.z};
}
