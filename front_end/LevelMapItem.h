#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <vector>

class Button;
class Image;
class Text;
class RectTransform;

// The parts of one level button on the map.
class LevelMapItem : public Component {
public:
    Ref<Button> button;
    Ref<Text> levelNumber;
    std::vector<Ref<Image>> star;
    Ref<Image> image;
    Ref<Image> background;
    Ref<Image> lockImage;  // shown on a level not yet unlocked
    Ref<RectTransform> ui;  // the item's content, shifted sideways
};
