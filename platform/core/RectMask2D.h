#pragma once

#include "platform/core/Component.h"

// Clips the drawing and the pointer hits of the element's children to its rect
// (the viewport of a scroll view).
class RectMask2D : public Component {};
