/*
 * Computes where UI elements lie by walking the object tree. FrameOf climbs to a root canvas or a
 * parentless object, then FrameIn places each object in its parent's frame as the recursion
 * returns. CanvasRect maps the resulting frame to canvas units, and ScreenRect carries that on to
 * pixels. Nothing is cached here, so a query repeats the walk and sees the current anchors,
 * positions and scales.
 */
#include "platform/core/RectTransform.h"

#include "platform/core/Camera.h"
#include "platform/core/Canvas.h"
#include "platform/core/GameObject.h"

#include <cmath>

namespace {

// The rect a default canvas would have: used for UI built outside any Canvas.
Rect DefaultCanvasRect() {
    const Vector2 reference{1080, 1920};
    const float w = static_cast<float>(Camera::ScreenWidth());
    const float h = static_cast<float>(Camera::ScreenHeight());
    // The geometric mean of the width and height ratios. A 2160 x 1920 screen has ratios 2 and 1,
    // so the scale is about 1.414 and the rect about 1527 x 1358.
    const float scale = std::sqrt((w / reference.x) * (h / reference.y));
    return {0, 0, w / scale, h / scale};
}

// The element's pivot and size inside its parent's local rect.
void Place(const RectTransform* rt, const Rect& parent, Vector2 extraOffset, Vector2& pivotPos, Rect& local, Vector2& pivot) {
    // Without a RectTransform the object takes its parent's rect, shifted by the offset, and
    // scales about the centre.
    if (!rt) {
        local = parent;
        pivot = {0.5f, 0.5f};
        pivotPos = parent.Center() + extraOffset;
        local.x += extraOffset.x;
        local.y += extraOffset.y;
        return;
    }
    const Vector2 aMin{parent.x + rt->anchorMin.x * parent.width, parent.y + rt->anchorMin.y * parent.height};
    const Vector2 aMax{parent.x + rt->anchorMax.x * parent.width, parent.y + rt->anchorMax.y * parent.height};
    const Vector2 size = aMax - aMin + rt->sizeDelta;
    // With a parent 1000 wide at x 0, anchors 0 and 1, sizeDelta -100 and pivot 0.5, the size is
    // 900, the anchor point 500 and the left edge 500 - 450 = 50.
    const Vector2 anchorRef{aMin.x + (aMax.x - aMin.x) * rt->pivot.x, aMin.y + (aMax.y - aMin.y) * rt->pivot.y};
    pivot = rt->pivot;
    pivotPos = anchorRef + rt->anchoredPosition + extraOffset;
    local = {pivotPos.x - rt->pivot.x * size.x, pivotPos.y - rt->pivot.y * size.y, size.x, size.y};
}

}  // namespace

Rect UiFrame::ToCanvas(const Rect& r) const {
    const Vector2 a = ToCanvas(Vector2{r.x, r.y});
    const Vector2 b = ToCanvas(Vector2{r.xMax(), r.yMax()});
    // A negative scale swaps the corners, so the minimum and the absolute difference keep the size
    // from going negative.
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)};
}

UiFrame RectTransform::FrameOf(const GameObject& object) {
    // Only a root canvas ends the climb; a nested one is placed in its parent like any other
    // object.
    if (const Canvas* canvas = object.GetComponent<Canvas>(); canvas && canvas->IsRoot()) {
        const Vector2 size = canvas->Size();
        return {{0, 0, size.x, size.y}, {1, 1}, {0, 0}};
    }
    const Transform* parentTransform = object.GetTransform().Parent();
    if (!parentTransform) {
        // A tree without a canvas: its root stands for a default canvas.
        return {DefaultCanvasRect(), {1, 1}, {0, 0}};
    }
    return FrameIn(object, FrameOf(*parentTransform->GetGameObject()));
}

UiFrame RectTransform::FrameIn(const GameObject& object, const UiFrame& parent) {
    return FrameIn(object, object.GetComponent<RectTransform>(), parent);
}

UiFrame RectTransform::FrameIn(const GameObject& object, const RectTransform* rect, const UiFrame& parent) {
    const Transform& t = object.GetTransform();
    Vector2 pivotPos;
    Vector2 pivot;
    Rect local;
    Place(rect, parent.local, t.localPosition.XY(), pivotPos, local, pivot);
    const Vector2 s = t.localScale.XY();
    UiFrame frame;
    frame.local = local;
    // The offset keeps the pivot fixed under the element's own scale. With an identity parent, a
    // pivot at 100 and scale 2 give offset -100, and 100 * 2 - 100 is 100 again.
    frame.scale = {parent.scale.x * s.x, parent.scale.y * s.y};
    // Scaling about the pivot, then the parent's mapping.
    frame.offset = {parent.scale.x * (pivotPos.x - s.x * pivotPos.x) + parent.offset.x,
                    parent.scale.y * (pivotPos.y - s.y * pivotPos.y) + parent.offset.y};
    return frame;
}

UiFrame RectTransform::ParentFrame() const {
    const Transform* parent = GetTransform().Parent();
    if (!parent) return {DefaultCanvasRect(), {1, 1}, {0, 0}};
    return FrameOf(*parent->GetGameObject());
}

Rect RectTransform::GetRect() const {
    const UiFrame frame = FrameOf(Object());
    return {-pivot.x * frame.local.width, -pivot.y * frame.local.height, frame.local.width, frame.local.height};
}

Rect RectTransform::CanvasRect() const {
    const UiFrame frame = FrameOf(Object());
    return frame.ToCanvas(frame.local);
}

Canvas* RectTransform::RootCanvas() const {
    Canvas* found = nullptr;
    // The walk goes on past the first match, so the topmost canvas wins over nested ones.
    for (const Transform* t = &GetTransform(); t; t = t->Parent())
        if (Canvas* c = t->GetGameObject()->GetComponent<Canvas>()) found = c;
    return found;
}

Rect RectTransform::ScreenRect() const {
    const Rect r = CanvasRect();
    if (const Canvas* canvas = RootCanvas()) return canvas->CanvasToScreen(r);
    // The default rect divides both screen sides by one scale, so the height ratio serves for x as
    // well.
    const float s = static_cast<float>(Camera::ScreenHeight()) / DefaultCanvasRect().height;
    return {r.x * s, r.y * s, r.width * s, r.height * s};
}

Vector3 RectTransform::ScreenPosition() const {
    const Rect r = ScreenRect();
    return {r.x + pivot.x * r.width, r.y + pivot.y * r.height, 0};
}

void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    anchorMin = min;
    anchorMax = max;
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    // With margins left 10 and right 30 in a parent 200 wide, sizeDelta.x is -40 and the offset
    // -10. The width is then 160, the pivot at 90 and the edges at 10 and 170.
    sizeDelta = {-(left + right), -(bottom + top)};
    anchoredPosition = {(left - right) * 0.5f, (bottom - top) * 0.5f};
}

void RectTransform::SetSize(Vector2 size) {
    const Rect parent = ParentFrame().local;
    // Solves Place's size formula for sizeDelta: a size of 300 in a parent of 400 with anchors 0
    // and 1 gives -100. With anchors apart, the element still resizes when the parent does.
    sizeDelta = {size.x - (anchorMax.x - anchorMin.x) * parent.width, size.y - (anchorMax.y - anchorMin.y) * parent.height};
}
