#pragma once

#include <nlohmann/json.hpp>

#include <string>

class Engine;
class Grid;
class HUD;
class Level;

// The state line of a running game (scene, level, score, board, overlays, settings),
// read from the engine whatever backend runs it: the simulator prints it, the web
// page hands it to its browser test.
class SimStateLine {
public:
    // Everything but the log and the sounds; the board, goal and HUD may be null.
    static nlohmann::ordered_json Describe(Engine& engine, Grid* grid, Level* goal, HUD* hud, bool settled);
    // Nothing moving, loading or waiting to be destroyed; the board's hint search aside.
    static bool IsSettled(Engine& engine, Grid* grid);
    // The name the state line gives a one-shot clip ("ButtonClick", "Star", ...).
    static std::string SoundName(const std::string& clip);
};
