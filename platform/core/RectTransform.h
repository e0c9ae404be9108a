#pragma once

#include "platform/core/Component.h"
#include "platform/core/Rect.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"

class Canvas;
class GameObject;

// How an element's local space maps onto its canvas: canvas = local * scale + offset.
// `local` is the element's own rect in that space, before scaling.
struct UiFrame {
    Rect local;
    Vector2 scale{1, 1};
    Vector2 offset;

    Vector2 ToCanvas(Vector2 p) const { return {p.x * scale.x + offset.x, p.y * scale.y + offset.y}; }
    Rect ToCanvas(const Rect& r) const;
};

// Where a UI element sits inside its parent's rect, in canvas units:
//   the anchors are fractions of the parent's rect (0,0 bottom-left .. 1,1 top-right);
//   the element's size is (anchorMax - anchorMin) * parent size + sizeDelta;
//   anchoredPosition is its pivot's offset from the anchor point (the anchors' box
//   interpolated by the pivot).
// The object's Transform adds to that: localPosition (x, y) is a further offset (so
// clips that animate positions move UI too) and localScale scales the element and its
// children about its pivot. Rotation is not applied to UI.
class RectTransform : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 sizeDelta{100, 100};
    Vector2 anchoredPosition;

    // The rect relative to the pivot, unscaled: (-pivot * size, size).
    Rect GetRect() const;
    float Width() const { return GetRect().width; }
    float Height() const { return GetRect().height; }
    // On the canvas and on the screen, with every scale of the chain applied.
    Rect CanvasRect() const;
    Rect ScreenRect() const;
    // The pivot's place on the screen, in pixels (z = 0).
    Vector3 ScreenPosition() const;
    // The root canvas above this element; nullptr when there is none.
    Canvas* RootCanvas() const;

    // The frame of any object in a UI tree; an object without a RectTransform fills its
    // parent, a root Canvas fills the screen, and a tree without a Canvas is laid out
    // as if on a default canvas.
    static UiFrame FrameOf(const GameObject& object);
    // The frame of an object placed in the given parent frame.
    static UiFrame FrameIn(const GameObject& object, const UiFrame& parent);
    // The same with the object's RectTransform (or nullptr) already found.
    static UiFrame FrameIn(const GameObject& object, const RectTransform* rect, const UiFrame& parent);
    // The frame the element's parent gives it (what anchoredPosition is measured in).
    UiFrame ParentFrame() const;

    // Conveniences for building layouts in code.
    void SetAnchors(Vector2 min, Vector2 max);
    // Fills the parent, inset by the given margins.
    void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);
    // Sets the size keeping the anchors (adjusts sizeDelta).
    void SetSize(Vector2 size);
};
