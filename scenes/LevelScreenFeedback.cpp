/*
 * Creates the level screen's feedback elements and links each to the grid or HUD it works from.
 * Add expects the HUD's fields to be filled already: the low warning copies hud.remainingText, and
 * the loss detail hangs from a text inside hud.gameOver.
 */
#include "scenes/LevelScreenFeedback.h"

#include "board/Grid.h"
#include "level_ui/BoardEffects.h"
#include "level_ui/FirstLevelGuide.h"
#include "level_ui/GameOver.h"
#include "level_ui/GoalCounter.h"
#include "level_ui/HUD.h"
#include "level_ui/LowWarning.h"
#include "platform/core/GameObject.h"
#include "platform/core/Image.h"
#include "platform/core/Text.h"
#include "scenes/UiFactory.h"

namespace {
using UI = UiFactory;
constexpr Color kInk = Color::Rgb(40, 64, 110);
}  // namespace

void LevelScreenFeedback::Add(GameObject& gridObject, Grid& grid, HUD& hud) {
    AddBoardEffects(gridObject, grid);
    AddGoalCounter(hud);
    AddLowWarning(hud);
    AddLossDetail(hud);
    AddGuide(grid, hud);
}

Text* LevelScreenFeedback::ProgressLabel(Transform& entry) {
    return UI::MakeText(entry, "Progress", "", 34, UI::kBottom, {170, 44}, {0, -40}, kInk, TextAnchor::MiddleCenter,
                        true);
}

// The link runs both ways: the effects know the grid, and the grid holds the effects as its
// feedback.
void LevelScreenFeedback::AddBoardEffects(GameObject& gridObject, Grid& grid) {
    auto* effects = gridObject.AddComponent<BoardEffects>();
    effects->grid = &grid;
    grid.feedback = effects;
}

void LevelScreenFeedback::AddGoalCounter(HUD& hud) {
    // Just under the HUD bar, across its middle.
    GameObject* box = UI::Node(hud.GetTransform(), "GoalCounter", UI::kBottom, {620, 64}, {0, -60});
    // Kept out of pointer hits, since the strip hangs below the HUD and must not take touches
    // meant for what lies behind it.
    UI::AddImage(*box, "panel_box")->raycastTarget = false;
    auto* counter = box->AddComponent<GoalCounter>();
    counter->hud = &hud;
    counter->text = UI::AddText(*UI::Fill(box->GetTransform(), "GoalCounterText", 10, 2, 10, 2), "", 38, kInk,
                                TextAnchor::MiddleCenter, true);
    counter->text->raycastTarget = false;
}

void LevelScreenFeedback::AddLowWarning(HUD& hud) {
    auto* warning = hud.Object().AddComponent<LowWarning>();
    warning->hud = &hud;
    // Copied once, so pointing hud.remainingText at another label later would not reach the
    // warning.
    warning->counter = hud.remainingText;
    hud.lowWarning = warning;
}

void LevelScreenFeedback::AddLossDetail(HUD& hud) {
    GameOver* overlay = hud.gameOver.Get();
    Text* message = overlay ? overlay->looseText.Get() : nullptr;
    // Without an overlay or its text there is nothing to hang the line from, so missingText is
    // left as it was.
    if (!message) return;
    // As a child of the loss message, the line is hidden and moved along with it.
    overlay->missingText = UI::MakeText(message->GetTransform(), "MissingText", "", 46, UI::kBottom, {760, 120},
                                        {0, -130}, kInk, TextAnchor::MiddleCenter, true);
}

void LevelScreenFeedback::AddGuide(Grid& grid, HUD& hud) {
    GameObject* holder = UI::Node(hud.GetTransform(), "FirstLevelGuide", UI::kBottom, {1000, 110}, {0, -185});
    UI::AddImage(*holder, "panel_box")->raycastTarget = false;
    auto* guide = holder->AddComponent<FirstLevelGuide>();
    guide->grid = &grid;
    guide->hud = &hud;
    guide->text = UI::AddText(*UI::Fill(holder->GetTransform(), "GuideText", 12, 4, 12, 4), "", 44, kInk,
                              TextAnchor::MiddleCenter, true);
    guide->text->raycastTarget = false;
    // Decided now, before the screen is laid out: the guide's strip is kept only when due.
    holder->SetActive(FirstLevelGuide::Due());
}
