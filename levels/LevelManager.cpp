/*
 * Sets up the level screen from the stored level id. Awake finds the board and the HUD, picks a
 * record, attaches the goal component its type calls for, then gives the goal to the HUD and the
 * goal, starting pieces, dimensions and colour count to the board. If no record or goal can be
 * had, it returns early and leaves the board and the HUD unconfigured.
 */
#include "levels/LevelManager.h"

#include "board/Grid.h"
#include "model/Const.h"
#include "model/Prefs.h"
#include "levels/LevelDisplay.h"
#include "levels/Level.h"
#include "levels/LevelBubble.h"
#include "levels/LevelMoves.h"
#include "levels/LevelObstacles.h"
#include "levels/LevelSeashells.h"
#include "levels/LevelTimer.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace {
template <class T>
T* ComponentOnTagged(const char* tag) {
    GameObject* object = Engine::Get().FindWithTag(tag);
    return object ? object->GetComponent<T>() : nullptr;
}

// The record for the stored id; an id the catalogue does not hold (an old save, a
// shortened catalogue) opens level 1 instead and stores that choice, so that the
// result and the "next level" path agree with what is played.
const LevelModel* ChooseRecord(const LevelDatabase& db) {
    // The 1 is the fallback for a player with no stored level yet.
    const int id = Prefs::GetInt(Const::PREFS_CURRENT_LEVEL_ID, 1);
    if (const LevelModel* record = db.Find(id)) return record;
    const LevelModel* first = db.Find(1);
    // Level 1 itself may be absent. With levels 4, 5 and 6 and a stored id of 9, level 4 opens and
    // 4 is stored.
    if (!first && !db.levels.empty()) first = &db.levels.front();
    if (!first) return nullptr;
    Log::Warning("Level " + std::to_string(id) + " is not in the catalogue; opening level " +
                 std::to_string(first->levelId) + " instead");
    Prefs::SetInt(Const::PREFS_CURRENT_LEVEL_ID, first->levelId);
    return first;
}

// Copies the star thresholds, which every goal kind has, and returns the concrete type so that the
// caller can fill in the fields of that kind.
template <class Goal>
Goal* Attach(GameObject& target, const LevelModel& record) {
    Goal* goal = target.AddComponent<Goal>();
    goal->score1Star = record.score1Star;
    goal->score2Star = record.score2Star;
    goal->score3Star = record.score3Star;
    return goal;
}
}  // namespace

// The numbers must be in place before the goal's Start runs, because Start expands the lists and
// shows the limits on the HUD. The goal sets its own type there too, so the type is not copied
// here.
Level* LevelManager::AttachGoal(GameObject& target, const LevelModel& record) {
    switch (record.type) {
    case LevelType::TIMER: {
        auto* goal = Attach<LevelTimer>(target, record);
        goal->timeInSeconds = record.timeInSeconds;
        goal->targetScore = record.targetScore;
        return goal;
    }
    case LevelType::OBSTACLE: {
        auto* goal = Attach<LevelObstacles>(target, record);
        goal->numMoves = record.numMoves;
        goal->obstacleTypes = record.obstacleTypes;
        return goal;
    }
    case LevelType::MOVES: {
        auto* goal = Attach<LevelMoves>(target, record);
        goal->numMoves = record.numMoves;
        goal->targetScore = record.targetScore;
        return goal;
    }
    case LevelType::SEASHELL: {
        auto* goal = Attach<LevelSeashells>(target, record);
        goal->numMoves = record.numMoves;
        goal->seashellCount = record.seashellCount;
        return goal;
    }
    case LevelType::BUBBLE: {
        auto* goal = Attach<LevelBubble>(target, record);
        goal->numMoves = record.numMoves;
        goal->bubbleCount = record.bubbleCount;
        return goal;
    }
    }
    // Reached when the record's type matches none of the cases, for example a bad number in the
    // data. Nothing has been attached to the target by then, and Awake logs the value.
    return nullptr;
}

void LevelManager::Awake() {
    grid = ComponentOnTagged<Grid>("Grid");
    hud = ComponentOnTagged<LevelDisplay>("HUD");
    if (!db || db->levels.empty()) {
        Log::Error("LevelManager: no level catalogue to load from");
        return;
    }
    record = ChooseRecord(*db);
    if (!record) return;
    Level* goal = AttachGoal(Object(), *record);
    if (!goal) {
        Log::Error("LevelManager: level " + std::to_string(record->levelId) + " has unknown goal kind " +
                   std::to_string(static_cast<int>(record->type)));
        return;
    }
    level = goal;
    if (LevelDisplay* h = hud.Get()) h->BindLevel(goal);
    if (Grid* g = grid.Get()) {
        g->level = goal;
        // The board gets a pointer into the record, not a copy, so the catalogue has to stay alive
        // with its levels unmoved while the board uses it.
        g->initialPieces = &record->initialPieces;
        g->xDim = record->xDim;
        g->yDim = record->yDim;
        g->colorCount = record->colorCount;
    }
}
