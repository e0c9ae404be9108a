#pragma once

#include "model/LevelDatabase.h"
#include "platform/core/Prefab.h"

class Engine;

// "LevelSelectionScreen": the scrollable level map and its selection dialog.
class LevelSelectionScene {
public:
    static constexpr float kItemHeight = 320;

    static void Build(Engine& engine);
    // The same layout over another catalogue.
    static void BuildWith(LevelDatabasePtr db);
    // One level button: background strip, the zig-zagging content with the level's
    // picture, number and three stars.
    static Prefab LevelItem();
};
