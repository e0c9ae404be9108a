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
    // "filled / needed" under the percentage.
    Ref<Text> countText;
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
    // A piece of this colour is flying in: the glass shows it when it lands.
    void PieceOnItsWay(ColorType color, GameObject& piece);
    void Update() override;
    // Due only while a piece flies towards a glass.
    double UpdateDue() const override;
    // Screen position (pixels) of the glass of that colour: the first glass when no glass
    // has it, the container's own position when there are no glasses.
    Vector3 getGlassPos(ColorType colorType) const;
    Vector3 GlassPosition(ColorType color) const override { return getGlassPos(color); }

private:
    struct Flight {
        ColorType color;
        Ref<GameObject> piece;
    };
    void Redraw();
    int InFlight(ColorType color) const;

    std::vector<BubbleCount> lastList;
    bool filled = false;
    std::vector<Flight> flights;
    static Ref<TargetGlass> instance;
};
