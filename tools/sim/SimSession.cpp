#include "tools/sim/SimSession.h"

#include "board/GamePiece.h"
#include "board/Grid.h"
#include "model/Audio.h"
#include "model/Const.h"
#include "front_end/LevelMap.h"
#include "front_end/LevelMapItem.h"
#include "front_end/LevelSelectionDialog.h"
#include "level_ui/FirstLevelGuide.h"
#include "level_ui/GameOver.h"
#include "level_ui/GamePause.h"
#include "level_ui/HUD.h"
#include "platform/core/AssetPaths.h"
#include "levels/Level.h"
#include "levels/LevelBubble.h"
#include "levels/LevelSeashells.h"
#include "board/ColorPiece.h"
#include "board/SeashellPiece.h"
#include "platform/core/Animator.h"
#include "platform/core/Application.h"
#include "platform/core/Button.h"
#include "platform/core/Engine.h"
#include "platform/core/Image.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/ScrollRect.h"
#include "platform/core/PrintableText.h"
#include "platform/core/Settings.h"
#include "platform/core/Text.h"
#include "scenes/SceneList.h"
#include "tools/sim/SimCellCode.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

namespace {
using ordered_json = nlohmann::ordered_json;

bool IsYellow(const Color& c) { return c.r > 0.9f && c.g > 0.8f && c.b < 0.2f; }

int YellowCount(const std::vector<Ref<Image>>& images) {
    int n = 0;
    for (const auto& image : images)
        if (image && IsYellow(image->color)) ++n;
    return n;
}

std::string TextOf(const Ref<Text>& text) { return text ? text->text : std::string(); }

bool Shown(const Ref<GameObject>& object) { return object && object->ActiveInHierarchy(); }

// Rounded to `digits` decimals so the state line prints 13.53, not 13.530000000000001.
double Round(double value, int digits) {
    const double scale = std::pow(10.0, digits);
    return std::round(value * scale) / scale;
}

// Whole numbers print without a fraction.
ordered_json Number(double value) {
    if (value == std::floor(value) && std::fabs(value) < 1e15) return static_cast<long long>(value);
    return value;
}
}  // namespace

SimSession::SimSession(const Options& options) {
    if (!options.levelsFile.empty()) AssetPaths::SetLevelCatalogue(options.levelsFile);
    Log::SetSink([this](LogLevel, const std::string& line) {
        // A board that logs every frame must not fill the memory before the next state line.
        if (logLines.size() < kMaxLogLines) logLines.push_back(PrintableText::Escape(line));
        else ++logLinesLeftOut;
    });
    backend = std::make_unique<HeadlessBackend>(options.screenWidth, options.screenHeight);
    if (!options.dataDir.empty()) {
        ownSettings = std::make_unique<Settings>(options.dataDir);
        Settings::SetCurrent(ownSettings.get());
        Application::SetPersistentDataPath(options.dataDir);
    }
    backend->SetRecordDrawing(false);
    Random::Seed(options.seed);
    SceneList::Register(backend->GetEngine().Scenes());
}

SimSession::~SimSession() {
    backend.reset();
    if (ownSettings && Settings::Current() == ownSettings.get()) Settings::SetCurrent(nullptr);
    ownSettings.reset();
    Log::SetSink({});
}

std::string SimSession::Options::CatalogueFile() const {
    return levelsFile.empty() ? AssetPaths::LevelCatalogue() : levelsFile;
}

void SimSession::OpenLevel(int levelId) {
    Settings::Current()->SetInt(Const::PREFS_CURRENT_LEVEL_ID, levelId);
    backend->GetEngine().Scenes().LoadScene(Const::SCENE_LEVEL);
    RunFrames(1);
}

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
    const int frames = static_cast<int>(std::lround(seconds * 60));
    Level* level = Goal();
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
        const int step = still ? std::min(left, kFramesPerStep) : 1;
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

bool SimSession::IsSettled() const {
    Engine& engine = backend->GetEngine();
    if (engine.Scenes().LoadPending()) return false;
    if (engine.PendingDelayedDestroys() > 0) return false;
    Grid* grid = Board();
    if (grid && (grid->needsRefill || !grid->isNextMatch)) return false;
    // The board's own sequences are the hint search or the tail of a swap already
    // covered by the flags; every other running sequence is motion or an effect.
    const std::size_t boardSequences = grid ? engine.Sequences().ActiveCount(grid) : 0;
    return engine.Sequences().ActiveCount() == boardSequences;
}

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
    lastSettleFailed = !IsSettled();
    return !lastSettleFailed;
}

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
    auto placeOf = [&](int x, int y) {
        if (GamePiece* piece = grid->PieceAt(x, y)) return piece->GetTransform().Position();
        return Vector3(grid->GetWorldPosition(x, y));
    };
    const Vector3 from = placeOf(fromX, fromY);
    backend->PressWorld(from);
    RunFrames(1);
    const Vector3 to = placeOf(toX, toY);
    backend->MoveWorld(to);
    RunFrames(1);
    backend->ReleaseWorld(to);
    RunFrames(1);
    return true;
}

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
        if (!code.hasColor) continue;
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
        GamePiece* old = grid->PieceAt(cells[i].x, cells[i].y);
        GamePiece* piece = grid->SpawnNewPiece(cells[i].x, cells[i].y, code.type);
        if (old && old != piece) Engine::Get().Destroy(old->GetGameObject());
        if (!piece) continue;
        if (ColorPiece* color = piece->ColorComponent(); color && code.hasColor) {
            color->SetColor(code.color);
            color->SetWaterLevel(code.waterLevel);
        }
        if (SeashellPiece* seashell = piece->SeashellComponent(); seashell && code.hasSeashell)
            seashell->SetColor(code.seashell);
    }
    return true;
}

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

bool SimSession::Run(const SimCommand& command, std::string& error) {
    switch (command.kind) {
    case SimCommand::Kind::Settle: Settle(); return true;
    case SimCommand::Kind::Frames: RunFrames(command.frames); return true;
    case SimCommand::Kind::Wait: RunFrames(static_cast<int>(std::lround(command.seconds * 60))); return true;
    case SimCommand::Kind::Swap: return Swap(command.fromX, command.fromY, command.toX, command.toY, error);
    case SimCommand::Kind::Set: return Set(command.cells, error);
    case SimCommand::Kind::Click: return Click(command.button, error);
    case SimCommand::Kind::State: return true;
    }
    return true;
}

ordered_json SimSession::BoardState() const {
    ordered_json rows = ordered_json::array();
    Grid* grid = Board();
    if (!grid) return rows;
    for (int y = 0; y < grid->yDim; ++y) {
        ordered_json row = ordered_json::array();
        for (int x = 0; x < grid->xDim; ++x) row.push_back(SimCellCode::Describe(grid->PieceAt(x, y)));
        rows.push_back(row);
    }
    return rows;
}

ordered_json SimSession::TargetsState() const {
    ordered_json targets = ordered_json::array();
    auto add = [&](const std::string& name) {
        for (auto& entry : targets)
            if (entry["name"] == name) {
                entry["left"] = entry["left"].get<int>() + 1;
                return;
            }
        targets.push_back({{"name", name}, {"left", 1}});
    };
    if (auto* glasses = dynamic_cast<LevelBubble*>(Goal())) {
        for (ColorType c : glasses->bubbleListCopy) add(ToString(c));
    } else if (auto* seashells = dynamic_cast<LevelSeashells*>(Goal())) {
        for (SeashellType s : seashells->seashellListCopy) add(ToString(s));
    }
    return targets;
}

ordered_json SimSession::OverlayState() const {
    GameOver* overlay = Engine::Get().FindObjectOfType<GameOver>();
    if (!overlay || !Shown(overlay->screenParent)) return nullptr;
    const bool lost = Shown(overlay->looseTextParent) || !Shown(overlay->scoreParent);
    ordered_json state;
    state["shown"] = lost ? "lose" : "win";
    state["score"] = TextOf(overlay->scoreText);
    state["scoreVisible"] = overlay->scoreText && overlay->scoreText->IsActiveAndEnabled();
    state["message"] = lost ? TextOf(overlay->looseText) : "";
    state["missing"] = lost ? TextOf(overlay->missingText) : "";
    state["yellowStars"] = YellowCount(overlay->stars);
    state["next"] = Shown(overlay->nextButton);
    return state;
}

ordered_json SimSession::DialogState() const {
    LevelSelectionDialog* dialog = LevelSelectionDialog::Instance();
    if (!dialog || !dialog->GetGameObject()->ActiveInHierarchy()) return nullptr;
    const bool open = dialog->dialogAnimation && dialog->dialogAnimation->CurrentState() == dialog->openDialog.name;
    if (!open) return nullptr;
    ordered_json state;
    state["level"] = TextOf(dialog->levelNumber);
    state["target"] = TextOf(dialog->targetText);
    state["best"] = TextOf(dialog->yourbestText);
    state["description"] = TextOf(dialog->targetDescriptionText);
    state["goal"] = TextOf(dialog->goalText);
    state["tip"] = TextOf(dialog->tipText);
    state["yellowStars"] = YellowCount(dialog->stars);
    return state;
}

ordered_json SimSession::MapState() const {
    LevelMap* map = Engine::Get().FindObjectOfType<LevelMap>();
    if (!map) return nullptr;
    // Items in catalogue order, whatever order the map made them in.
    std::vector<std::pair<std::size_t, LevelMapItem*>> ordered;
    for (LevelMapItem* item : Engine::Get().FindObjectsOfType<LevelMapItem>()) {
        const int id = std::atoi(TextOf(item->levelNumber).c_str());
        std::size_t index = SIZE_MAX;
        if (map->levelDatabase)
            for (std::size_t i = 0; i < map->levelDatabase->levels.size(); ++i)
                if (map->levelDatabase->levels[i].levelId == id) index = i;
        ordered.push_back({index, item});
    }
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    ordered_json items = ordered_json::array();
    for (const auto& [index, item] : ordered) {
        const std::string label = TextOf(item->levelNumber);
        ordered_json entry;
        entry["level"] = std::atoi(label.c_str());
        entry["unlocked"] = item->button && item->button->IsInteractable() && item->image &&
                            item->image->material != Material::Grey;
        entry["yellowStars"] = YellowCount(item->star);
        items.push_back(entry);
    }
    ordered_json state;
    state["items"] = items;
    state["scroll"] = map->scrollRect ? Round(map->scrollRect->VerticalNormalizedPosition(), 4) : 0.0;
    return state;
}

bool SimSession::PauseOpen() const {
    GamePause* pause = Engine::Get().FindObjectOfType<GamePause>();
    if (!pause || !Shown(pause->screenParent)) return false;
    Animator* animator = pause->GetComponent<Animator>();
    return !animator || animator->CurrentState() != "CloseDialog";
}

std::vector<std::string> SimSession::TakeSounds() {
    std::vector<std::string> sounds;
    const auto& events = backend->Audio().Events();
    Audio* audio = Audio::Instance();
    for (; soundCursor < events.size(); ++soundCursor) {
        const AudioEvent& e = events[soundCursor];
        if (e.kind == AudioEventKind::MusicStart) {
            sounds.push_back("Music:" + e.clip);
        } else if (e.kind == AudioEventKind::OneShot) {
            std::string name = e.clip;
            if (audio) {
                if (e.clip == audio->buttonPress.name) name = "ButtonClick";
                else if (e.clip == audio->bubbleSwipeClip.name) name = "BubbleSwipe";
                else if (e.clip == audio->lineBombClip.name) name = "LineBomb";
                else if (e.clip == audio->levelFailClip.name) name = "LevelFail";
                else if (e.clip == audio->outOfMoveClicp.name) name = "OutOfMove";
                for (const auto& star : audio->starClips)
                    if (e.clip == star.name) name = "Star";
            }
            sounds.push_back(name);
        }
    }
    return sounds;
}

ordered_json SimSession::GuideState() const {
    FirstLevelGuide* guide = backend->GetEngine().FindObjectOfType<FirstLevelGuide>();
    if (!guide || !guide->IsActiveAndEnabled() || guide->CurrentStep() == FirstLevelGuide::Step::Off) return nullptr;
    return TextOf(guide->text);
}

ordered_json SimSession::State() {
    Engine& engine = backend->GetEngine();
    Grid* grid = Board();
    Level* goal = Goal();
    HUD* hud = Hud();
    ordered_json state;
    state["scene"] = engine.Scenes().ActiveName();
    state["frame"] = engine.FrameCount();
    state["time"] = Number(Round(engine.GameTime(), 2));
    state["timeScale"] = Number(engine.TimeScale());
    state["level"] = Settings::Current()->GetInt(Const::PREFS_CURRENT_LEVEL_ID, 1);
    state["score"] = goal ? goal->CurrentScore() : 0;
    state["stars"] = hud ? hud->StarIdx() : 0;
    state["remaining"] = hud ? TextOf(hud->remainingText) : "";
    state["caption"] = hud ? TextOf(hud->remainingSubtext) : "";
    state["decided"] = grid && grid->gameOver;
    state["reported"] = grid && grid->isGameOver;
    state["won"] = goal && goal->IsWin();
    state["settled"] = !lastSettleFailed && IsSettled();
    state["board"] = BoardState();
    state["targets"] = TargetsState();
    state["overlay"] = OverlayState();
    state["dialog"] = DialogState();
    const ordered_json map = MapState();
    state["map"] = map.is_null() ? ordered_json(nullptr) : map["items"];
    if (!map.is_null()) state["scroll"] = map["scroll"];
    state["pause"] = PauseOpen();
    state["guide"] = GuideState();
    ordered_json settings = ordered_json::object();
    // Keys may hold any bytes; JSON holds only UTF-8.
    for (const auto& [key, value] : Settings::Current()->All()) settings[PrintableText::Escape(key)] = value;
    state["settings"] = settings;
    if (logLinesLeftOut > 0)
        logLines.push_back("... and " + std::to_string(logLinesLeftOut) + " more log lines, left out");
    state["log"] = logLines;
    state["sounds"] = TakeSounds();
    logLines.clear();
    logLinesLeftOut = 0;
    lastSettleFailed = false;
    return state;
}
