/*
 * Measures the active children, can resize the element to fit them, then writes each child's
 * anchors, size and position while a cursor runs along the chosen axis. The element is measured
 * again after fitting, because the inner space comes from its final size. Awake and OnDestroy
 * enter the component in its registry and take it out.
 */
#include "platform/core/LayoutGroup.h"

#include "platform/core/ComponentRegistry.h"

#include "platform/core/GameObject.h"
#include "platform/core/RectTransform.h"

#include <vector>

namespace {

// 0 for left/upper, 0.5 for centre/middle, 1 for right/lower.
float ColumnFraction(TextAnchor a) { return static_cast<float>(static_cast<int>(a) % 3) * 0.5f; }
// Anchor values count in rows of three: value 5 is column 2 and row 1, so the fractions are 1 and
// 0.5.
float RowFraction(TextAnchor a) { return static_cast<float>(static_cast<int>(a) / 3) * 0.5f; }

}  // namespace

void LayoutGroup::Layout(bool vertical) {
    RectTransform* self = Object().GetComponent<RectTransform>();
    if (!self) return;
    std::vector<RectTransform*> items;
    for (Transform* child : GetTransform().Children()) {
        GameObject* o = child->GetGameObject();
        // An inactive child takes no space and no gap, so the others close up.
        if (!o->ActiveSelf()) continue;
        if (RectTransform* rt = o->GetComponent<RectTransform>()) items.push_back(rt);
    }
    // Sizes first, before the anchors change under them.
    std::vector<Vector2> sizes;
    float total = 0;
    for (RectTransform* rt : items) {
        const Rect r = rt->GetRect();
        sizes.push_back({r.width, r.height});
        total += vertical ? r.height : r.width;
    }
    // Three children have two gaps. Without the check, an empty list would wrap size() - 1 round
    // to a huge number.
    if (!items.empty()) total += spacing * static_cast<float>(items.size() - 1);

    if (fitContent) {
        const Rect own = self->GetRect();
        if (vertical)
            self->SetSize({own.width, total + padding.top + padding.bottom});
        else
            self->SetSize({total + padding.left + padding.right, own.height});
    }

    const Rect own = self->GetRect();
    const float innerW = own.width - padding.left - padding.right;
    const float innerH = own.height - padding.top - padding.bottom;
    const float along = vertical ? innerH : innerW;
    // The alignment's share of the free space goes before the first child: 100 inside and a total
    // of 60 lead by 20 when centred. A total larger than the inside makes the lead negative.
    const float lead = (along - total) * (vertical ? RowFraction(childAlignment) : ColumnFraction(childAlignment));
    float cursor = (vertical ? padding.top : padding.left) + lead;
    for (std::size_t i = 0; i < items.size(); ++i) {
        RectTransform* rt = items[i];
        const Vector2 size = sizes[i];
        // Distances of the child's top-left corner from the parent's top-left corner.
        float left;
        float top;
        if (vertical) {
            left = padding.left + (innerW - size.x) * ColumnFraction(childAlignment);
            top = cursor;
            cursor += size.y + spacing;
        } else {
            left = cursor;
            top = padding.top + (innerH - size.y) * RowFraction(childAlignment);
            cursor += size.x + spacing;
        }
        rt->anchorMin = {0, 1};
        rt->anchorMax = {0, 1};
        rt->sizeDelta = size;
        // The position is that of the pivot, and y grows upwards from the parent's top edge: top
        // 10, height 40 and pivot 0.5 give -30.
        rt->anchoredPosition = {left + rt->pivot.x * size.x, -(top + (1 - rt->pivot.y) * size.y)};
    }
}

void LayoutGroup::Awake() { ComponentRegistry<LayoutGroup>::Add(this); }

void LayoutGroup::OnDestroy() { ComponentRegistry<LayoutGroup>::Remove(this); }
