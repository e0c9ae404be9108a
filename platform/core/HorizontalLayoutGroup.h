#pragma once

#include "platform/core/LayoutGroup.h"

// Children left to right.
class HorizontalLayoutGroup : public LayoutGroup {
public:
    void ApplyLayout() override { Layout(false); }
};
