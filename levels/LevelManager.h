#pragma once

#include "model/LevelDatabase.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class Grid;
class LevelDisplay;
class Level;

// The level loader on the level screen's object tagged "Level". In its creation step it
// reads the current level id, attaches the goal of the record's kind to its own object,
// copies the goal numbers into it and configures the board and the HUD. Must be created
// before the board, whose creation step builds from what this sets.
class LevelManager : public Component {
public:
    // The catalogue; set in the scene. Shared with the goal and the board while the
    // screen lives.
    LevelDatabasePtr db;

    void Awake() override;

    // The goal attached in Awake, or null when nothing could be loaded.
    Level* GetLevel() const { return level.Get(); }
    // The record the screen was configured from, or null.
    const LevelModel* Record() const { return record; }

    // Attaches the goal for `record` to `target` and copies its numbers; null for an
    // unknown kind.
    static Level* AttachGoal(GameObject& target, const LevelModel& record);

protected:
    Ref<Grid> grid;
    Ref<LevelDisplay> hud;

private:
    Ref<Level> level;
    const LevelModel* record = nullptr;
};
