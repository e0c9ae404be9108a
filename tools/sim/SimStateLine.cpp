/*
 * Reads the live objects of a running game into one ordered JSON value, and tells whether the game
 * has come to rest. Describe writes the plain fields itself and calls a helper for each nested
 * part, while the settled flag is passed in by the caller. A missing or hidden overlay, dialog,
 * map or guide becomes null, whereas a missing board or goal becomes an empty array. Nothing is
 * cached here, so each call looks the objects up again.
 */
#include "tools/sim/SimStateLine.h"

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
#include "levels/Level.h"
#include "levels/LevelBubble.h"
#include "levels/LevelSeashells.h"
#include "platform/core/Animator.h"
#include "platform/core/Button.h"
#include "platform/core/Engine.h"
#include "platform/core/Image.h"
#include "platform/core/PrintableText.h"
#include "platform/core/ScrollRect.h"
#include "platform/core/Settings.h"
#include "platform/core/Text.h"
#include "tools/sim/SimCellCode.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace {
using ordered_json = nlohmann::ordered_json;

// Uses thresholds instead of equality, so both (1, 1, 0) and (1, 0.92, 0.016) count as yellow.
bool IsYellow(const Color& c) { return c.r > 0.9f && c.g > 0.8f && c.b < 0.2f; }

int YellowCount(const std::vector<Ref<Image>>& images) {
    int n = 0;
    for (const auto& image : images)
        if (image && IsYellow(image->color)) ++n;
    return n;
}

// A missing text object and an empty one both give "", so the output can't tell them apart.
std::string TextOf(const Ref<Text>& text) { return text ? text->text : std::string(); }

bool Shown(const Ref<GameObject>& object) { return object && object->ActiveInHierarchy(); }

// Rounded to `digits` decimals so the state line prints 13.53, not 13.530000000000001.
double Round(double value, int digits) {
    // With digits = 2 the scale is 100: 13.528 becomes 1352.8, rounds to 1353 and comes back as
    // 13.53.
    const double scale = std::pow(10.0, digits);
    return std::round(value * scale) / scale;
}

// Whole numbers print without a fraction.
ordered_json Number(double value) {
    // 2.0 becomes the integer 2, while 0.5 stays a double. The 1e15 bound keeps the cast within
    // long long; infinity fails it and NaN fails the equality, so neither reaches the cast.
    if (value == std::floor(value) && std::fabs(value) < 1e15) return static_cast<long long>(value);
    return value;
}

ordered_json BoardState(Grid* grid) {
    ordered_json rows = ordered_json::array();
    if (!grid) return rows;
    // The outer index is y and the inner one x, so a reader addresses a cell as board[y][x].
    for (int y = 0; y < grid->yDim; ++y) {
        ordered_json row = ordered_json::array();
        for (int x = 0; x < grid->xDim; ++x) row.push_back(SimCellCode::Describe(grid->PieceAt(x, y)));
        rows.push_back(row);
    }
    return rows;
}

ordered_json TargetsState(Level* goal) {
    ordered_json targets = ordered_json::array();
    // Merges duplicates by name and keeps the order of first appearance: red, blue, red gives red
    // 2, then blue 1.
    auto add = [&](const std::string& name) {
        for (auto& entry : targets)
            if (entry["name"] == name) {
                entry["left"] = entry["left"].get<int>() + 1;
                return;
            }
        targets.push_back({{"name", name}, {"left", 1}});
    };
    // dynamic_cast on a null goal yields null, so no goal and any other kind of level both fall
    // through to an empty array.
    if (auto* glasses = dynamic_cast<LevelBubble*>(goal)) {
        for (ColorType c : glasses->bubbleListCopy) add(ToString(c));
    } else if (auto* seashells = dynamic_cast<LevelSeashells*>(goal)) {
        for (SeashellType s : seashells->seashellListCopy) add(ToString(s));
    }
    return targets;
}

ordered_json OverlayState() {
    GameOver* overlay = Engine::Get().FindObjectOfType<GameOver>();
    if (!overlay || !Shown(overlay->screenParent)) return nullptr;
    // A win needs the score parent shown and the loose text hidden; any other mix is reported as a
    // loss.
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

ordered_json DialogState() {
    LevelSelectionDialog* dialog = LevelSelectionDialog::Instance();
    if (!dialog || !dialog->GetGameObject()->ActiveInHierarchy()) return nullptr;
    // An active object isn't enough: the animator must also be in the open state. A dialog without
    // an animator counts as closed, the opposite of PauseOpen.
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

ordered_json MapState() {
    LevelMap* map = Engine::Get().FindObjectOfType<LevelMap>();
    if (!map) return nullptr;
    // Items in catalogue order, whatever order the map made them in.
    std::vector<std::pair<std::size_t, LevelMapItem*>> ordered;
    for (LevelMapItem* item : Engine::Get().FindObjectsOfType<LevelMapItem>()) {
        // atoi gives 0 for an empty or non-numeric label.
        const int id = std::atoi(TextOf(item->levelNumber).c_str());
        // Items that match no catalogue entry keep this largest index and so sort last.
        std::size_t index = SIZE_MAX;
        if (map->levelDatabase)
            for (std::size_t i = 0; i < map->levelDatabase->levels.size(); ++i)
                if (map->levelDatabase->levels[i].levelId == id) index = i;
        ordered.push_back({index, item});
    }
    // With catalogue ids 5, 3, 9, items labelled 9, 7, 5 get indexes 2, SIZE_MAX, 0 and come out
    // as 5, 9, 7. Being stable, the sort leaves items with equal indexes in the order they were
    // found, which covers all of them when there is no database.
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    ordered_json items = ordered_json::array();
    for (const auto& [index, item] : ordered) {
        const std::string label = TextOf(item->levelNumber);
        ordered_json entry;
        entry["level"] = std::atoi(label.c_str());
        // Both signs must agree: the button accepts input and the image isn't drawn with the grey
        // material.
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

ordered_json GuideState(Engine& engine) {
    FirstLevelGuide* guide = engine.FindObjectOfType<FirstLevelGuide>();
    if (!guide || !guide->IsActiveAndEnabled() || guide->CurrentStep() == FirstLevelGuide::Step::Off) return nullptr;
    return TextOf(guide->text);
}

bool PauseOpen() {
    GamePause* pause = Engine::Get().FindObjectOfType<GamePause>();
    if (!pause || !Shown(pause->screenParent)) return false;
    Animator* animator = pause->GetComponent<Animator>();
    // A pause screen still shown but in its closing state counts as closed. Without an animator,
    // being shown is enough.
    return !animator || animator->CurrentState() != "CloseDialog";
}

}  // namespace

// ordered_json prints keys in insertion order, so moving these statements changes the printed
// line.
ordered_json SimStateLine::Describe(Engine& engine, Grid* grid, Level* goal, HUD* hud, bool settled) {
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
    state["settled"] = settled;
    state["board"] = BoardState(grid);
    state["targets"] = TargetsState(goal);
    state["overlay"] = OverlayState();
    state["dialog"] = DialogState();
    const ordered_json map = MapState();
    // MapState returns items and scroll together; here they become two top-level keys. Without a
    // map, "map" is null and "scroll" is left out. Indexing a const JSON value requires the key to
    // exist, so MapState must keep writing both.
    state["map"] = map.is_null() ? ordered_json(nullptr) : map["items"];
    if (!map.is_null()) state["scroll"] = map["scroll"];
    state["pause"] = PauseOpen();
    state["guide"] = GuideState(engine);
    // Starts as an explicit object so that having no settings prints {} and not null.
    ordered_json settings = ordered_json::object();
    // Keys may hold any bytes; JSON holds only UTF-8.
    for (const auto& [key, value] : Settings::Current()->All()) settings[PrintableText::Escape(key)] = value;
    state["settings"] = settings;
    return state;
}

bool SimStateLine::IsSettled(Engine& engine, Grid* grid) {
    if (engine.Scenes().LoadPending()) return false;
    if (engine.PendingDelayedDestroys() > 0) return false;
    // A board waiting for a refill, or not yet ready for the next match, is still busy even when
    // no sequence is running.
    if (grid && (grid->needsRefill || !grid->isNextMatch)) return false;
    // The board's own sequences are the hint search or the tail of a swap already
    // covered by the flags; every other running sequence is motion or an effect.
    const std::size_t boardSequences = grid ? engine.Sequences().ActiveCount(grid) : 0;
    // Equal counts mean that the board owns every active sequence. With 3 active and 2 of them the
    // board's, one other is still running; with no grid, any sequence blocks settling.
    return engine.Sequences().ActiveCount() == boardSequences;
}

// Matches by clip name, and the first match wins. All star clips share the name "Star"; an unknown
// clip, or any clip when there is no Audio, comes back unchanged.
std::string SimStateLine::SoundName(const std::string& clip) {
    Audio* audio = Audio::Instance();
    if (!audio) return clip;
    if (clip == audio->buttonPress.name) return "ButtonClick";
    if (clip == audio->bubbleSwipeClip.name) return "BubbleSwipe";
    if (clip == audio->lineBombClip.name) return "LineBomb";
    if (clip == audio->levelFailClip.name) return "LevelFail";
    if (clip == audio->outOfMoveClicp.name) return "OutOfMove";
    for (const auto& star : audio->starClips)
        if (clip == star.name) return "Star";
    return clip;
}
