#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/RectTransform.h"
#include "platform/core/Vector2.h"

// A vertical scroll view: moves `content` up and down behind `viewport` (this object's
// own rect when no viewport is set). The position is normalised: 1 shows the top of
// the content, 0 its bottom; it is kept within 0..1. Content no taller than the viewport
// sits at the top and does not scroll. Dragging moves the content with the pointer;
// the wheel scrolls by scrollSensitivity canvas units a step; after a drag the content
// glides on and slows down when inertia is on (in unscaled time, so a paused game still
// scrolls).
class ScrollRect : public Component {
public:
    void Awake() override;
    void OnDestroy() override;

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool inertia = true;
    float decelerationRate = 0.135f;  // fraction of the speed left after one second
    float scrollSensitivity = 40;

    float VerticalNormalizedPosition() const { return normalized; }
    void SetVerticalNormalizedPosition(float value);
    // How far the content can move, in canvas units (0 when it fits the viewport).
    float ScrollableHeight() const;
    // Puts the content where the position says; Canvas::ForceUpdateCanvases calls it.
    void ApplyContentPosition();
    RectTransform* ViewRect() const;

    // Driven by PointerInput; deltas are in canvas units.
    void BeginDrag();
    void Drag(float canvasDeltaY);
    void EndDrag();
    void ScrollWheel(float steps);
    bool Dragging() const { return dragging; }
    float Velocity() const { return velocity; }

    void Update() override;
    double UpdateDue() const override;

private:
    void MoveBy(float canvasDeltaY);
    void TrackDragSpeed();

    float normalized = 1;
    float velocity = 0;  // canvas units per second, positive moves the content up
    float dragSpeed = 0;
    bool dragging = false;
};
