// tidewell: the desktop game.
#include "app/AppOptions.h"
#include "model/Const.h"
#include "platform/core/AssetPaths.h"
#include "platform/headless/DesktopAssets.h"
#include "model/LevelDatabase.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Settings.h"
#include "platform/core/InputRecording.h"
#include "platform/sdl/SdlBackend.h"
#include "scenes/SceneList.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#ifndef TIDEWELL_VERSION
// Used when the build defines no version; it has to be a string literal or convert to one for the
// uses below.
#define TIDEWELL_VERSION "0"
#endif

namespace {

constexpr const char* kDefaultFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Returns the exit code so that main can report and leave in one statement: 2 for a bad command
// line, 1 for the other failures.
int Fail(const std::string& message, int code = 1) {
    std::cerr << "tidewell: " << message << "\n";
    return code;
}

// Mixes in the low 32 bits of the clock, so runs still differ where random_device yields the same
// numbers each time.
std::uint32_t FreshSeed() {
    std::random_device device;
    const auto clock = static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    return device() ^ clock;
}

// The option wins over the environment, and the environment over the built-in path. A
// TIDEWELL_FONT that is set but empty counts as unset.
std::string FontPath(const AppOptions& options) {
    if (!options.fontPath.empty()) return options.fontPath;
    if (const char* env = std::getenv("TIDEWELL_FONT"); env && *env) return env;
    return kDefaultFont;
}

}  // namespace

int main(int argc, char** argv) {
    DesktopAssets::Use();
    AppOptions options;
    std::string error;
    if (!AppOptions::Parse(std::vector<std::string>(argv + 1, argv + argc), options, error))
        return Fail(error + "\nTry 'tidewell --help' for more information.", 2);
    // Answered before any file named by the options is opened, so help works even with a replay
    // path that does not exist.
    if (options.showHelp) {
        std::cout << AppOptions::Usage(options.assetsDir.empty() ? AssetPaths::Root() : options.assetsDir);
        return 0;
    }
    if (options.showVersion) {
        std::cout << "tidewell " << TIDEWELL_VERSION << "\n";
        return 0;
    }

    RecordedSession replay;
    if (!options.replayPath.empty()) {
        if (!InputRecording::Load(options.replayPath, replay, error)) return Fail(error);
        // The recorded seed replaces one from --seed, while a catalogue given with --levels wins
        // over the recorded one.
        options.seed = replay.seed;
        options.seedGiven = true;
        if (options.levelsPath.empty()) options.levelsPath = replay.levels;
        // The recorded size replaces --size only if both sides reach 100, the lower limit
        // ParseSize also uses. A recording with 0 x 0 keeps the size from the options.
        if (replay.pixelWidth >= 100 && replay.pixelHeight >= 100) {
            options.width = replay.pixelWidth;
            options.height = replay.pixelHeight;
        }
    }

    // The root and the catalogue path are set before the level database is asked for its result
    // below.
    if (!options.assetsDir.empty()) {
        if (!std::filesystem::is_directory(options.assetsDir)) return Fail("no data folder " + options.assetsDir);
        AssetPaths::SetRoot(options.assetsDir);
    }
    if (!options.levelsPath.empty()) AssetPaths::SetLevelCatalogue(options.levelsPath);
    const LevelLoadResult& catalogue = LevelDatabase::SharedLoadResult();
    if (!catalogue.Ok()) return Fail("the level catalogue cannot be used:\n" + catalogue.Describe());
    if (LevelDatabase::Shared()->levels.empty())
        return Fail("the level catalogue " + AssetPaths::LevelCatalogue() + " holds no levels");

    // Tests the flag and not the number, so "--seed 0" is honoured. The same value seeds Random
    // and goes to the backend.
    const std::uint32_t seed = options.seedGiven ? options.seed : FreshSeed();
    Random::Seed(seed);

    SdlOptions sdl;
    sdl.width = options.width;
    sdl.height = options.height;
    sdl.dataDir = options.dataDir;
    sdl.artDir = AssetPaths::Resolve("art");
    sdl.fontPath = FontPath(options);
    sdl.screenshotPath = options.screenshotPath;
    sdl.screenshotAfter = options.screenshotAfter;
    sdl.recordPath = options.recordPath;
    sdl.replayPath = options.replayPath;
    sdl.uiReportPath = options.uiReportPath;
    sdl.seed = seed;
    sdl.levelsPath = AssetPaths::LevelCatalogue();
    sdl.version = TIDEWELL_VERSION;

    // A folder that does not exist yet passes; only an existing path of another kind is refused.
    if (!sdl.dataDir.empty() && std::filesystem::exists(sdl.dataDir) && !std::filesystem::is_directory(sdl.dataDir))
        return Fail("--data-dir " + sdl.dataDir + " is not a folder");
    // A replay starts from the recorded settings; it must not overwrite the player's own.
    std::string replayFolder;
    // Parse has made sure that dataDir is not empty when this flag is set.
    if (!options.replayPath.empty() && options.replayIntoDataDir) {
        std::cerr << "tidewell: the replay stores the recording's settings in " << sdl.dataDir << "\n";
    } else if (!options.replayPath.empty()) {
        if (!sdl.dataDir.empty())
            std::cerr << "tidewell: the replay plays in a temporary folder; " << sdl.dataDir
                      << " is left as it is (--replay-into-data-dir plays it there)\n";
        const char* tmp = std::getenv("TMPDIR");
        // mkdtemp replaces the six X's in place with a unique ending, so the pattern must be a
        // writable string and must end in them.
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/tidewell-replay-XXXXXX";
        if (!mkdtemp(pattern.data())) return Fail("cannot make a folder for the replay's settings");
        // replayFolder is set only on this path, so the guard below deletes the temporary folder
        // and not one given with --data-dir.
        replayFolder = sdl.dataDir = pattern;
    }
    // Declared before the engine and the backend, so it is destroyed after them and the folder
    // outlasts both. It also runs when a later step fails and main returns early. The error_code
    // overload keeps a failed removal from throwing out of the destructor.
    struct RemoveFolder {
        std::string path;
        ~RemoveFolder() {
            std::error_code ignored;
            if (!path.empty()) std::filesystem::remove_all(path, ignored);
        }
    } removeReplayFolder{replayFolder};

    Engine engine;
    SdlBackend backend(sdl);
    if (!backend.Start(engine, error)) return Fail(error);
    if (Settings::Current() && Settings::Current()->ReadOnly())
        std::cerr << "tidewell: the game is already running on the data folder " << backend.DataDir()
                  << "; this copy opens it read-only and stores no progress\n";
    // Looks the store up at each call instead of keeping a pointer, and answers level 1 when there
    // is none.
    backend.currentLevelId = [] {
        Settings* store = Settings::Current();
        return store ? store->GetInt(Const::PREFS_CURRENT_LEVEL_ID, 1) : 1;
    };
    // The scenes are registered before the welcome scene is loaded by its name.
    SceneList::Register(engine.Scenes());
    if (!engine.Scenes().LoadScene(Const::SCENE_WELCOME)) return Fail("the game has no welcome screen");
    return backend.Run();
}
