#pragma once

#include "platform/core/Color.h"
#include "platform/core/Material.h"
#include "platform/core/Rect.h"
#include "platform/core/Text.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"

#include <string>
#include <vector>

class GameObject;

enum class DrawKind { Sprite, WorldText, UiImage, UiText };

// One thing a frame draws. World items carry world coordinates; UI items carry screen
// pixels (origin bottom-left).
struct DrawItem {
    DrawKind kind = DrawKind::Sprite;
    // Valid only during the frame that collected it; the headless record clears it.
    GameObject* object = nullptr;
    std::string objectName;
    std::string sprite;            // Sprite and UiImage
    std::string text;              // WorldText and UiText
    Color color;                   // alpha includes canvas groups
    int sortingOrder = 0;          // world items; UI items: their canvas' order
    Vector3 worldPosition;         // world items
    Vector2 worldSize;             // Sprite: sprite size times the object's scale
    float rotation = 0;            // world items, degrees
    Rect screenRect;               // UI items
    Rect screenClip;               // UI items: the visible part allowed by masks
    Vector2 pixelScale{1, 1};      // UI items: screen pixels per canvas unit of the element,
                                   // its chain of scales included (for font sizes)
    Material material = Material::Default;
    int fontSize = 0;
    float characterSize = 0;       // WorldText
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool bold = false;
    float fillAmount = 1;
    bool preserveAspect = false;

    bool operator==(const DrawItem&) const = default;
};

// What a frame draws, bottom first: world sprites and world texts by sorting order
// (equal orders in creation order), then every root canvas in its order. Both backends
// draw from it; the headless one keeps it for tests.
class DrawList {
public:
    static std::vector<DrawItem> Collect();
    // Makes a world item of the last collect again from its object as it is now, in place.
    // False when only a whole collect can tell what the object draws now (it stopped
    // drawing, draws in another place of the order, or is not a world item).
    static bool Refresh(DrawItem& item);
};
