#pragma once

#include "platform/core/Component.h"
#include "platform/core/Rect.h"
#include "platform/core/Vector2.h"

#include <functional>
#include <vector>

class GameObject;
class RectTransform;

// One UI element as the canvas walk sees it: its rect after anchors, pivots and the
// scales of its chain, in canvas units (origin at the canvas' bottom-left).
struct UiNode {
    GameObject* object = nullptr;
    RectTransform* rectTransform = nullptr;  // nullptr: the element fills its parent
    class Canvas* canvas = nullptr;
    Rect rect;                     // canvas units
    Rect clip;                     // what RectMask2D ancestors leave visible, canvas units
    Vector2 scale{1, 1};           // the product of the local scales down to this element
    float alpha = 1;               // product of the CanvasGroup alphas above and on it
    bool blocksRaycasts = true;    // false under a CanvasGroup that lets the pointer through
    bool interactable = true;      // false under a non-interactable CanvasGroup
};

// The root of a screen-space UI tree, drawn over the world. Its layout is authored at
// the reference resolution (1080 x 1920 canvas units, portrait) and scaled to the screen
// by a factor between "match the width" and "match the height":
//   scale = (w / refW)^(1 - m) * (h / refH)^m   with m = matchWidthOrHeight (default 0.5)
// or, in the Expand mode, the largest scale at which the whole reference fits the screen
// (so an element laid out inside the reference rect is on every screen's shape); the
// canvas is Screen / scale canvas units big. Higher sortingOrder draws on top;
// equal orders draw in creation order. Inside a canvas, children draw after (over) their
// parent and later siblings over earlier ones. A Canvas below another Canvas is just part
// of the outer tree.
class Canvas : public Component {
public:
    void Awake() override;
    void OnDestroy() override;

    enum class ScreenMatch { WidthOrHeight, Expand };

    int sortingOrder = 0;
    Vector2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0.5f;
    ScreenMatch screenMatch = ScreenMatch::WidthOrHeight;

    // Screen pixels per canvas unit.
    float ScaleFactor() const;
    // The canvas size in canvas units.
    Vector2 Size() const;
    Vector2 ScreenToCanvas(Vector2 screen) const;
    Vector2 CanvasToScreen(Vector2 canvas) const;
    Rect CanvasToScreen(const Rect& canvas) const;
    // True when no Canvas sits above this one.
    bool IsRoot() const;

    // Runs every layout group (children before parents) and places every scroll view's
    // content. The pointer phase and the draw phase call it; call it yourself to read
    // rects that a layout drives in the middle of a frame.
    static void ForceUpdateCanvases();
    // Live, active root canvases, bottom first.
    static std::vector<Canvas*> RootCanvasesInDrawOrder();
    // Every active UI element of every root canvas, in draw order (bottom first).
    static void Walk(const std::function<void(const UiNode&)>& visit);
    // The elements of that walk that take the pointer (TakesPointer, not under a group
    // that lets it through), in the same order.
    static void WalkPointerTargets(const std::function<void(const UiNode&)>& visit);
    // The top-most element under the screen point that takes the pointer: an enabled
    // Graphic with raycastTarget, or an enabled Button, inside its clip and not under a
    // CanvasGroup that lets the pointer through. nullptr when the point hits no UI.
    static GameObject* Raycast(Vector2 screen);
    // The same for many points with one walk of the UI.
    static std::vector<GameObject*> Raycast(const std::vector<Vector2>& screens);
    // Whether an element takes the pointer (an enabled raycast target or a button).
    static bool TakesPointer(const GameObject& object);

private:
    // ScaleFactor is asked for every UI element drawn; it changes only with its inputs.
    mutable Vector2 scaledFor{-1, -1};
    mutable Vector2 scaledReference;
    mutable float scaledMatch = -1;
    mutable ScreenMatch scaledMode = ScreenMatch::WidthOrHeight;
    mutable float scale = 1;
};
