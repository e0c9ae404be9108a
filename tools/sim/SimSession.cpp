/*
 * Runs one game on a headless backend and turns script commands into pointer gestures, board edits
 * and frames. Commands enter through Run, which hands them to the matching method; time passes in
 * frames of the backend, and State gathers what happened since the previous state line. Board,
 * Goal and Hud share one cached lookup that is renewed when the scene changes. The log lines, the
 * sound cursor and the failed-settle flag build up between calls of State, which makes reading the
 * state a step that changes the session.
 */
#include "tools/sim/SimSession.h"

#include "board/GamePiece.h"
#include "board/Grid.h"
#include "model/Const.h"
#include "level_ui/HUD.h"
#include "platform/core/AssetPaths.h"
#include "levels/Level.h"
#include "board/ColorPiece.h"
#include "board/SeashellPiece.h"
#include "platform/core/Button.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/PrintableText.h"
#include "platform/core/Settings.h"
#include "scenes/SceneList.h"
#include "tools/sim/SimCellCode.h"
#include "tools/sim/SimStateLine.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

using ordered_json = nlohmann::ordered_json;

SimSession::SimSession(const Options& options) {
    if (!options.levelsFile.empty()) AssetPaths::SetLevelCatalogue(options.levelsFile);
    // The sink is set before the backend is created, so lines logged during its construction are
    // kept too. It captures `this`, so it must not outlive the session.
    Log::SetSink([this](LogLevel, const std::string& line) {
        // A board that logs every frame must not fill the memory before the next state line.
        if (logLines.size() < kMaxLogLines) logLines.push_back(PrintableText::Escape(line));
        else ++logLinesLeftOut;
    });
    // A player's folder keeps every write as the game does; a throwaway one need not.
    const Settings::Durability durability = !options.dataDir.empty() ? Settings::Durability::Synced
                                            : options.settingsInMemory ? Settings::Durability::MemoryOnly
                                                                       : Settings::Durability::Scratch;
    // A dataDir decides the durability even when settingsInMemory is also set; that option counts
    // only without a folder.
    backend = std::make_unique<HeadlessBackend>(options.screenWidth, options.screenHeight, durability,
                                                options.dataDir);
    backend->SetRecordDrawing(false);
    backend->GetEngine().SetUnwatched(options.unwatched);
    // Seeding comes after the backend is built and before a scene can load, so numbers drawn
    // during construction do not shift the sequence the scenes see.
    Random::Seed(options.seed);
    SceneList::Register(backend->GetEngine().Scenes());
}

// The backend goes first, while the sink and the log list still exist, so lines logged during its
// teardown have somewhere to go. The sink is then removed before the members it writes to are
// destroyed.
SimSession::~SimSession() {
    backend.reset();
    Log::SetSink({});
}

// Can be asked before a session exists, as SimReplay does to check the catalogue first.
std::string SimSession::Options::CatalogueFile() const {
    return levelsFile.empty() ? AssetPaths::LevelCatalogue() : levelsFile;
}

// The id is stored before the load, so the level scene finds it from its first frame on. Unlike
// OpenScene, this does not check that the scene is registered.
void SimSession::OpenLevel(int levelId) {
    Settings::Current()->SetInt(Const::PREFS_CURRENT_LEVEL_ID, levelId);
    backend->GetEngine().Scenes().LoadScene(Const::SCENE_LEVEL);
    RunFrames(1);
}

// An unknown name is refused before anything is loaded or any frame is run.
bool SimSession::OpenScene(const std::string& name, std::string& error) {
    if (!backend->GetEngine().Scenes().Has(name)) {
        error = "no scene named \"" + name + "\"";
        return false;
    }
    backend->GetEngine().Scenes().LoadScene(name);
    RunFrames(1);
    return true;
}

void SimSession::RunFrames(int frames) { backend->StepFrames(frames, kFrameTime); }

void SimSession::RunIdle(float seconds, bool fast) {
    // Rounds to the nearest frame: 0.25 s gives 15 frames, and 0.005 s gives none.
    const int frames = static_cast<int>(std::lround(seconds * 60));
    Level* level = Goal();
    // A screen without a goal counts as having no running clock. This is decided once, for the
    // whole wait.
    const bool clockRuns = level && level->Type() == LevelType::TIMER;
    if (!fast || clockRuns) {
        RunFrames(frames);
        return;
    }
    constexpr int kFramesPerStep = 15;
    int left = frames;
    while (left > 0) {
        // Anything still under way runs at the normal frame rate: a motion, an effect,
        // and the hint search, which looks at one cell a frame and may reshuffle.
        Engine& engine = backend->GetEngine();
        const bool still = IsSettled() && engine.Sequences().ActiveCount() == 0;
        // Capped by what is left so the wait does not overshoot: 40 frames at rest pass in steps
        // of 15, 15 and 10. Rest is tested again before each step, so motion that starts midway
        // brings back single frames.
        const int step = still ? std::min(left, kFramesPerStep) : 1;
        // One backend frame covers the time of `step` frames, so Frame() rises by less than the 60
        // per second of normal running.
        backend->StepFrames(1, kFrameTime * static_cast<float>(step));
        left -= step;
    }
}

std::uint64_t SimSession::Frame() const { return backend->GetEngine().FrameCount(); }
double SimSession::GameTime() const { return backend->GetEngine().GameTime(); }

void SimSession::RefreshLookups() const {
    Engine& engine = backend->GetEngine();
    // A scene's board, goal and HUD come with its load; the goal may be attached a
    // frame later, so an empty answer is looked up again next frame.
    const int scene = engine.Scenes().ActivePosition();
    // The cached answers stand while the scene is the same and either all three were found or this
    // frame was already searched. A screen without a board therefore costs one search per frame,
    // however often it is asked.
    if (scene == lookupScene && ((grid && goal && hud) || lookupFrame == engine.FrameCount())) return;
    lookupScene = scene;
    lookupFrame = engine.FrameCount();
    grid = engine.FindObjectOfType<Grid>();
    goal = engine.FindObjectOfType<Level>();
    hud = engine.FindObjectOfType<HUD>();
}

Grid* SimSession::Board() const {
    RefreshLookups();
    return grid.Get();
}
Level* SimSession::Goal() const {
    RefreshLookups();
    return goal.Get();
}
HUD* SimSession::Hud() const {
    RefreshLookups();
    return hud.Get();
}

bool SimSession::IsSettled() const { return SimStateLine::IsSettled(backend->GetEngine(), Board()); }

// A board already at rest returns true without running a frame. The wait is bounded twice, by
// 36000 frames and by 600 s of game time.
bool SimSession::Settle() {
    const double start = GameTime();
    for (int frame = 0; frame < kSettleLimitFrames; ++frame) {
        if (IsSettled()) {
            lastSettleFailed = false;
            return true;
        }
        if (GameTime() - start >= 600.0) break;
        RunFrames(1);
    }
    // Checked once more because the last frame run may have brought the board to rest. The flag is
    // kept for State to report.
    lastSettleFailed = !IsSettled();
    return !lastSettleFailed;
}

// Plays the gesture as press, move and release, each handled in its own frame. True means that the
// gesture was made, not that the board accepted the swap; whether the cells are neighbours is not
// checked here.
bool SimSession::Swap(int fromX, int fromY, int toX, int toY, std::string& error) {
    Grid* grid = Board();
    if (!grid) {
        error = "no board on this screen";
        return false;
    }
    if (!grid->OnBoard(fromX, fromY) || !grid->OnBoard(toX, toY)) {
        error = "cell outside the board";
        return false;
    }
    // Aims at where the piece is drawn at the moment, which can differ from its cell while it
    // moves; an empty cell falls back to the cell's own position.
    auto placeOf = [&](int x, int y) {
        if (GamePiece* piece = grid->PieceAt(x, y)) return piece->GetTransform().Position();
        return Vector3(grid->GetWorldPosition(x, y));
    };
    const Vector3 from = placeOf(fromX, fromY);
    backend->PressWorld(from);
    RunFrames(1);
    // Read only after the press frame, since the target piece may have moved during it.
    const Vector3 to = placeOf(toX, toY);
    backend->MoveWorld(to);
    RunFrames(1);
    backend->ReleaseWorld(to);
    RunFrames(1);
    return true;
}

// Works in two passes: every entry is parsed and checked before the first piece is touched, so a
// bad entry late in the list leaves the board as it was.
bool SimSession::Set(const std::vector<SimCellSetting>& cells, std::string& error) {
    Grid* grid = Board();
    if (!grid) {
        error = "no board on this screen";
        return false;
    }
    std::vector<SimCellCode> codes(cells.size());
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (!grid->OnBoard(cells[i].x, cells[i].y)) {
            error = "cell (" + std::to_string(cells[i].x) + ", " + std::to_string(cells[i].y) + ") is outside the board";
            return false;
        }
        if (!SimCellCode::Parse(cells[i].piece, codes[i], error)) return false;
        const SimCellCode& code = codes[i];
        // The water and colour limits apply only to codes that carry a colour.
        if (!code.hasColor) continue;
        // Both ends are allowed, so 0 and 100 pass while 101 is refused.
        if (code.waterLevel < 0 || code.waterLevel > kMaxWater) {
            error = "water level " + std::to_string(code.waterLevel) + " is outside 0 to " + std::to_string(kMaxWater);
            return false;
        }
        // The level deals its first colorCount colours; a rainbow's Any goes anywhere.
        if (code.color != ColorType::Any && static_cast<int>(code.color) >= grid->colorCount) {
            error = "colour " + ToString(code.color) + " is not on this level (it deals " + std::to_string(grid->colorCount) +
                    " colours)";
            return false;
        }
    }
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const SimCellCode& code = codes[i];
        // Fetched before the spawn, which takes over the cell; afterwards the old piece could no
        // longer be found there.
        GamePiece* old = grid->PieceAt(cells[i].x, cells[i].y);
        GamePiece* piece = grid->SpawnNewPiece(cells[i].x, cells[i].y, code.type);
        // The comparison guards against destroying the piece just returned. This runs before the
        // null test below, so the old piece goes even when no new one came back.
        if (old && old != piece) Engine::Get().Destroy(old->GetGameObject());
        if (!piece) continue;
        // A piece without a colour component keeps its spawned look, and the colour in the code is
        // dropped without an error.
        if (ColorPiece* color = piece->ColorComponent(); color && code.hasColor) {
            color->SetColor(code.color);
            color->SetWaterLevel(code.waterLevel);
        }
        if (SeashellPiece* seashell = piece->SeashellComponent(); seashell && code.hasSeashell)
            seashell->SetColor(code.seashell);
    }
    return true;
}

// The first button with this binding decides the outcome: if it cannot be pressed the click fails,
// and later buttons with the same binding are not tried.
bool SimSession::Click(const std::string& binding, std::string& error) {
    for (Button* button : Engine::Get().FindObjectsOfType<Button>()) {
        if (button->binding != binding) continue;
        if (!backend->ClickButton(button->GetGameObject())) {
            error = "button \"" + binding + "\" is covered or cannot be pressed";
            return false;
        }
        return true;
    }
    error = "no visible button bound to \"" + binding + "\"";
    return false;
}

// Only Swap, Set and Click can be refused. A settle that runs out of time still returns true here
// and shows up in the next state line. State does nothing, as the caller fetches the line through
// State().
bool SimSession::Run(const SimCommand& command, std::string& error) {
    switch (command.kind) {
    case SimCommand::Kind::Settle: Settle(); return true;
    case SimCommand::Kind::Frames: RunFrames(command.frames); return true;
    // 2.5 seconds become 150 frames. They run at the normal rate and do not use the longer steps
    // of RunIdle.
    case SimCommand::Kind::Wait: RunFrames(static_cast<int>(std::lround(command.seconds * 60))); return true;
    case SimCommand::Kind::Swap: return Swap(command.fromX, command.fromY, command.toX, command.toY, error);
    case SimCommand::Kind::Set: return Set(command.cells, error);
    case SimCommand::Kind::Click: return Click(command.button, error);
    case SimCommand::Kind::State: return true;
    }
    return true;
}

// The backend's event list is left as it is; the cursor remembers how far it was read, so an event
// is reported once. Kinds other than music starts and one-shots are passed over but still move the
// cursor.
std::vector<std::string> SimSession::TakeSounds() {
    std::vector<std::string> sounds;
    const auto& events = backend->Audio().Events();
    for (; soundCursor < events.size(); ++soundCursor) {
        const AudioEvent& e = events[soundCursor];
        if (e.kind == AudioEventKind::MusicStart) sounds.push_back("Music:" + e.clip);
        else if (e.kind == AudioEventKind::OneShot) sounds.push_back(SimStateLine::SoundName(e.clip));
    }
    return sounds;
}

ordered_json SimSession::State() {
    // A settle that timed out makes this line report unsettled, even if the board has come to rest
    // since.
    ordered_json state =
        SimStateLine::Describe(backend->GetEngine(), Board(), Goal(), Hud(), !lastSettleFailed && IsSettled());
    // With 1005 lines logged, the list holds the first 1000 followed by one entry that counts the
    // other 5.
    if (logLinesLeftOut > 0)
        logLines.push_back("... and " + std::to_string(logLinesLeftOut) + " more log lines, left out");
    state["log"] = logLines;
    state["sounds"] = TakeSounds();
    logLines.clear();
    logLinesLeftOut = 0;
    // Cleared so that one failed settle marks one state line and not the ones after it.
    lastSettleFailed = false;
    return state;
}
