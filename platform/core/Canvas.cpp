#include "platform/core/Canvas.h"

#include "platform/core/ComponentRegistry.h"

#include "platform/core/Button.h"
#include "platform/core/Camera.h"
#include "platform/core/CanvasGroup.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Graphic.h"
#include "platform/core/LayoutGroup.h"
#include "platform/core/RectMask2D.h"
#include "platform/core/RectTransform.h"
#include "platform/core/ScrollRect.h"

#include <algorithm>
#include <cmath>

namespace {

// `visit` answers whether the walk goes on below the element it was shown. A pointer
// walk is also told whether the element takes the pointer (Canvas::TakesPointer),
// found in the same look at its components.
template <bool kPointer, class Visit>
void WalkNode(GameObject& object, const UiFrame& parentFrame, const UiNode& parentNode, bool isRoot, Visit& visit) {
    if (!object.ActiveSelf()) return;
    // Every UI element is visited on every walk: its components are looked at once.
    RectTransform* rectTransform = nullptr;
    const CanvasGroup* group = nullptr;
    const RectMask2D* mask = nullptr;
    bool graphicTakes = false;
    const Button* button = nullptr;
    // Each is a component class of its own (a class of two would hold two Components):
    // one found is none of the others.
    for (const auto& c : object.Components()) {
        if (c->IsDestroyed()) continue;
        if (!rectTransform && (rectTransform = ComponentCast<RectTransform>(c.get()))) continue;
        if (!group && (group = ComponentCast<CanvasGroup>(c.get()))) continue;
        if (!mask && (mask = ComponentCast<RectMask2D>(c.get()))) continue;
        if constexpr (kPointer) {
            if (graphicTakes) continue;
            if (const Graphic* g = ComponentCast<Graphic>(c.get()))
                graphicTakes = g->Enabled() && g->raycastTarget;
            else if (!button)
                button = ComponentCast<Button>(c.get());
        }
    }
    const bool takesPointer = graphicTakes || (button && button->Enabled());
    const std::vector<Transform*>& children = object.GetTransform().Children();
    // A pointer walk shows only the elements that take the pointer; one that does not
    // and has nothing below it is not placed at all.
    if constexpr (kPointer)
        if (!takesPointer && children.empty()) return;
    const UiFrame frame = isRoot ? parentFrame : RectTransform::FrameIn(object, rectTransform, parentFrame);
    UiNode node = parentNode;
    node.object = &object;
    node.rectTransform = rectTransform;
    node.rect = frame.ToCanvas(frame.local);
    node.scale = {std::abs(frame.scale.x), std::abs(frame.scale.y)};
    if (group && group->Enabled()) {
        node.alpha *= group->alpha;
        node.blocksRaycasts = node.blocksRaycasts && group->blocksRaycasts;
        node.interactable = node.interactable && group->interactable;
    }
    if constexpr (kPointer) {
        if (!visit(node, takesPointer)) return;
    } else {
        if (!visit(node)) return;
    }
    // The children start from this element; only a mask changes what they inherit.
    if (mask && mask->Enabled()) node.clip = Rect::Intersect(node.clip, node.rect);
    // By index, the size read each time: a visit that changed the list cannot run past it.
    for (std::size_t i = 0; i < children.size(); ++i)
        WalkNode<kPointer>(*children[i]->GetGameObject(), frame, node, false, visit);
}

template <bool kPointer, class Visit>
void WalkRoots(Visit& visit) {
    for (Canvas* canvas : Canvas::RootCanvasesInDrawOrder()) {
        const Vector2 size = canvas->Size();
        const UiFrame rootFrame{{0, 0, size.x, size.y}, {1, 1}, {0, 0}};
        UiNode base;
        base.canvas = canvas;
        base.clip = rootFrame.local;
        WalkNode<kPointer>(canvas->Object(), rootFrame, base, true, visit);
    }
}

}  // namespace

float Canvas::ScaleFactor() const {
    const float w = static_cast<float>(Camera::ScreenWidth());
    const float h = static_cast<float>(Camera::ScreenHeight());
    if (scaledFor.x == w && scaledFor.y == h && scaledReference.x == referenceResolution.x &&
        scaledReference.y == referenceResolution.y && scaledMatch == matchWidthOrHeight && scaledMode == screenMatch)
        return scale;
    const float rw = referenceResolution.x > 0 ? referenceResolution.x : 1;
    const float rh = referenceResolution.y > 0 ? referenceResolution.y : 1;
    const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    scale = screenMatch == ScreenMatch::Expand ? std::min(w / rw, h / rh) : std::pow(w / rw, 1 - m) * std::pow(h / rh, m);
    scaledFor = {w, h};
    scaledReference = referenceResolution;
    scaledMatch = matchWidthOrHeight;
    scaledMode = screenMatch;
    return scale;
}

Vector2 Canvas::Size() const {
    const float s = ScaleFactor();
    return {static_cast<float>(Camera::ScreenWidth()) / s, static_cast<float>(Camera::ScreenHeight()) / s};
}

Vector2 Canvas::ScreenToCanvas(Vector2 screen) const {
    const float s = ScaleFactor();
    return {screen.x / s, screen.y / s};
}

Vector2 Canvas::CanvasToScreen(Vector2 canvas) const {
    const float s = ScaleFactor();
    return {canvas.x * s, canvas.y * s};
}

Rect Canvas::CanvasToScreen(const Rect& canvas) const {
    const float s = ScaleFactor();
    return {canvas.x * s, canvas.y * s, canvas.width * s, canvas.height * s};
}

bool Canvas::IsRoot() const {
    for (const Transform* t = GetTransform().Parent(); t; t = t->Parent())
        if (t->GetGameObject()->GetComponent<Canvas>()) return false;
    return true;
}

std::vector<Canvas*> Canvas::RootCanvasesInDrawOrder() {
    std::vector<Canvas*> roots;
    for (Canvas* c : ComponentRegistry<Canvas>::All())
        if (c->IsActiveAndEnabled() && c->IsRoot()) roots.push_back(c);
    // Most screens have one: the sort would still ask for its scratch buffer.
    if (roots.size() > 1)
        std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return roots;
}

namespace {
int Depth(const Component& c) {
    int depth = 0;
    for (const Transform* t = c.GetTransform().Parent(); t; t = t->Parent()) ++depth;
    return depth;
}
}  // namespace

void Canvas::ForceUpdateCanvases() {
    // Children are laid out before their parents, since a fitted parent takes its
    // size from them; scroll contents are placed once every size is known.
    std::vector<std::pair<int, LayoutGroup*>> layouts;
    for (LayoutGroup* layout : ComponentRegistry<LayoutGroup>::All())
        if (layout->IsActiveAndEnabled()) layouts.push_back({Depth(*layout), layout});
    std::stable_sort(layouts.begin(), layouts.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (auto& [depth, layout] : layouts) layout->ApplyLayout();
    std::vector<std::pair<int, ScrollRect*>> scrolls;
    for (ScrollRect* scroll : ComponentRegistry<ScrollRect>::All())
        if (scroll->IsActiveAndEnabled()) scrolls.push_back({Depth(*scroll), scroll});
    std::stable_sort(scrolls.begin(), scrolls.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [depth, scroll] : scrolls) scroll->ApplyContentPosition();
}

void Canvas::Walk(const std::function<void(const UiNode&)>& visit) {
    auto everyElement = [&visit](const UiNode& node) {
        visit(node);
        return true;
    };
    WalkRoots<false>(everyElement);
}

void Canvas::WalkPointerTargets(const std::function<void(const UiNode&)>& visit) {
    // Below a group that lets the pointer through, nothing takes it.
    auto targets = [&visit](const UiNode& node, bool takesPointer) {
        if (!node.blocksRaycasts) return false;
        if (takesPointer) visit(node);
        return true;
    };
    WalkRoots<true>(targets);
}

bool Canvas::TakesPointer(const GameObject& object) {
    // One look at the components: an enabled raycast target, else the first button's state.
    const Button* button = nullptr;
    for (const auto& c : object.Components()) {
        if (c->IsDestroyed()) continue;
        if (const Graphic* g = ComponentCast<Graphic>(c.get())) {
            if (g->Enabled() && g->raycastTarget) return true;
        } else if (!button) {
            button = ComponentCast<Button>(c.get());
        }
    }
    return button && button->Enabled();
}

GameObject* Canvas::Raycast(Vector2 screen) {
    // Later elements are drawn over earlier ones: the last hit wins.
    GameObject* top = nullptr;
    WalkPointerTargets([&](const UiNode& node) {
        const Vector2 p = node.canvas->ScreenToCanvas(screen);
        if (node.rect.Contains(p) && node.clip.Contains(p)) top = node.object;
    });
    return top;
}

std::vector<GameObject*> Canvas::Raycast(const std::vector<Vector2>& screens) {
    // Later elements are drawn over earlier ones: the last hit of each point wins.
    std::vector<GameObject*> top(screens.size(), nullptr);
    WalkPointerTargets([&](const UiNode& node) {
        for (std::size_t i = 0; i < screens.size(); ++i) {
            const Vector2 p = node.canvas->ScreenToCanvas(screens[i]);
            if (node.rect.Contains(p) && node.clip.Contains(p)) top[i] = node.object;
        }
    });
    return top;
}

void Canvas::Awake() { ComponentRegistry<Canvas>::Add(this); }

void Canvas::OnDestroy() { ComponentRegistry<Canvas>::Remove(this); }
