#pragma once

#include "model/TargetItemModel.h"
#include "platform/core/Component.h"
#include "platform/core/Prefab.h"
#include "platform/core/Ref.h"

#include <vector>

class GameObject;
class Image;
class Text;

// One entry of the seashell panel.
class TargetItemScript : public Component {
public:
    Ref<Image> targetItemImage;
    Ref<Text> targetItemText;
};

// The seashell panel: one entry per seashell picture still to collect.
class Target : public Component {
public:
    Prefab targetItemPrefab;
    Ref<GameObject> container;

    static Target* Instance();

    void Awake() override;
    // Rebuilds the panel from scratch.
    void AddAll(const std::vector<TargetItemModel>& list);

private:
    static Ref<Target> instance;
};
