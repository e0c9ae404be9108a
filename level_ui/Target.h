#pragma once

#include <map>
#include <string>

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
    // "collected / needed" beside the picture.
    Ref<Text> progressText;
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
    // The first list the goal sends holds every seashell it needs.
    std::map<std::string, int> totals;
    static Ref<Target> instance;
};
