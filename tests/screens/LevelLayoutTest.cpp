#include "LevelScreenSceneFixture.h"

#include "board/Grid.h"
#include "platform/core/Camera.h"
#include "platform/core/Canvas.h"
#include "platform/core/Text.h"

#include <string>

namespace {

using LevelLayoutTest = LevelScreenTest;

// Every button and label of the level screen, as it lies on the screen.
std::vector<std::pair<std::string, Rect>> Controls() {
    std::vector<std::pair<std::string, Rect>> controls;
    Canvas::ForceUpdateCanvases();
    Canvas::Walk([&](const UiNode& node) {
        const Text* text = node.object->GetComponent<Text>();
        const bool label = text && text->Enabled() && !text->text.empty();
        if (label || node.object->GetComponent<Button>()) controls.push_back({node.object->name, node.canvas->CanvasToScreen(node.rect)});
    });
    return controls;
}

bool Overlap(const Rect& a, const Rect& b) {
    return a.x + 0.5f < b.xMax() && b.x + 0.5f < a.xMax() && a.y + 0.5f < b.yMax() && b.y + 0.5f < a.yMax();
}

// The real-window test's check without a window, on screens of every shape and boards of
// each size: every button and label on the screen and none over a cell.
TEST_F(LevelLayoutTest, EveryShapeKeepsTheControlsOnTheScreenAndOffTheBoard) {
    const struct {
        int w, h;
    } screens[] = {{1080, 2520}, {1080, 1920}, {1536, 2048}, {1920, 1080}, {2520, 1080}, {1600, 1200}};
    const int levels[] = {1, 16, 20};  // moves 5x5, seashells 8x9 with its panel, glasses 9x9
    for (const auto& screen : screens) {
        for (int id : levels) {
            SCOPED_TRACE(std::to_string(screen.w) + "x" + std::to_string(screen.h) + ", level " + std::to_string(id));
            backend.SetScreenSize(screen.w, screen.h);
            OpenLevel(id);
            Settle();
            const Camera* camera = Camera::Main();
            ASSERT_NE(camera, nullptr);
            const float cell = Grid::kCellSpacing * static_cast<float>(screen.h) / (2 * camera->orthographicSize);
            std::vector<Rect> cells;
            for (int x = 0; x < grid()->xDim; ++x)
                for (int y = 0; y < grid()->yDim; ++y) {
                    const Vector3 c = camera->WorldToScreenPoint(Vector3(grid()->GetWorldPosition(x, y)));
                    cells.push_back({c.x - cell / 2, c.y - cell / 2, cell, cell});
                }
            for (const auto& [name, r] : Controls()) {
                EXPECT_TRUE(r.x >= -0.5f && r.y >= -0.5f && r.xMax() <= screen.w + 0.5f && r.yMax() <= screen.h + 0.5f)
                    << name << " leaves the screen";
                for (const Rect& c : cells)
                    if (Overlap(r, c)) {
                        ADD_FAILURE() << name << " covers a cell";
                        break;
                    }
            }
        }
    }
}

}  // namespace
