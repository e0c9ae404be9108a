/*
 * Builds the level map from the catalogue and answers its buttons. Start reads the last completed
 * level, then PublishLevel makes an item for each record, fills in its number, stars, lock and
 * background, and scrolls to the level to play next. A click on an unlocked level stores its id in
 * the preferences and opens the selection dialog; PlayButtonClick closes that dialog and loads the
 * level scene. Progress is read while the map is built, so later changes do not alter the items.
 */
#include "front_end/LevelMap.h"

#include "model/Audio.h"
#include "model/Const.h"
#include "model/Palette.h"
#include "front_end/GentleSway.h"
#include "front_end/LevelMapItem.h"
#include "front_end/LevelSelectionDialog.h"
#include "model/Prefs.h"
#include "platform/core/Button.h"
#include "platform/core/Canvas.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Image.h"
#include "platform/core/Log.h"
#include "platform/core/RectTransform.h"
#include "platform/core/ScrollRect.h"
#include "platform/core/Text.h"

#include <algorithm>
#include <string>

namespace {
// Item i takes background i % 4, wrapped again if there are fewer sprites: with three, items 3 and
// 4 both get sprite 0. Sprites past the fourth are not used.
constexpr int kBackgroundCycle = 4;

}  // namespace

void LevelMap::Start() {
    lastCompLevelId = Prefs::LastCompletedLevel();
    PublishLevel();
}

void LevelMap::PublishLevel() {
    if (!levelDatabase) {
        Log::Warning("Level map: no level catalogue");
        return;
    }
    const auto& levels = levelDatabase->levels;
    const int count = static_cast<int>(levels.size());
    items.assign(levels.size(), {});
    // Items are made and parented from the last record to the first, while the items list is
    // filled by index and so keeps catalogue order.
    for (int i = count - 1; i >= 0; --i) {
        const LevelModel& record = levels[static_cast<std::size_t>(i)];
        GameObject* object = Engine::Get().Instantiate(levelPrefab);
        LevelMapItem* item = object->GetComponent<LevelMapItem>();
        if (item) {
            if (item->levelNumber) item->levelNumber->text = std::to_string(record.levelId);
            // With level 4 completed, ids up to 5 are unlocked, and 5 is the one that beckons.
            const bool unlocked = record.levelId == lastCompLevelId + 1 || record.levelId <= lastCompLevelId;
            if (unlocked) {
                if (record.levelId == lastCompLevelId + 1) BeckonNextLevel(*item);
                if (item->button) {
                    // The map holds the catalogue, so the record stays where it is while
                    // the map lives.
                    const LevelModel* chosen = &record;
                    // The handler holds a Ref rather than a bare this, so a click after the map is
                    // gone does nothing.
                    Ref<LevelMap> map(this);
                    item->button->onClick.push_back([map, chosen] {
                        if (map) map->LevelButtonClick(*chosen);
                    });
                    item->button->binding = "LevelMap.LevelButtonClick:" + std::to_string(record.levelId);
                }
            } else if (item->image) {
                item->image->material = grayScale;
            }
            if (item->lockImage) item->lockImage->Object().SetActive(!unlocked);
            const int stars = Prefs::LevelStars(record.levelId);
            for (std::size_t j = 0; j < item->star.size(); ++j)
                if (item->star[j]) item->star[j]->color = static_cast<int>(j) < stars ? Palette::kStarEarned : Color::White();
            if (item->background && !backgrounds.empty())
                item->background->sprite = backgrounds[static_cast<std::size_t>(i % kBackgroundCycle) % backgrounds.size()];
        }
        if (levelMapContainer) object->GetTransform().SetParent(&levelMapContainer->GetTransform(), true);
        // Set after parenting, so a scale changed by the move to the container is overwritten.
        object->GetTransform().localScale = Vector3(1, 1, 1);
        // The sideways offsets repeat every six items: items 0 to 5 run -150, 0, 150, 150, 0,
        // -150, and item 6 starts again at -150.
        if (item && item->ui)
            item->ui->GetTransform().localPosition = Vector3(static_cast<float>(pos[static_cast<std::size_t>(i % 6)]), 0, 0);
        items[static_cast<std::size_t>(i)] = object->GetComponent<RectTransform>();
    }
    // Once the last level is won the next id is past the catalogue: with ids 1 to 20 all won, 21
    // is cut to 20. An empty catalogue passes 0, which finds no item.
    ScrollToLevel(count > 0 ? std::min(NextLevelId(), levels.back().levelId) : 0);
}

void LevelMap::ScrollToLevel(int levelId) {
    if (!scrollRect || !levelDatabase) return;
    const auto& levels = levelDatabase->levels;
    const auto found = std::find_if(levels.begin(), levels.end(), [levelId](const LevelModel& l) { return l.levelId == levelId; });
    const auto index = static_cast<std::size_t>(found - levels.begin());
    // An id that is not found gives an index equal to the catalogue's size, which ends here and
    // leaves the scroll position alone.
    if (index >= items.size()) return;
    RectTransform* item = items[index].Get();
    RectTransform* content = scrollRect->content.Get();
    RectTransform* view = scrollRect->ViewRect();
    if (!item || !content || !view) return;
    Canvas::ForceUpdateCanvases();  // the column's height and the items' places
    const float scrollable = scrollRect->ScrollableHeight();
    // Content no taller than the view has nowhere to scroll, and the division below needs a
    // positive height.
    if (scrollable <= 0) return;
    // Position p shows the content from p * scrollable above its bottom edge upwards.
    const float fromBottom = item->CanvasRect().Center().y - content->CanvasRect().y;
    // Half the view's height is taken off to centre the item: a centre 900 above the bottom, a
    // view 600 high and 1200 scrollable give (900 - 300) / 1200 = 0.5. Near the ends the result
    // leaves 0 to 1 and is clamped.
    const float wanted = (fromBottom - view->CanvasRect().height * 0.5f) / scrollable;
    scrollRect->SetVerticalNormalizedPosition(std::clamp(wanted, 0.0f, 1.0f));
}

void LevelMap::BackClick() {
    Audio::ClickIfPresent();
    Engine::Get().Scenes().LoadScene(Const::SCENE_WELCOME);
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
