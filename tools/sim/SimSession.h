#pragma once

#include "platform/core/Ref.h"
#include "platform/headless/HeadlessBackend.h"
#include "tools/sim/SimCommand.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Grid;
class HUD;
class Level;

// The real game on the headless backend, driven the way a player drives it: every
// scene, the pointer path, frames of 1/60 s. Tools and tests script it.
class SimSession {
public:
    struct Options {
        std::string levelsFile;     // empty: the shipped catalogue
        std::uint64_t seed = 1;
        std::string dataDir;        // empty: a fresh temporary folder, removed at the end
        int screenWidth = 1080;
        int screenHeight = 1920;
        // Without a dataDir: keep the settings in memory only (nothing to look at afterwards).
        bool settingsInMemory = false;
        // Nobody looks at the picture (Engine::SetUnwatched): effects for the eye are skipped.
        bool unwatched = false;

        // The catalogue these options play: levelsFile, or else the shipped one.
        std::string CatalogueFile() const;
    };

    static constexpr float kFrameTime = 1.0f / 60.0f;
    static constexpr int kSettleLimitFrames = 600 * 60;
    // A piece pops when its water reaches this.
    static constexpr int kMaxWater = 100;
    // Log lines kept between two state lines; the rest are only counted.
    static constexpr std::size_t kMaxLogLines = 1000;

    explicit SimSession(const Options& options);
    ~SimSession();
    SimSession(const SimSession&) = delete;
    SimSession& operator=(const SimSession&) = delete;

    // Stores the id under "current_level_id" and opens the level screen.
    void OpenLevel(int levelId);
    // False (and a message) when the scene list has no such scene.
    bool OpenScene(const std::string& name, std::string& error);

    void RunFrames(int frames);
    // Lets `seconds` of game time pass with no input. With `fast`, while the board is
    // at rest and no clock goal is running, it takes steps of up to a quarter second:
    // nothing the game decides depends on the frame size then, so the game ends as it
    // would at 1/60 s frames (only the frame count differs).
    void RunIdle(float seconds, bool fast);
    // Frames until nothing is moving; false when 600 s of game time were not enough.
    bool Settle();
    bool IsSettled() const;

    bool Swap(int fromX, int fromY, int toX, int toY, std::string& error);
    bool Set(const std::vector<SimCellSetting>& cells, std::string& error);
    bool Click(const std::string& binding, std::string& error);
    // Runs one command; a refused one reports why in `error` and changes nothing else.
    bool Run(const SimCommand& command, std::string& error);

    // The state line; also empties the log and sound lists it reports.
    nlohmann::ordered_json State();

    Grid* Board() const;
    Level* Goal() const;
    HUD* Hud() const;
    HeadlessBackend& Backend() { return *backend; }
    std::uint64_t Frame() const;
    double GameTime() const;

private:
    std::vector<std::string> TakeSounds();

    // Looked up once per scene: the lookups walk every component.
    void RefreshLookups() const;

    std::unique_ptr<HeadlessBackend> backend;
    mutable Ref<Grid> grid;
    mutable Ref<Level> goal;
    mutable Ref<HUD> hud;
    mutable std::uint64_t lookupFrame = UINT64_MAX;
    mutable int lookupScene = -2;
    std::vector<std::string> logLines;
    std::size_t logLinesLeftOut = 0;
    std::size_t soundCursor = 0;
    bool lastSettleFailed = false;
};
