#pragma once

#include "platform/core/LayoutGroup.h"

// Children top to bottom.
class VerticalLayoutGroup : public LayoutGroup {
public:
    void ApplyLayout() override { Layout(true); }
};
