/*
 * Turns drags, wheel steps and glide into one normalised position, which ApplyContentPosition
 * translates into the content's anchoredPosition. Input and Update change only the position and
 * speed, so the content moves when that method next runs. While dragging, Update measures the
 * speed; after release it spends that speed as the glide.
 */
#include "platform/core/ScrollRect.h"

#include "platform/core/ComponentRegistry.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

#include <algorithm>
#include <cmath>
#include <limits>

RectTransform* ScrollRect::ViewRect() const {
    if (RectTransform* v = viewport.Get()) return v;
    return Object().GetComponent<RectTransform>();
}

void ScrollRect::SetVerticalNormalizedPosition(float value) {
    // NaN would pass through clamp unchanged, so it is caught first and becomes 0.
    normalized = std::isnan(value) ? 0 : std::clamp(value, 0.0f, 1.0f);
    velocity = 0;
}

float ScrollRect::ScrollableHeight() const {
    const RectTransform* view = ViewRect();
    const RectTransform* c = content.Get();
    if (!view || !c) return 0;
    return std::max(0.0f, c->CanvasRect().height - view->CanvasRect().height);
}

void ScrollRect::ApplyContentPosition() {
    RectTransform* view = ViewRect();
    RectTransform* c = content.Get();
    if (!view || !c || view == c) return;
    const Rect viewRect = view->CanvasRect();
    const Rect contentRect = c->CanvasRect();
    const float scrollable = std::max(0.0f, contentRect.height - viewRect.height);
    // With the view's top at 500 and 300 to scroll, position 1 puts the content's top at 500 and
    // position 0 puts it at 800.
    const float targetTop = viewRect.yMax() + (1 - normalized) * scrollable;
    const float parentScale = c->ParentFrame().scale.y;
    if (parentScale == 0) return;
    // The gap is in canvas units but anchoredPosition is in the parent's, so a gap of 20 at scale
    // 2 moves it by 10. Once the content is in place the gap is 0, so repeated calls do not drift.
    c->anchoredPosition.y += (targetTop - contentRect.yMax()) / parentScale;
}

void ScrollRect::MoveBy(float canvasDeltaY) {
    const float scrollable = ScrollableHeight();
    if (scrollable <= 0) return;
    // Content moving up shows what lies further down.
    normalized = std::clamp(normalized - canvasDeltaY / scrollable, 0.0f, 1.0f);
}

void ScrollRect::BeginDrag() {
    dragging = true;
    velocity = 0;
    dragSpeed = 0;
}

void ScrollRect::Drag(float canvasDeltaY) {
    if (!dragging) return;
    MoveBy(canvasDeltaY);
    // Summed, since several drags may arrive before the speed is next measured.
    dragSpeed += canvasDeltaY;
}

void ScrollRect::EndDrag() {
    if (!dragging) return;
    TrackDragSpeed();  // the release frame's movement counts for the glide
    dragging = false;
}

// From rest, 10 units in 0.02 s is a speed of 500 and gives velocity 250; a second such frame
// gives 375.
void ScrollRect::TrackDragSpeed() {
    const float dt = Engine::Get().UnscaledDeltaTime();
    if (dt <= 0) return;
    // Smoothed over a few frames so one jerky frame does not fling the list.
    velocity = velocity * 0.5f + (dragSpeed / dt) * 0.5f;
    dragSpeed = 0;
}

void ScrollRect::ScrollWheel(float steps) {
    // A wheel step cancels any glide. Positive steps move towards the top.
    velocity = 0;
    MoveBy(-steps * scrollSensitivity);
}

void ScrollRect::Update() {
    const float dt = Engine::Get().UnscaledDeltaTime();
    if (dt <= 0) return;
    if (dragging) {
        TrackDragSpeed();
        return;
    }
    if (!inertia || std::abs(velocity) < 1) {
        velocity = 0;
        return;
    }
    const float before = normalized;
    MoveBy(velocity * dt);
    // The power of dt makes the slowdown independent of frame rate: two half-second steps leave
    // the same fraction as one full second.
    velocity *= std::pow(decelerationRate, dt);
    if (normalized == before) velocity = 0;  // ran into an end
}

double ScrollRect::UpdateDue() const {
    // Must match the conditions in Update, or a glide could be left waiting.
    const bool moving = dragging || (inertia && std::abs(velocity) >= 1);
    return moving ? 0 : std::numeric_limits<double>::infinity();
}

void ScrollRect::Awake() { ComponentRegistry<ScrollRect>::Add(this); }

void ScrollRect::OnDestroy() { ComponentRegistry<ScrollRect>::Remove(this); }
