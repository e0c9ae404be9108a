/*
 * Assembles the level map scene: a scrolling column of level strips below a fixed title bar, with
 * the selection dialog over both. BuildWith creates the column and the dialog before the LevelMap
 * component, because that component is handed pointers to the finished parts. The strips are not
 * made here; LevelItem is passed on as the template for them. ScreenFit calls FitMap to give the
 * strips the screen's width and to size the dialog, and the back steps list the dialog before the
 * map's own back action.
 */
#include "scenes/LevelSelectionScene.h"

#include "front_end/LevelMap.h"
#include "front_end/LevelMapItem.h"
#include "front_end/LevelSelectionDialog.h"
#include "model/LevelDatabase.h"
#include "platform/core/Button.h"
#include "platform/core/Canvas.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Image.h"
#include "platform/core/RectMask2D.h"
#include "platform/core/RectTransform.h"
#include "platform/core/ScrollRect.h"
#include "platform/core/Text.h"
#include "platform/core/VerticalLayoutGroup.h"
#include "scenes/BackNavigation.h"
#include "scenes/ScreenFit.h"
#include "scenes/SelectionDialogLayout.h"
#include "scenes/SharedObjects.h"
#include "scenes/UiFactory.h"

#include <string>

namespace {
constexpr Color kLight = Color::Rgb(255, 255, 255);
constexpr Color kNumber = Color::Rgb(40, 64, 110);
constexpr float kWidth = 1080;
constexpr float kTitleHeight = 200;
constexpr float kBannerSpace = 160;
constexpr float kBackButtonSize = 140;
// Half a level a wheel step.
constexpr float kWheelStep = LevelSelectionScene::kItemHeight * 0.5f;
constexpr Vector2 kDialogBox{860, 1220};  // with the ribbon above it and the opening pop

// What FitMap needs after the build has returned. The layout and state callbacks keep their own
// copies, and each member is tested before use because its object may be gone by then.
struct MapParts {
    Ref<RectTransform> content;
    Ref<GameObject> dialogRoot;
    Ref<LevelMap> map;
};

// The strips span the whole width; the dialog shrinks to the height of a landscape
// screen. A resize keeps the next level in view.
void FitMap(const MapParts& parts, const ScreenFit::Shape& shape) {
    if (RectTransform* content = parts.content.Get())
        for (Transform* child : content->GetTransform().Children())
            if (auto* rect = child->GetGameObject()->GetComponent<RectTransform>()) rect->sizeDelta.x = shape.size.x;
    if (GameObject* root = parts.dialogRoot.Get()) ScreenFit::FitDialog(*root, kDialogBox, shape.size);
    // Runs at the end of each fit, whatever caused it, so the map goes back to the next level even
    // if the player had scrolled elsewhere.
    if (LevelMap* map = parts.map.Get()) map->ScrollToLevel(map->NextLevelId());
}
}  // namespace

// Makes the template for one strip. The picture, stars and lock hang under Content and not
// directly under the root, so they can shift sideways together while the background stays put;
// item->ui is the handle for that.
Prefab LevelSelectionScene::LevelItem() {
    return Prefab{"LevelMapItem", [](GameObject& root) {
                      using UI = UiFactory;
                      auto* rect = root.AddComponent<RectTransform>();
                      rect->sizeDelta = {kWidth, kItemHeight};
                      auto* item = root.AddComponent<LevelMapItem>();
                      item->background = UI::AddImage(*UI::Fill(root.GetTransform(), "Background"), "map_strip_0");

                      GameObject* content = UI::Node(root.GetTransform(), "Content", UI::kCenter, {300, 300});
                      Transform& c = content->GetTransform();
                      Image* picture = UI::MakeImage(c, "Image", "map_level", UI::kCenter, {200, 200}, {0, 30});
                      // The button sits on this picture, so the picture has to catch the pointer.
                      picture->raycastTarget = true;
                      item->image = picture;
                      item->button = picture->Object().AddComponent<Button>();
                      item->levelNumber = UI::MakeText(picture->Object().GetTransform(), "LevelNumber", "1", 80,
                                                       UI::kCenter, {180, 120}, {}, kNumber, TextAnchor::MiddleCenter,
                                                       true);
                      // Star offsets from the centre of Content, left to right: the middle one
                      // hangs 15 units lower than its neighbours, which makes a shallow arc.
                      const float xs[3] = {-75, 0, 75};
                      const float ys[3] = {-95, -110, -95};
                      for (int i = 0; i < 3; ++i)
                          item->star.emplace_back(UI::MakeImage(c, "Star" + std::to_string(i + 1), "star",
                                                                UI::kCenter, {70, 70}, {xs[i], ys[i]}));
                      item->lockImage = UI::MakeImage(c, "Lock", "lock", UI::kCenter, {90, 90}, {85, 100});
                      item->ui = content->GetComponent<RectTransform>();
                  }};
}

void LevelSelectionScene::Build(Engine&) { BuildWith(LevelDatabase::Shared()); }

void LevelSelectionScene::BuildWith(LevelDatabasePtr db) {
    using UI = UiFactory;
    SharedObjects::MainCamera();
    SharedObjects::AudioObject();

    GameObject* canvas = UI::MakeCanvas("Canvas");
    Transform& c = canvas->GetTransform();
    UI::AddImage(*UI::Fill(c, "Background"), "bg_map");

    // The map: a scroll view below the title down to the bottom edge; the column's padding
    // lifts level 1 above the banner.
    GameObject* scrollObject = UI::Fill(c, "LevelMapScroll", 0, 0, 0, kTitleHeight);
    auto* scroll = scrollObject->AddComponent<ScrollRect>();
    scroll->scrollSensitivity = kWheelStep;
    UI::AddImage(*scrollObject, "white", Color{1, 1, 1, 0}, true);  // takes drags between the items
    GameObject* viewport = UI::Fill(scrollObject->GetTransform(), "Viewport");
    viewport->AddComponent<RectMask2D>();
    GameObject* content = UI::Node(viewport->GetTransform(), "LevelMapContainer", UI::kTop, {0, 0});
    // Stretched across the top of the viewport with a size of zero: the width follows the
    // viewport, and the height comes from the layout group, which fits the rect to its items.
    content->GetComponent<RectTransform>()->SetAnchors({0, 1}, {1, 1});
    auto* column = content->AddComponent<VerticalLayoutGroup>();
    column->padding.bottom = kBannerSpace;
    column->childAlignment = TextAnchor::UpperCenter;
    column->fitContent = true;
    scroll->content = content->GetComponent<RectTransform>();
    scroll->viewport = viewport->GetComponent<RectTransform>();
    // Level 1 is the last item: the map opens at the bottom of the column.
    scroll->SetVerticalNormalizedPosition(0);

    GameObject* titleBar = UI::Fill(c, "TitleBar");
    auto* titleRect = titleBar->GetComponent<RectTransform>();
    // Fills the 200 units the scroll view leaves free at the top: anchored along the upper edge
    // with its pivot there, the bar grows downward by kTitleHeight and keeps the full width.
    titleRect->SetAnchors({0, 1}, {1, 1});
    titleRect->pivot = UI::kTop;
    titleRect->sizeDelta = {0, kTitleHeight};
    UI::AddImage(*titleBar, "panel_hud", Color::White(), true);
    UI::MakeText(titleBar->GetTransform(), "Title", "Select Level", 80, UI::kCenter, {700, 140}, {}, kLight,
                 TextAnchor::MiddleCenter, true);

    // Built after the map column and the title bar so that it covers them, and before the
    // LevelMap, which needs its root, dialog component and play button.
    SelectionDialogLayout::Parts dialog = SelectionDialogLayout::Build(c, db);

    GameObject* mapObject = Engine::Get().CreateObject("LevelMap");
    auto* map = mapObject->AddComponent<LevelMap>();
    map->levelMapContainer = content->GetComponent<RectTransform>();
    map->levelPrefab = LevelItem();
    map->levelDatabase = db;
    map->grayScale = Material::Grey;
    map->levelSelectionParent = dialog.root;
    map->scrollRect = scroll;
    map->levelSelection = dialog.dialog;
    for (int i = 0; i < 4; ++i) map->backgrounds.push_back(Sprite{"map_strip_" + std::to_string(i), {kWidth, kItemHeight}});
    UI::Attach(*dialog.playButton->GetComponent<Button>(), UI::Bind(map, &LevelMap::PlayButtonClick, "LevelMap.PlayButtonClick"));
    UI::MakeButton(titleBar->GetTransform(), "BackButton", "btn_home", UI::kLeft, {kBackButtonSize, kBackButtonSize},
                   {30, 0}, UI::Bind(map, &LevelMap::BackClick, "LevelMap.BackClick"));

    MapParts parts{content->GetComponent<RectTransform>(), dialog.root, map};
    auto* fit = canvas->AddComponent<ScreenFit>();
    fit->canvas = canvas->GetComponent<Canvas>();
    fit->layout = [parts](const ScreenFit::Shape& shape) { FitMap(parts, shape); };
    // The items appear in the map's first frame: they are fitted then too.
    canvas->AddComponent<BackNavigation>()->steps = {
        {dialog.root, false, UI::Bind(dialog.dialog, &LevelSelectionDialog::CloseClick, "").run},
        {{}, true, UI::Bind(map, &LevelMap::BackClick, "").run}};
    // The number of strips stands for the state of the layout: it is 0 while the column is empty,
    // and going from 0 to, say, 40 brings on a new fit that gives the fresh strips their width. A
    // column that is gone also counts as 0.
    fit->state = [parts] { return parts.content ? static_cast<int>(parts.content->GetTransform().Children().size()) : 0; };

    SharedObjects::AdMobObject();
}
