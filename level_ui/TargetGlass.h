#pragma once

#include "model/BubbleCount.h"
#include "levels/GlassPanel.h"
#include "model/ColorType.h"
#include "platform/core/Component.h"
#include "platform/core/Prefab.h"
#include "platform/core/Ref.h"
#include "platform/core/Vector3.h"

#include <vector>

class GameObject;
class Image;
class LevelBubble;
class Text;

// One glass of the glass panel.
class TargetGlassScript : public Component {
public:
    Ref<Image> targetItemImage;
    Ref<Text> perCompText;
};

// The glass panel: one glass per goal entry, drawn at its fill level with its percentage.
class TargetGlass : public GlassPanel {
public:
    Ref<LevelBubble> level;
    Prefab targetItemPrefab;
    Ref<GameObject> container;

    static TargetGlass* Instance();

    void Awake() override;
    void Start() override;
    // Rebuilds the panel from the pieces still needed per colour.
    void AddAll(const std::vector<BubbleCount>& list);
    // Screen position (pixels) of the glass of that colour: the first glass when no glass
    // has it, the container's own position when there are no glasses.
    Vector3 getGlassPos(ColorType colorType) const;
    Vector3 GlassPosition(ColorType color) const override { return getGlassPos(color); }

private:
    static Ref<TargetGlass> instance;
};
