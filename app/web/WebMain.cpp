// tidewell.js / tidewell.wasm: the game in a web page (platform/web/page/index.html).
#include "board/Grid.h"
#include "level_ui/HUD.h"
#include "levels/Level.h"
#include "model/Const.h"
#include "model/LevelDatabase.h"
#include "platform/core/AssetPaths.h"
#include "platform/core/Button.h"
#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/PointerInput.h"
#include "platform/core/RectTransform.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/web/WebBackend.h"
#include "scenes/SceneList.h"
#include "tools/sim/SimBot.h"
#include "tools/sim/SimStateLine.h"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <random>
#include <string>

namespace {

// Built into the module's memory folder by the link step.
constexpr const char* kAssets = "/assets";

Engine* game = nullptr;

int Fail(const std::string& message) {
    Log::Error("tidewell: " + message);
    return 1;
}

}  // namespace

// The page's arguments: the canvas size in pixels, then a seed in test mode.
int main(int argc, char** argv) {
    WebOptions options;
    if (argc >= 3) {
        options.width = std::atoi(argv[1]);
        options.height = std::atoi(argv[2]);
    }
    // Both live as long as the page: the frames go on after main returns.
    game = new Engine();
    auto* backend = new WebBackend(options);
    std::string error;
    if (!backend->Start(*game, error)) return Fail(error);

    AssetPaths::SetRoot(kAssets);
    const LevelLoadResult& catalogue = LevelDatabase::SharedLoadResult();
    if (!catalogue.Ok()) return Fail("the level catalogue cannot be used:\n" + catalogue.Describe());
    if (LevelDatabase::Shared()->levels.empty()) return Fail("the level catalogue holds no levels");

    // A test may ask for a seed (the page's fourth argument), to play a known game.
    std::random_device device;
    Random::Seed(argc >= 4 ? static_cast<std::uint32_t>(std::strtoul(argv[3], nullptr, 10)) : device());
    SceneList::Register(game->Scenes());
    if (!game->Scenes().LoadScene(Const::SCENE_WELCOME)) return Fail("the game has no welcome screen");
    backend->Run();
    return 0;
}

// For the page's test mode: the simulator's state line of the running game.
extern "C" EMSCRIPTEN_KEEPALIVE const char* tw_state_line() {
    static std::string line;
    if (!game) return "{}";
    Grid* grid = game->FindObjectOfType<Grid>();
    nlohmann::ordered_json state = SimStateLine::Describe(*game, grid, game->FindObjectOfType<Level>(),
                                                          game->FindObjectOfType<HUD>(),
                                                          SimStateLine::IsSettled(*game, grid));
    state["log"] = nlohmann::ordered_json::array();
    state["sounds"] = nlohmann::ordered_json::array();
    line = state.dump();
    return line.c_str();
}

// For the page's test mode: where a finger would press, in canvas pixels from the top
// left: the buttons a press at their centre reaches, and the board's cells by column
// and row (row 0 at the top, as in the state line's board).
extern "C" EMSCRIPTEN_KEEPALIVE const char* tw_ui_report() {
    static std::string line;
    if (!game) return "{}";
    const float height = static_cast<float>(Camera::ScreenHeight());
    nlohmann::ordered_json report;
    report["screen"] = {Camera::ScreenWidth(), Camera::ScreenHeight()};
    report["buttons"] = nlohmann::ordered_json::array();
    std::vector<Button*> buttons;
    std::vector<Vector2> centres;
    for (Button* button : game->FindObjectsOfType<Button>()) {
        const RectTransform* rt = button->Object().GetComponent<RectTransform>();
        if (!rt || !button->IsInteractable()) continue;
        buttons.push_back(button);
        centres.push_back(rt->ScreenRect().Center());
    }
    const std::vector<Button*> reached = PointerInput::ButtonsAt(centres);
    for (std::size_t i = 0; i < buttons.size(); ++i)
        if (reached[i] == buttons[i])
            report["buttons"].push_back({{"name", buttons[i]->Object().name},
                                         {"binding", buttons[i]->binding},
                                         {"x", centres[i].x},
                                         {"y", height - centres[i].y}});
    report["cells"] = nlohmann::ordered_json::array();
    Grid* grid = game->FindObjectOfType<Grid>();
    if (const Camera* camera = Camera::Main(); grid && camera) {
        for (int y = 0; y < grid->yDim; ++y) {
            nlohmann::ordered_json row = nlohmann::ordered_json::array();
            for (int x = 0; x < grid->xDim; ++x) {
                const Vector3 at = camera->WorldToScreenPoint(Vector3(grid->GetWorldPosition(x, y)));
                row.push_back({at.x, height - at.y});
            }
            report["cells"].push_back(row);
        }
    }
    line = report.dump();
    return line.c_str();
}

// For the page's test mode: the swap the simulator's greedy bot would make now, as
// {"from": [x, y], "to": [x, y]}, or null when the board takes no move.
extern "C" EMSCRIPTEN_KEEPALIVE const char* tw_bot_move() {
    static std::string line;
    Grid* grid = game ? game->FindObjectOfType<Grid>() : nullptr;
    const std::optional<SimBot::Move> move =
        grid ? SimBot(SimBot::Strategy::Greedy, 0).Choose(*grid) : std::optional<SimBot::Move>();
    line = move ? nlohmann::json({{"from", {move->fromX, move->fromY}}, {"to", {move->toX, move->toY}}}).dump() : "null";
    return line.c_str();
}
