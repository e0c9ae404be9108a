#include "scenes/LevelSelectionScene.h"

#include "front_end/LevelMap.h"
#include "front_end/LevelMapItem.h"
#include "front_end/LevelSelectionDialog.h"
#include "model/LevelDatabase.h"
#include "platform/core/Button.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Image.h"
#include "platform/core/RectMask2D.h"
#include "platform/core/RectTransform.h"
#include "platform/core/ScrollRect.h"
#include "platform/core/Text.h"
#include "platform/core/VerticalLayoutGroup.h"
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
}  // namespace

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
                      picture->raycastTarget = true;
                      item->image = picture;
                      item->button = picture->Object().AddComponent<Button>();
                      item->levelNumber = UI::MakeText(picture->Object().GetTransform(), "LevelNumber", "1", 80,
                                                       UI::kCenter, {180, 120}, {}, kNumber, TextAnchor::MiddleCenter,
                                                       true);
                      const float xs[3] = {-75, 0, 75};
                      const float ys[3] = {-95, -110, -95};
                      for (int i = 0; i < 3; ++i)
                          item->star.emplace_back(UI::MakeImage(c, "Star" + std::to_string(i + 1), "star",
                                                                UI::kCenter, {70, 70}, {xs[i], ys[i]}));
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

    // The map: a scroll view below the title, with the banner's strip kept free.
    GameObject* scrollObject = UI::Fill(c, "LevelMapScroll", 0, kBannerSpace, 0, kTitleHeight);
    auto* scroll = scrollObject->AddComponent<ScrollRect>();
    UI::AddImage(*scrollObject, "white", Color{1, 1, 1, 0}, true);  // takes drags between the items
    GameObject* viewport = UI::Fill(scrollObject->GetTransform(), "Viewport");
    viewport->AddComponent<RectMask2D>();
    GameObject* content = UI::Node(viewport->GetTransform(), "LevelMapContainer", UI::kTop, {kWidth, 0});
    auto* column = content->AddComponent<VerticalLayoutGroup>();
    column->childAlignment = TextAnchor::UpperCenter;
    column->fitContent = true;
    scroll->content = content->GetComponent<RectTransform>();
    scroll->viewport = viewport->GetComponent<RectTransform>();
    // Level 1 is the last item: the map opens at the bottom of the column.
    scroll->SetVerticalNormalizedPosition(0);

    GameObject* titleBar = UI::Node(c, "TitleBar", UI::kTop, {kWidth, kTitleHeight});
    UI::AddImage(*titleBar, "panel_hud", Color::White(), true);
    UI::MakeText(titleBar->GetTransform(), "Title", "Select Level", 80, UI::kCenter, {900, 140}, {}, kLight,
                 TextAnchor::MiddleCenter, true);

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

    SharedObjects::AdMobObject();
}
