#pragma once

#include "model/ColorType.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector3.h"

// The panel of glasses a glass goal fills; the level screen's glass panel implements
// it and registers itself when it wakes. At most one is on screen.
class GlassPanel : public Component {
public:
    // The panel on screen, or null.
    static GlassPanel* Current() { return current.Get(); }

    // Screen position (pixels) of the glass of that colour.
    virtual Vector3 GlassPosition(ColorType color) const = 0;

protected:
    static void Register(GlassPanel* panel) { current = panel; }

private:
    static inline Ref<GlassPanel> current;
};
