/*
 * Places the level screen's parts for the current screen shape, then points the camera so the
 * board fills what is left. Fit picks the portrait or landscape arrangement, which returns the
 * free rectangle in canvas units with y counted from the bottom. Fit trims it by a margin,
 * converts it to screen pixels and hands it to FitBoard. Visibility steers the result too, so the
 * fit is out of date once State gives a new value.
 */
#include "scenes/LevelScreenLayout.h"

#include "board/Grid.h"
#include "platform/core/Camera.h"
#include "platform/core/Canvas.h"
#include "platform/core/GameObject.h"
#include "platform/core/RectTransform.h"
#include "scenes/UiFactory.h"

#include <algorithm>

namespace {
using UI = UiFactory;

// The HUD bar as authored, and the column it becomes on a landscape screen.
constexpr Vector2 kHudBar{1080, 300};
constexpr Vector2 kHudColumn{640, 580};
constexpr Vector2 kBottomBar{1080, 170};
constexpr float kGoalPanelHeight = 170;
constexpr float kGoalPanelGap = 10;
// The goal panel is built 1000 units wide; at 0.6 it takes 600, which with its offset of 20 fits
// the 640-unit column.
constexpr float kColumnGoalScale = 0.6f;
constexpr float kBoardMargin = 16;  // canvas units between the board and what is around it
// Around the cells, for the tiles' rims and the seashell exits below the last row.
constexpr float kBoardRimCells = 0.3f;
// Must match the size of the background sprite built in LevelScreenScene, or the cover scale in
// FitBoard comes out wrong.
constexpr float kBackgroundWidth = 7.68f;
constexpr float kBackgroundHeight = 10.24f;
constexpr float kBackgroundDepth = 5;

constexpr Vector2 kGameOverBox{860, 1220};
constexpr Vector2 kPauseBox{760, 880};
constexpr Vector2 kDialogBox{860, 1220};

constexpr Vector2 kCounterBar{620, 64};
constexpr float kGuideHeight = 110;
constexpr float kFeedbackGap = 6;

constexpr float kOverlayButtonY = 60;
constexpr float kOverlayButtonStep = 230;

void SetSize(GameObject* object, Vector2 size) {
    if (RectTransform* rect = object ? UI::RectOf(*object) : nullptr) rect->sizeDelta = size;
}

// Looks at the object's own flag only, so a Next button left on counts as shown even while the
// overlay around it is hidden.
bool Shown(const Ref<GameObject>& object) { return object && object->ActiveSelf(); }
}  // namespace

int LevelScreenLayout::State(const Parts& parts) {
    return (Shown(parts.goalPanel) ? 1 : 0) | (Shown(parts.nextButton) ? 2 : 0);
}

void LevelScreenLayout::Fit(const Parts& parts, const ScreenFit::Shape& shape) {
    const Rect free = shape.landscape ? PlaceLandscape(parts, shape.size) : PlacePortrait(parts, shape.size);
    for (const auto& [root, box] : {std::pair{parts.gameOverRoot, kGameOverBox}, std::pair{parts.pauseRoot, kPauseBox},
                                    std::pair{parts.dialogRoot, kDialogBox}})
        if (GameObject* r = root.Get()) ScreenFit::FitDialog(*r, box, shape.size);
    PlaceOverlayButtons(parts);
    const Canvas* canvas = parts.canvas.Get();
    const Grid* grid = parts.grid.Get();
    if (!canvas || !grid) return;
    const Rect inner{free.x + kBoardMargin, free.y + kBoardMargin, free.width - 2 * kBoardMargin,
                     free.height - 2 * kBoardMargin};
    FitBoard(*grid, parts.background.Get(), canvas->CanvasToScreen(inner));
}

Rect LevelScreenLayout::PlacePortrait(const Parts& parts, Vector2 size) {
    UI::Place(parts.hud.Get(), UI::kTop, {});
    SetSize(parts.hud.Get(), kHudBar);
    UI::Place(parts.movesBox.Get(), UI::kTopLeft, {30, -30});
    UI::Place(parts.scoreBox.Get(), UI::kTopLeft, {300, -20});
    UI::Place(parts.pauseButton.Get(), UI::kTopRight, {-30, -75});

    UI::Place(parts.bottomBar.Get(), UI::kBottom, {});
    SetSize(parts.bottomBar.Get(), kBottomBar);
    const float goalY = kBottomBar.y + kGoalPanelGap;
    UI::Place(parts.goalPanel.Get(), UI::kBottom, {0, goalY});
    // With the goal panel the board's area starts at 170 + 10 + 170 = 350 units, without it at
    // 170.
    const float bottom = Shown(parts.goalPanel) ? goalY + kGoalPanelHeight : kBottomBar.y;
    const float top = kHudBar.y + PlaceFeedbackPortrait(parts);
    return {0, bottom, size.x, size.y - top - bottom};
}

// Works downward from the bar with 6-unit gaps. The counter takes 64 + 12 = 76 and sits at y =
// -70; a shown guide adds 116, making 192, and sits at -186.
float LevelScreenLayout::PlaceFeedbackPortrait(const Parts& parts) {
    float taken = kCounterBar.y + 2 * kFeedbackGap;
    UI::Place(parts.goalCounter.Get(), UI::kBottom, {0, -taken + kFeedbackGap});
    SetSize(parts.goalCounter.Get(), kCounterBar);
    if (Shown(parts.guide)) {
        taken += kGuideHeight + kFeedbackGap;
        UI::Place(parts.guide.Get(), UI::kBottom, {0, -taken + kFeedbackGap});
        SetSize(parts.guide.Get(), {1000, kGuideHeight});
    }
    return taken;
}

// Reserves the goal panel's slot even when it is hidden: 10 + 170 * 0.6 + 6 = 118, so the counter
// sits at -182 and the guide at -298.
void LevelScreenLayout::PlaceFeedbackLandscape(const Parts& parts) {
    const float goalSlot = kGoalPanelGap + kGoalPanelHeight * kColumnGoalScale + kFeedbackGap;
    const float counterY = -(goalSlot + kCounterBar.y);
    UI::Place(parts.goalCounter.Get(), UI::kBottom, {0, counterY});
    SetSize(parts.goalCounter.Get(), kCounterBar);
    UI::Place(parts.guide.Get(), UI::kBottom, {0, counterY - kFeedbackGap - kGuideHeight});
    SetSize(parts.guide.Get(), {kCounterBar.x, kGuideHeight});
}

Rect LevelScreenLayout::PlaceLandscape(const Parts& parts, Vector2 size) {
    UI::Place(parts.hud.Get(), UI::kTopLeft, {});
    SetSize(parts.hud.Get(), kHudColumn);
    UI::Place(parts.movesBox.Get(), UI::kTopLeft, {30, -30});
    UI::Place(parts.scoreBox.Get(), UI::kTop, {0, -300});
    UI::Place(parts.pauseButton.Get(), UI::kTopRight, {-30, -75});

    UI::Place(parts.bottomBar.Get(), UI::kBottomLeft, {});
    SetSize(parts.bottomBar.Get(), {kHudColumn.x, kBottomBar.y});
    UI::Place(parts.goalPanel.Get(), UI::kTopLeft, {20, -(kHudColumn.y + kGoalPanelGap)}, kColumnGoalScale);
    PlaceFeedbackLandscape(parts);
    return {kHudColumn.x, 0, size.x - kHudColumn.x, size.y};
}

void LevelScreenLayout::PlaceOverlayButtons(const Parts& parts) {
    // Two buttons after a loss, three after a win: the row stays centred either way.
    const bool three = Shown(parts.nextButton);
    // Three buttons stand at -230, 0 and 230; two stand at -115 and 115.
    const float first = three ? -kOverlayButtonStep : -kOverlayButtonStep * 0.5f;
    UI::Place(parts.replayButton.Get(), UI::kBottom, {first, kOverlayButtonY});
    UI::Place(parts.doneButton.Get(), UI::kBottom, {first + kOverlayButtonStep, kOverlayButtonY});
    UI::Place(parts.nextButton.Get(), UI::kBottom, {kOverlayButtonStep, kOverlayButtonY});
}

void LevelScreenLayout::FitBoard(const Grid& grid, GameObject* background, const Rect& area) {
    Camera* camera = Camera::Main();
    if (!camera || grid.xDim <= 0 || grid.yDim <= 0 || area.width <= 1 || area.height <= 1) return;
    const float spacing = Grid::kCellSpacing;
    const Vector3 p = grid.GetTransform().Position();
    const Vector2 centre{spacing * p.x, spacing * p.y};
    const float boardW = (static_cast<float>(grid.xDim) + 2 * kBoardRimCells) * spacing;
    const float boardH = (static_cast<float>(grid.yDim) + 2 * kBoardRimCells) * spacing;
    // The tighter direction decides. With a cell spacing of 1, an 8 by 9 board measures 8.6 by
    // 9.6; in 860 by 1200 pixels the ratios are 100 and 125, so 100 is used.
    const float ppu = std::min(area.width / boardW, area.height / boardH);  // pixels per world unit
    const float sw = static_cast<float>(Camera::ScreenWidth());
    const float sh = static_cast<float>(Camera::ScreenHeight());
    camera->orthographicSize = sh / (2 * ppu);
    const Vector2 areaCentre = area.Center();
    Transform& eye = camera->GetTransform();
    const float depth = eye.localPosition.z;
    // The camera moves opposite to the area's offset from the screen centre: an area 200 pixels to
    // the right at 100 pixels per unit puts the camera 2 units left of the board.
    eye.localPosition = Vector3(centre.x - (areaCentre.x - sw * 0.5f) / ppu, centre.y - (areaCentre.y - sh * 0.5f) / ppu, depth);
    if (!background) return;
    const float viewH = 2 * camera->orthographicSize;
    const float viewW = viewH * sw / sh;
    // The larger ratio wins here, so no edge shows: a 7.2 by 12.8 view needs 0.9375 and 1.25, and
    // 1.25 is taken.
    const float cover = std::max(viewW / kBackgroundWidth, viewH / kBackgroundHeight);
    Transform& bg = background->GetTransform();
    bg.localScale = Vector3(cover, cover, cover);
    // Follows the camera rather than the board, because the camera can stand off the board's
    // centre.
    bg.localPosition = Vector3(eye.localPosition.x, eye.localPosition.y, kBackgroundDepth);
}
