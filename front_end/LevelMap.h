#pragma once

#include "model/LevelDatabase.h"
#include "platform/core/Component.h"
#include "platform/core/Material.h"
#include "platform/core/Prefab.h"
#include "platform/core/Ref.h"
#include "platform/core/Sprite.h"

#include <array>
#include <memory>
#include <vector>

class GameObject;
class LevelMapItem;
class LevelSelectionDialog;
class ScrollRect;
class RectTransform;

// The level map: one button per catalogue level, zig-zagging up a scroll view.
class LevelMap : public Component {
public:
    Ref<RectTransform> levelMapContainer;
    Prefab levelPrefab;
    LevelDatabasePtr levelDatabase;
    Material grayScale = Material::Grey;
    Ref<GameObject> levelSelectionParent;
    Ref<ScrollRect> scrollRect;
    Ref<LevelSelectionDialog> levelSelection;
    std::vector<Sprite> backgrounds;

    void Start() override;
    void PlayButtonClick();
    // Back to the welcome screen.
    void BackClick();
    // Scrolls so that the level's button sits in the middle of the view (or as near as
    // the ends of the map allow).
    void ScrollToLevel(int levelId);
    // The level a player would play next: the first one not yet won.
    int NextLevelId() const { return lastCompLevelId + 1; }

private:
    void PublishLevel();
    // The level to play next breathes, so the eye finds it.
    void BeckonNextLevel(LevelMapItem& item);
    void LevelButtonClick(const LevelModel& level);

    std::vector<Ref<RectTransform>> items;  // in catalogue order
    std::array<int, 6> pos{-150, 0, 150, 150, 0, -150};
    int lastCompLevelId = 0;
};
