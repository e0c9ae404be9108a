#include "front_end/LevelMap.h"

#include "front_end/Audio.h"
#include "front_end/Const.h"
#include "front_end/GentleSway.h"
#include "front_end/LevelMapItem.h"
#include "front_end/LevelSelectionDialog.h"
#include "front_end/Prefs.h"
#include "platform/core/Button.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Image.h"
#include "platform/core/Log.h"
#include "platform/core/RectTransform.h"
#include "platform/core/ScrollRect.h"
#include "platform/core/Text.h"

#include <string>

namespace {
constexpr Color kYellow{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};
constexpr int kBackgroundCycle = 4;
constexpr int kScrollFromLevel = 3;

}  // namespace

void LevelMap::Start() {
    lastCompLevelId = Prefs::GetInt(Const::PREFS_LAST_COMP_ID, 0);
    PublishLevel();
}

void LevelMap::PublishLevel() {
    if (!levelDatabase) {
        Log::Warning("Level map: no level catalogue");
        return;
    }
    const auto& levels = levelDatabase->levels;
    const int count = static_cast<int>(levels.size());
    for (int i = count - 1; i >= 0; --i) {
        const LevelModel& record = levels[static_cast<std::size_t>(i)];
        GameObject* object = Engine::Get().Instantiate(levelPrefab);
        LevelMapItem* item = object->GetComponent<LevelMapItem>();
        if (item) {
            if (item->levelNumber) item->levelNumber->text = std::to_string(record.levelId);
            const bool unlocked = record.levelId == lastCompLevelId + 1 || record.levelId <= lastCompLevelId;
            if (unlocked) {
                if (record.levelId == lastCompLevelId + 1) BeckonNextLevel(*item);
                if (item->button) {
                    // The map holds the catalogue, so the record stays where it is while
                    // the map lives.
                    const LevelModel* chosen = &record;
                    Ref<LevelMap> map(this);
                    item->button->onClick.push_back([map, chosen] {
                        if (map) map->LevelButtonClick(*chosen);
                    });
                    item->button->binding = "LevelMap.LevelButtonClick:" + std::to_string(record.levelId);
                }
            } else if (item->image) {
                item->image->material = grayScale;
            }
            const int stars = Prefs::GetInt(Const::LevelStarKey(record.levelId), 0);
            for (std::size_t j = 0; j < item->star.size(); ++j)
                if (item->star[j]) item->star[j]->color = static_cast<int>(j) < stars ? kYellow : Color::White();
            if (item->background && !backgrounds.empty())
                item->background->sprite = backgrounds[static_cast<std::size_t>(i % kBackgroundCycle) % backgrounds.size()];
        }
        if (levelMapContainer) object->GetTransform().SetParent(&levelMapContainer->GetTransform(), true);
        object->GetTransform().localScale = Vector3(1, 1, 1);
        if (item && item->ui)
            item->ui->GetTransform().localPosition = Vector3(static_cast<float>(pos[static_cast<std::size_t>(i % 6)]), 0, 0);
    }
    if (lastCompLevelId > kScrollFromLevel && scrollRect && count > 0)
        scrollRect->SetVerticalNormalizedPosition(static_cast<float>(lastCompLevelId) / static_cast<float>(count));
}

void LevelMap::BeckonNextLevel(LevelMapItem& item) {
    GameObject* badge = item.image ? item.image->GetGameObject() : nullptr;
    if (!badge) return;
    auto* sway = badge->AddComponent<GentleSway>();
    sway->period = 1.4f;
    sway->swell = 0.07f;
}

void LevelMap::LevelButtonClick(const LevelModel& level) {
    Audio::ClickIfPresent();
    Prefs::SetInt(Const::PREFS_CURRENT_LEVEL_ID, level.levelId);
    if (levelSelectionParent) levelSelectionParent->SetActive(true);
    if (levelSelection) {
        levelSelection->OpenDialog();
        levelSelection->BindiDialog(level.levelId);
    }
}

void LevelMap::PlayButtonClick() {
    Audio::ClickIfPresent();
    if (levelSelection) levelSelection->CloseDialog();
    Engine::Get().Scenes().LoadSceneInBackground(Const::SCENE_LEVEL);
}
