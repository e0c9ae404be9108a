#pragma once

#include "platform/core/Component.h"
#include "platform/core/Text.h"

struct RectOffset {
    float left = 0;
    float right = 0;
    float top = 0;
    float bottom = 0;
};

class RectTransform;

// Places the active children of its element one after another along one axis, in
// child order, each at its own size. Children get top-left anchors. childAlignment
// places the row or column inside the padded rect. With fitContent the element's own
// length along the axis becomes the children's total plus padding (a scroll content).
// Canvas::ForceUpdateCanvases runs every layout once per pointer and draw phase.
class LayoutGroup : public Component {
public:
    void Awake() override;
    void OnDestroy() override;

    RectOffset padding;
    float spacing = 0;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool fitContent = false;

    virtual void ApplyLayout() = 0;

protected:
    void Layout(bool vertical);
};
