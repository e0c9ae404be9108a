#include "LevelScreenSceneFixture.h"

#include "board/Grid.h"
#include "front_end/LevelMapItem.h"
#include "level_ui/GameOver.h"
#include "platform/core/Camera.h"
#include "platform/core/Canvas.h"
#include "platform/core/Text.h"

#include <ostream>
#include <string>

namespace {

struct Shape {
    int w, h;
};

std::string Name(const Shape& s) { return std::to_string(s.w) + "x" + std::to_string(s.h); }
void PrintTo(const Shape& s, std::ostream* out) { *out << Name(s); }

// Tall phones, the classic phone, a tablet, landscape windows and a 4:3 monitor.
const Shape kShapes[] = {{1080, 2520}, {1080, 2340}, {1080, 1920}, {1536, 2048},
                         {1920, 1080}, {2520, 1080}, {1600, 1200}};

// Without a window, the checks the real-window test makes: every button and label lies
// on the screen, and while a level is in play none lies over a board cell.
class ScreenShapesTest : public LevelScreenTest, public ::testing::WithParamInterface<Shape> {
protected:
    void SetUp() override { backend.SetScreenSize(GetParam().w, GetParam().h); }

    static std::vector<std::pair<std::string, Rect>> Controls() {
        std::vector<std::pair<std::string, Rect>> controls;
        Canvas::ForceUpdateCanvases();
        Canvas::Walk([&](const UiNode& node) {
            const Text* text = node.object->GetComponent<Text>();
            const bool label = text && text->Enabled() && !text->text.empty();
            // What a mask cuts off is not drawn: the map's items scrolled away. (Without a
            // mask the clip is the canvas itself, which must not hide what leaves it.)
            const Vector2 size = node.canvas->Size();
            const bool masked = node.clip.x > 0 || node.clip.y > 0 || node.clip.xMax() < size.x || node.clip.yMax() < size.y;
            const Rect seen = masked ? Rect::Intersect(node.rect, node.clip) : node.rect;
            if ((label || node.object->GetComponent<Button>()) && seen.width > 0 && seen.height > 0)
                controls.push_back({node.object->name, node.canvas->CanvasToScreen(seen)});
        });
        return controls;
    }

    void ExpectOnScreen(const std::string& screen) {
        SCOPED_TRACE(screen);
        const float w = static_cast<float>(GetParam().w), h = static_cast<float>(GetParam().h);
        for (const auto& [name, r] : Controls())
            EXPECT_TRUE(r.x >= -0.5f && r.y >= -0.5f && r.xMax() <= w + 0.5f && r.yMax() <= h + 0.5f)
                << name << " leaves the screen: " << r.x << "," << r.y << " " << r.width << "x" << r.height;
    }

    void ExpectClearOfTheBoard() {
        const Camera* camera = Camera::Main();
        ASSERT_NE(camera, nullptr);
        const float cell = Grid::kCellSpacing * static_cast<float>(Camera::ScreenHeight()) / (2 * camera->orthographicSize);
        std::vector<Rect> cells;
        for (int x = 0; x < grid()->xDim; ++x)
            for (int y = 0; y < grid()->yDim; ++y) {
                const Vector3 c = camera->WorldToScreenPoint(Vector3(grid()->GetWorldPosition(x, y)));
                cells.push_back({c.x - cell / 2, c.y - cell / 2, cell, cell});
                EXPECT_TRUE(c.x - cell / 2 >= 0 && c.x + cell / 2 <= Camera::ScreenWidth() && c.y - cell / 2 >= 0 &&
                            c.y + cell / 2 <= Camera::ScreenHeight())
                    << "cell " << x << "," << y << " leaves the screen";
            }
        for (const auto& [name, r] : Controls())
            for (const Rect& c : cells)
                if (r.x + 0.5f < c.xMax() && c.x + 0.5f < r.xMax() && r.y + 0.5f < c.yMax() && c.y + 0.5f < r.yMax()) {
                    ADD_FAILURE() << name << " covers a cell";
                    break;
                }
    }
};

TEST_P(ScreenShapesTest, WelcomeMapAndLevelDialogStayOnTheScreen) {
    Open(Const::SCENE_WELCOME);
    ExpectOnScreen("welcome");
    Open(Const::SCENE_LEVEL_SELECTION);
    Frames(1);
    ExpectOnScreen("map");
    Transform& items = Find("Canvas/LevelMapScroll/Viewport/LevelMapContainer")->GetTransform();
    LevelMapItem* level1 = items.GetChild(items.ChildCount() - 1)->GetGameObject()->GetComponent<LevelMapItem>();
    Canvas::ForceUpdateCanvases();
    ASSERT_TRUE(backend.ClickButton(level1->button->GetGameObject()));
    Seconds(0.5f);
    ASSERT_TRUE(Shown(kDialog));
    ExpectOnScreen("level dialog");
}

// Boards of three sizes: moves 5x5, seashells 8x9 with its goal panel, glasses 9x9.
TEST_P(ScreenShapesTest, LevelPauseWinAndLossStayOnTheScreenAndOffTheBoard) {
    for (int id : {1, 16, 20}) {
        SCOPED_TRACE("level " + std::to_string(id));
        OpenLevel(id);
        Settle();
        ExpectOnScreen("level");
        ExpectClearOfTheBoard();
        backend.PressBack();
        Seconds(0.5f);
        ASSERT_TRUE(Shown(kPause));
        ExpectOnScreen("pause");
        backend.PressBack();
        Seconds(0.5f);
        Hud()->gameOver->ShowLose("Out of moves");
        Seconds(0.5f);
        ExpectOnScreen("loss");
    }
    OpenLevel(1);
    Settle();
    Hud()->gameOver->ShowWin(500, 3);
    Seconds(3);
    ExpectOnScreen("win");
}

// A window resized (or a phone turned) while a level runs: the next frame refits.
TEST_P(ScreenShapesTest, AResizeRefitsTheRunningLevel) {
    backend.SetScreenSize(1080, 1920);
    OpenLevel(16);
    Settle();
    // A cell's size in pixels: the view may keep its size when the screen's height
    // grows with the canvas, but the cells must follow the screen.
    const auto cellPixels = [] { return static_cast<float>(Camera::ScreenHeight()) / Camera::Main()->orthographicSize; };
    const float before = cellPixels();
    backend.SetScreenSize(GetParam().w, GetParam().h);
    Frames(1);
    ExpectOnScreen("level after the resize");
    ExpectClearOfTheBoard();
    if (GetParam().w * 1920 != GetParam().h * 1080) {
        EXPECT_NE(cellPixels(), before);
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreenShapesTest, ::testing::ValuesIn(kShapes),
                         [](const auto& info) { return "screen_" + Name(info.param); });

}  // namespace
