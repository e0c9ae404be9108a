/*
 * Runs the simulator inside the test process: RunCli passes arguments and a script to SimCli::Run
 * and returns the exit code with both output streams, and StateLines turns the output into one
 * JSON object per line. Other tests call the script reader, cell codes, bot, worker encoding and
 * session directly. The bot and replay tests mostly play the same game twice by different routes
 * and demand equal results, so they rely on a seed fixing the whole game. Tests that need files
 * use fixed folder names under the system's temporary directory, so two copies of this program
 * running at once would disturb each other.
 */
#include "board/Grid.h"
#include "platform/core/Engine.h"
#include "platform/core/InputRecording.h"
#include "platform/core/Log.h"
#include "platform/core/Settings.h"
#include "tools/sim/SimBot.h"
#include "tools/sim/SimBotWorkers.h"
#include "tools/sim/SimCellCode.h"
#include "tools/sim/SimCli.h"
#include "tools/sim/SimScriptReader.h"
#include "tools/sim/SimSession.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using json = nlohmann::json;

// The tests below expect 0 for success, also when single script lines were refused, 1 for a
// catalogue or recording that cannot be used, and 2 for a bad command line.
struct CliRun {
    int code;
    std::string out;
    std::string err;
};

// The script arrives as the standard input of the run, so with the default empty string a play
// command would find no lines to carry out.
CliRun RunCli(std::vector<std::string> args, const std::string& input = "") {
    std::istringstream in(input);
    std::ostringstream out, err;
    const int code = SimCli::Run(args, in, out, err);
    return {code, out.str(), err.str()};
}

// Blank lines are skipped. Any other line that is not JSON makes parse throw, which fails the
// calling test, so this also checks that nothing but state lines reaches stdout.
std::vector<json> StateLines(const std::string& out) {
    std::vector<json> lines;
    std::istringstream stream(out);
    std::string line;
    while (std::getline(stream, line))
        if (!line.empty()) lines.push_back(json::parse(line));
    return lines;
}

TEST(SimScriptReader, ReadsEachCommandAndNamesWhatIsWrong) {
    struct Case {
        const char* line;
        bool ok;
        const char* errorPart;
    };
    // The lower bound matters as much as the upper one in the last row: cut to 32 bits,
    // -4294967296 would become 0, a valid coordinate.
    const Case cases[] = {
        {R"({"do":"settle"})", true, ""},
        {R"({"do":"frames","n":5})", true, ""},
        {R"({"do":"wait","seconds":1.5})", true, ""},
        {R"({"do":"swap","from":[0,1],"to":[1,1]})", true, ""},
        {R"({"do":"set","cells":[{"x":0,"y":0,"piece":"NORMAL:Blue:20"}]})", true, ""},
        {R"({"do":"click","button":"GamePause.OnPauseClick"})", true, ""},
        {R"({"do":"state"})", true, ""},
        {"not json", false, "not valid JSON"},
        {R"([1,2])", false, "object"},
        {R"({"do":"jump"})", false, "unknown command"},
        {R"({"do":"frames","n":-1})", false, "\"n\""},
        {R"({"do":"frames","n":"5"})", false, "integer"},
        {R"({"do":"wait"})", false, "seconds"},
        {R"({"do":"swap","from":[0],"to":[1,1]})", false, "[x, y]"},
        {R"({"do":"set","cells":[{"x":0,"piece":"NORMAL"}]})", false, "\"y\""},
        {R"({"do":"click"})", false, "button"},
        // Past 32 bits a cell must be refused, not wrapped onto x = 2.
        {R"({"do":"set","cells":[{"x":4294967298,"y":0,"piece":"NORMAL"}]})", false, "integers"},
        {R"({"do":"swap","from":[0,-4294967296],"to":[1,1]})", false, "[x, y]"},
    };
    for (const Case& c : cases) {
        SimScriptReader::Result r = SimScriptReader::Parse(c.line);
        EXPECT_EQ(r.command.has_value(), c.ok) << c.line;
        // An empty errorPart is found at position 0 of any string, so for the accepted lines this
        // check says nothing and only has_value counts.
        EXPECT_NE(r.error.find(c.errorPart), std::string::npos) << c.line << " -> " << r.error;
    }
    // The limit has its own message, so a deeply nested line is told apart from one that is merely
    // not valid JSON.
    const SimScriptReader::Result deep = SimScriptReader::Parse(std::string(100000, '['));
    EXPECT_NE(deep.error.find("nested deeper than 64 levels"), std::string::npos) << deep.error;
    // A blank line gives neither a command nor an error, which lets a caller pass over it without
    // reporting anything.
    EXPECT_FALSE(SimScriptReader::Parse("   ").command);
    EXPECT_TRUE(SimScriptReader::Parse("   ").error.empty());
}

TEST(SimCellCode, ParsesTheCodesTheStateLineWrites) {
    // One object is reused for all the parses, so each must replace what the last one left: BUBBLE
    // has to report no colour although an earlier code set Blue.
    SimCellCode code;
    std::string error;
    ASSERT_TRUE(SimCellCode::Parse("NORMAL:Blue:20", code, error));
    EXPECT_EQ(code.type, PieceType::NORMAL);
    EXPECT_EQ(code.color, ColorType::Blue);
    EXPECT_EQ(code.waterLevel, 20);
    ASSERT_TRUE(SimCellCode::Parse("SEASHELLS:Conch", code, error));
    EXPECT_EQ(code.seashell, SeashellType::Conch);
    ASSERT_TRUE(SimCellCode::Parse("BUBBLE", code, error));
    EXPECT_FALSE(code.hasColor);
    // A known piece is not enough. NORMAL needs its water level as well as its colour, the level
    // must be a number, and the second part of SEASHELLS must be a known shell.
    for (const char* bad : {"PEBBLE", "NORMAL:Blue", "NORMAL:Teal:20", "NORMAL:Blue:lots", "SEASHELLS:Pearl", "COUNT"})
        EXPECT_FALSE(SimCellCode::Parse(bad, code, error)) << bad;
}

TEST(SimPlay, ScriptDrivesTheRealGameAndReportsBadLines) {
    const std::string script =
        "{\"do\":\"settle\"}\n"
        "{\"do\":\"state\"}\n"
        "nonsense\n"
        "{\"do\":\"set\",\"cells\":[{\"x\":0,\"y\":0,\"piece\":\"NORMAL:Blue:20\"},"
        "{\"x\":1,\"y\":0,\"piece\":\"NORMAL:Blue:20\"},{\"x\":2,\"y\":0,\"piece\":\"NORMAL:Pink:20\"},"
        "{\"x\":2,\"y\":1,\"piece\":\"NORMAL:Blue:20\"}]}\n"
        "{\"do\":\"state\"}\n"
        "{\"do\":\"swap\",\"from\":[2,1],\"to\":[2,0]}\n"
        "{\"do\":\"settle\"}\n"
        "{\"do\":\"state\"}\n"
        "{\"do\":\"click\",\"button\":\"GameOver.OnNextClick\"}\n";
    CliRun run = RunCli({"play", "--level", "1", "--seed", "7"}, script);
    // A refused line is reported with its number and the script goes on, so two bad lines still
    // end in success and all three states are written.
    EXPECT_EQ(run.code, 0);
    EXPECT_NE(run.err.find("line 3: not valid JSON"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("line 9:"), std::string::npos) << run.err;  // a hidden button cannot be clicked
    const std::vector<json> states = StateLines(run.out);
    ASSERT_EQ(states.size(), 3u);
    EXPECT_EQ(states[0]["scene"], "LevelScreen");
    EXPECT_EQ(states[0]["caption"], "Remaining Moves");
    EXPECT_TRUE(states[0]["settled"].get<bool>());
    EXPECT_EQ(states[1]["board"][0][0], "NORMAL:Blue:20");
    // The board is indexed by row and then by column, the reverse of the script's [x, y]: this is
    // the piece set at x 2, y 0.
    EXPECT_EQ(states[1]["board"][0][2], "NORMAL:Pink:20");
    // Blue moved up into row 0 completes three blues: they merge, the move is counted.
    EXPECT_NE(states[2]["remaining"], states[0]["remaining"]);
    EXPECT_NE(std::find(states[2]["sounds"].begin(), states[2]["sounds"].end(), "BubbleSwipe"), states[2]["sounds"].end());
    EXPECT_EQ(states[2]["settings"]["current_level_id"], 1);
}

// A set the level could never hold is refused with its reason; the board stays as it was.
TEST(SimPlay, SetRefusesWaterAndColoursTheLevelCannotHave) {
    const std::string script =
        "{\"do\":\"settle\"}\n"
        "{\"do\":\"set\",\"cells\":[{\"x\":0,\"y\":0,\"piece\":\"NORMAL:Blue:-5\"}]}\n"
        "{\"do\":\"set\",\"cells\":[{\"x\":0,\"y\":0,\"piece\":\"NORMAL:Blue:99999\"}]}\n"
        "{\"do\":\"set\",\"cells\":[{\"x\":0,\"y\":0,\"piece\":\"NORMAL:Purple:20\"}]}\n"
        "{\"do\":\"set\",\"cells\":[{\"x\":0,\"y\":0,\"piece\":\"RAINBOW:Any:100\"}]}\n"
        "{\"do\":\"state\"}\n";
    CliRun run = RunCli({"play", "--level", "1"}, script);
    EXPECT_EQ(run.code, 0);
    EXPECT_NE(run.err.find("line 2: water level -5 is outside 0 to 100"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("line 3: water level 99999 is outside 0 to 100"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("line 4: colour Purple is not on this level (it deals 3 colours)"), std::string::npos) << run.err;
    // The last set is accepted: 100 is still inside the range, and Any is not held to the level's
    // three colours as Purple was. It is therefore the piece that the final state shows.
    EXPECT_EQ(run.err.find("line 5"), std::string::npos) << run.err;
    const std::vector<json> states = StateLines(run.out);
    ASSERT_EQ(states.size(), 1u);
    EXPECT_EQ(states[0]["board"][0][0], "RAINBOW:Any:100");
}

TEST(SimPlay, NavigatesFromTheWelcomeScreenIntoALevel) {
    const std::string script =
        "{\"do\":\"click\",\"button\":\"WelcomScreenUiManager.PlayClick\"}\n"
        "{\"do\":\"settle\"}\n"
        "{\"do\":\"state\"}\n"
        "{\"do\":\"click\",\"button\":\"LevelMap.LevelButtonClick:1\"}\n"
        "{\"do\":\"state\"}\n"
        "{\"do\":\"click\",\"button\":\"LevelMap.LevelButtonClick:2\"}\n"
        "{\"do\":\"click\",\"button\":\"LevelMap.PlayButtonClick\"}\n"
        "{\"do\":\"settle\"}\n"
        "{\"do\":\"state\"}\n";
    CliRun run = RunCli({"play", "--scene", "WelcomeScreen"}, script);
    EXPECT_EQ(run.code, 0);
    EXPECT_NE(run.err.find("line 6:"), std::string::npos) << "level 2 is locked: " << run.err;
    const std::vector<json> states = StateLines(run.out);
    ASSERT_EQ(states.size(), 3u);
    EXPECT_EQ(states[0]["scene"], "LevelSelectionScreen");
    ASSERT_TRUE(states[0]["map"].is_array());
    EXPECT_EQ(states[0]["map"][0]["level"], 1);
    EXPECT_TRUE(states[0]["map"][0]["unlocked"].get<bool>());
    // The map lists levels from index 0, so this is level 2. No data folder is given, so no
    // earlier progress can have unlocked it.
    EXPECT_FALSE(states[0]["map"][1]["unlocked"].get<bool>());
    ASSERT_TRUE(states[1]["dialog"].is_object());
    EXPECT_EQ(states[1]["dialog"]["level"], "Level : 1");
    EXPECT_EQ(states[2]["scene"], "LevelScreen");
    // The map belongs to the selection screen and is null in any other scene checked here, so a
    // reader must test for null before indexing it.
    EXPECT_TRUE(states[2]["map"].is_null());
}

TEST(SimValidate, ReportsEveryErrorWithItsPlaceOrASummary) {
    // With no --levels option the default catalogue is checked, so this line also fails when a
    // level in it is broken.
    EXPECT_EQ(RunCli({"validate"}).code, 0);
    const auto folder = std::filesystem::temp_directory_path() / "tidewell-sim-validate";
    std::filesystem::create_directories(folder);
    const auto broken = folder / "broken.json";
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before the next run opens the file. The catalogue holds several mistakes on purpose.
    std::ofstream(broken) << R"({"levels": [{"levelId": 2, "type": "MOVES", "xDim": 3, "yDim": 1, "colorCount": 9,
        "initialPieces": ["SSS", "N?N"]}]})";
    CliRun run = RunCli({"--levels", broken.string(), "validate"});
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("broken.json"), std::string::npos) << run.err;
    // This message and the levelId one must come from the same run: validation collects errors and
    // does not stop at the first.
    EXPECT_NE(run.err.find("column 1"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("levelId"), std::string::npos) << run.err;
    // A file that cannot be read ends with 1 like a broken one, not with the 2 of a bad command
    // line, because the arguments themselves were well formed.
    run = RunCli({"--levels", (folder / "missing.json").string(), "validate"});
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("missing.json"), std::string::npos) << run.err;
    std::filesystem::remove_all(folder);
}

TEST(SimCli, ABadCommandLineNamesItsProblemOnStderrAndExits2) {
    // Each problem is compared as the beginning of the message, so it may be shorter than the full
    // text: "--think needs a number of seconds" also matches the message that goes on with the
    // range. Some rows use /tmp and /dev/null and so need a Unix-like system.
    const struct {
        std::vector<std::string> args;
        std::string problem;
    } cases[] = {
        {{}, "no command given"},
        {{"dance"}, "unknown command \"dance\""},
        {{"--bogus"}, "unknown option --bogus"},
        {{"validate", "--bogus", "1"}, "unknown option --bogus"},
        {{"-x", "validate"}, "unknown option -x"},
        {{"validate", "--games", "3"}, "--games is not an option of validate"},
        {{"play", "--json"}, "--json is not an option of play"},
        {{"validate", "extra"}, "unexpected argument \"extra\" for validate"},
        {{"replay", "a.jsonl", "b.jsonl"}, "unexpected argument \"b.jsonl\" for replay"},
        {{"bot", "--games", "1", "--level"}, "--level needs a value"},
        {{"--seed", "x", "validate"}, "--seed needs a whole number, not \"x\""},
        {{"bot", "--level", "1"}, "bot needs --games G"},
        {{"bot", "--level", "1", "--games", "0"}, "bot needs --games G"},
        {{"bot", "--games", "1"}, "bot needs --level N or --level all"},
        {{"bot", "--level", "999", "--games", "1"}, "no level \"999\" in the catalogue"},
        {{"bot", "--level", "1", "--games", "1", "--strategy", "smart"}, "--strategy is random or greedy"},
        {{"bot", "--level", "1", "--games", "1", "--think", "-1"}, "--think needs a number of seconds"},
        {{"play", "--level", "one"}, "--level needs a whole number"},
        {{"play", "--level", "77"}, "no level \"77\" in the catalogue"},
        {{"play", "--scene", "Nowhere"}, "no scene named \"Nowhere\""},
        {{"play", "--script", "/nonexistent/script.jsonl"}, "cannot open script"},
        {{"play", "--script", "/tmp"}, "cannot open script: /tmp: is a folder"},
        {{"--data-dir", "/dev/null", "play"}, "--data-dir /dev/null is not a folder"},
        {{"bot", "--level", "1", "--games", "1", "--think", "1e9"}, "--think needs a number of seconds from 0 to 60"},
        {{"replay"}, "replay needs the recorded FILE"},
        {{"bot", "--level", "1", "--games", "1", "--jobs", "0"}, "--jobs needs a number of workers from 1 to 64"},
        {{"bot", "--level", "1", "--games", "1", "--jobs", "65"}, "--jobs needs a number of workers from 1 to 64"},
        {{"--data-dir", "/tmp", "bot", "--level", "1", "--games", "2", "--jobs", "2"},
         "--jobs above 1 cannot share one --data-dir"},
    };
    for (const auto& c : cases) {
        std::string line;
        for (const auto& a : c.args) line += a + " ";
        const CliRun run = RunCli(c.args);
        EXPECT_EQ(run.code, 2) << line;
        EXPECT_EQ(run.out, "") << line;
        // Keeps the newline with the first line. If there is none, find returns npos, adding 1
        // wraps to 0, and the empty string fails the next check.
        const std::string first = run.err.substr(0, run.err.find('\n') + 1);
        EXPECT_EQ(first.rfind("tidewell-sim: " + c.problem, 0), 0u) << line << "\n" << run.err;
        // What remains must be exactly the hint, so a second message or a full usage text on
        // stderr would fail.
        EXPECT_EQ(run.err.substr(first.size()), "Try 'tidewell-sim --help' for more information.\n") << line;
    }
}

TEST(SimCli, HelpGoesToStdoutAndSucceeds) {
    // The second case asks for help without the --games and --level that bot demands, so help must
    // be handled before the options are checked for completeness.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"--help"}, {"bot", "-h"}}) {
        const CliRun run = RunCli(args);
        EXPECT_EQ(run.code, 0);
        EXPECT_EQ(run.out.rfind("usage: tidewell-sim", 0), 0u) << run.out;
        EXPECT_EQ(run.err, "");
    }
}

TEST(SimBot, SkippingIdleTimeEndsGamesExactlyAsFrameByFrame) {
    for (int level : {1, 6, 12, 16}) {
        SimSession::Options options;
        options.seed = 3;
        // The last argument is the only difference between the two bots. With 1.5 seconds of
        // thinking before moves there is idle time to skip, and skipping must not change any
        // result compared below. The seconds played are not among them.
        SimBot::GameResult fast = SimBot(SimBot::Strategy::Greedy, 1.5f, true).Play(options, level);
        SimBot::GameResult slow = SimBot(SimBot::Strategy::Greedy, 1.5f, false).Play(options, level);
        EXPECT_EQ(fast.won, slow.won) << "level " << level;
        EXPECT_EQ(fast.score, slow.score) << "level " << level;
        EXPECT_EQ(fast.stars, slow.stars) << "level " << level;
        EXPECT_EQ(fast.moves, slow.moves) << "level " << level;
        EXPECT_TRUE(fast.finished) << "level " << level;
    }
}

TEST(SimBot, WorkersReportExactlyWhatOneProcessDoes) {
    // More workers than games on a level, and games that do not divide evenly between them.
    const std::vector<std::string> args = {"bot", "--level", "all", "--games", "2", "--json"};
    std::vector<std::string> spread = args;
    spread.insert(spread.end(), {"--jobs", "7"});
    const CliRun alone = RunCli(args);
    const CliRun shared = RunCli(spread);
    ASSERT_EQ(alone.code, 0) << alone.err;
    ASSERT_EQ(shared.code, 0) << shared.err;
    // The text must match to the byte, so neither the order in which workers finish nor the way
    // games are divided may show in the report.
    EXPECT_EQ(shared.out, alone.out);

    SimBot::GameResult odd;
    odd.levelId = 40;
    // The largest 64-bit value. Passing it through a double would round it up to
    // 18446744073709551616, and a signed type could not hold it.
    odd.seed = 18446744073709551615u;
    odd.won = true;
    odd.score = -3;
    odd.seconds = 0.1 + 0.2;  // no short decimal form
    std::size_t game = 0;
    SimBot::GameResult back;
    std::string line = SimBotWorkers::Encode(5, odd);
    ASSERT_EQ(line.back(), '\n');
    // Encode ends its line with a newline, but Decode is given the line without it, as getline
    // would deliver it.
    line.pop_back();
    ASSERT_TRUE(SimBotWorkers::Decode(line, game, back));
    EXPECT_EQ(game, 5u);
    EXPECT_EQ(back.seed, odd.seed);
    EXPECT_EQ(back.score, odd.score);
    // An exact comparison, so the encoding must keep every bit of the double. The hexadecimal form
    // in the line below does: 0x1p+0 is 1.0.
    EXPECT_EQ(back.seconds, odd.seconds);
    // The fields before the last word are complete; the line is refused because something follows
    // them. Decode must account for the whole line, not just read as many fields as it needs.
    EXPECT_FALSE(SimBotWorkers::Decode("5 40 1 1 0 10 3 12 0x1p+0 trailing", game, back));
}

TEST(SimBot, AnUnwatchedGamePlaysExactlyAsAWatchedOne) {
    // No thinking time: presses come while pictures still squash and effects still fly.
    for (int level = 1; level <= 40; ++level) {
        SimSession::Options options;
        options.seed = 5;
        SimBot bot(SimBot::Strategy::Greedy, 0.0f);
        const SimBot::GameResult unwatched = bot.Play(options, level);
        // Changed only after the first game, so Play above ran with the default settings storage.
        // The options are made anew for each level, so the change does not carry over.
        options.settingsInMemory = true;
        SimSession watched(options);
        // Guards the comparison: if this session were unwatched too, both games would take the
        // same path and their agreement would prove nothing.
        ASSERT_TRUE(watched.Backend().GetEngine().Watched());
        // The same bot plays both games, so anything it remembered from the first would show as a
        // difference here. PlayIn uses the session it is given, while Play takes options.
        const SimBot::GameResult seen = bot.PlayIn(watched, level);
        EXPECT_EQ(unwatched.score, seen.score) << "level " << level;
        EXPECT_EQ(unwatched.moves, seen.moves) << "level " << level;
        EXPECT_EQ(unwatched.won, seen.won) << "level " << level;
        EXPECT_EQ(unwatched.stars, seen.stars) << "level " << level;
        EXPECT_EQ(unwatched.seconds, seen.seconds) << "level " << level;
    }
}

TEST(SimBot, SameSeedSameGame) {
    SimSession::Options options;
    options.seed = 11;
    const SimBot bot(SimBot::Strategy::Greedy, 1.5f);
    // Each game gets its own copy of an unused bot, so state left by the first game cannot reach
    // the second.
    SimBot first = bot, second = bot;
    const auto a = first.Play(options, 2);
    const auto b = second.Play(options, 2);
    EXPECT_EQ(a.score, b.score);
    EXPECT_EQ(a.moves, b.moves);
}

}  // namespace

namespace {

TEST(SimReplay, PlaysARecordedSessionBackTheSameWayEveryTime) {
    const auto folder = std::filesystem::temp_directory_path() / "tidewell-sim-replay";
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "session.jsonl").string();
    {
        // A tap on the welcome screen's Play button: the centre of a 1080 x 1920 screen,
        // a little above the middle, where the layout puts it.
        RecordedSession start;
        start.seed = 5;
        start.pixelWidth = 1080;
        start.pixelHeight = 1920;
        InputRecording recording;
        ASSERT_TRUE(recording.Open(path, start, "test"));
        // The first number is the frame: the press comes in frame 10 and the release in frame 11
        // at the same point, which makes it a click and not a drag.
        recording.Pointer({10, RecordedPointerEvent::Kind::Press, 540, 1020});
        recording.Pointer({11, RecordedPointerEvent::Kind::Release, 540, 1020});
        // Closing at frame 40 sets the length of the replay, well after the tap, so the scene has
        // time to change. The state below must report this same frame.
        recording.Close(40);
    }
    CliRun first = RunCli({"replay", path});
    CliRun second = RunCli({"replay", path});
    ASSERT_EQ(first.code, 0) << first.err;
    // The whole output is parsed as one value, so a replay must print a single state. Anything
    // after it would make parse throw.
    const json a = json::parse(first.out);
    EXPECT_EQ(a["scene"], "LevelSelectionScreen");
    EXPECT_EQ(a["frame"], 40);
    EXPECT_EQ(first.out, second.out);

    // The catalogue checked is the one the recording played.
    {
        const std::string catalogue = (folder / "levels.json").string();
        // The text stops inside the array, so it is not valid JSON. The run can fail and name this
        // path only if the replay takes the catalogue from the recording's start line.
        std::ofstream(catalogue) << "{\"levels\": [";
        RecordedSession start;
        start.levels = catalogue;
        InputRecording recording;
        ASSERT_TRUE(recording.Open(path, start, "test"));
        recording.Close(5);
        CliRun run = RunCli({"replay", path});
        EXPECT_EQ(run.code, 1);
        EXPECT_NE(run.err.find(catalogue), std::string::npos) << run.err;
    }

    // A damaged recording is refused with its line, never thrown out of the reader.
    for (const char* start : {"{\"type\":\"start\"}", "{\"type\":\"start\",\"seed\":1,\"pixels\":[0,0],\"current_level_id\":\"2\"}",
                              "{\"type\":\"start\",\"seed\":1,\"pixels\":[0,0],\"levels\":3}"}) {
        std::ofstream(path) << start << "\n";
        CliRun broken = RunCli({"replay", path});
        EXPECT_EQ(broken.code, 1) << start;
        EXPECT_NE(broken.err.find("session.jsonl:1: the start line"), std::string::npos) << broken.err;
    }
    std::filesystem::remove_all(folder);
}

// A replay starts from the recording's settings: a player's folder given with --data-dir
// is left alone unless the flag asks for it in so many words, and both say so.
TEST(SimReplay, WritesIntoTheDataFolderOnlyWhenTheFlagSaysSo) {
    const auto folder = std::filesystem::temp_directory_path() / "tidewell-sim-replay-folder";
    // Clears what an aborted run left behind: a failed ASSERT returns at once and skips the
    // clean-up at the end.
    std::filesystem::remove_all(folder);
    const std::string data = (folder / "data").string();
    const std::string path = (folder / "old.jsonl").string();
    std::filesystem::create_directories(data);
    {
        // The player's folder stores 9 and the recording 1, so the value found later tells whose
        // settings won. The block ends both objects before the replay opens the same files.
        Settings player(data);
        ASSERT_TRUE(player.SetInt("last_comp_level_id", 9));
        RecordedSession start;
        start.settings = {{"last_comp_level_id", 1}};
        InputRecording recording;
        ASSERT_TRUE(recording.Open(path, start, "test"));
        recording.Close(3);
    }
    CliRun run = RunCli({"--data-dir", data, "replay", path});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_NE(run.err.find("the replay plays in a temporary folder; " + data + " is left as it is"), std::string::npos)
        << run.err;
    // A new Settings object reads the folder afresh, so this checks what is stored and not a value
    // held in memory.
    EXPECT_EQ(Settings(data).GetInt("last_comp_level_id"), 9);

    run = RunCli({"--data-dir", data, "replay", path, "--replay-into-data-dir"});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_NE(run.err.find("the replay stores the recording's settings in " + data), std::string::npos) << run.err;
    EXPECT_EQ(Settings(data).GetInt("last_comp_level_id"), 1);
    std::filesystem::remove_all(folder);
}

// A session on a player's folder stores there and makes no temporary folder, so a copy
// killed mid-game leaves nothing behind; without one, its temporary folder goes at the end.
TEST(SimSession, UsesThePlayersFolderOrATemporaryOneItRemoves) {
    namespace fs = std::filesystem;
    // Worked out before TMPDIR is changed, because temp_directory_path follows that variable on
    // Unix-like systems.
    const fs::path root = fs::temp_directory_path() / "tidewell-sim-folders";
    fs::remove_all(root);
    const fs::path temporary = root / "tmp", data = root / "data";
    fs::create_directories(temporary);
    fs::create_directories(data);
    const char* oldTmp = std::getenv("TMPDIR");
    // Copied now because setenv may invalidate the pointer getenv returned. Later the pointer only
    // tells whether the variable was set at all.
    const std::string savedTmp = oldTmp ? oldTmp : "";
    ::setenv("TMPDIR", temporary.c_str(), 1);
    for (const bool givenFolder : {true, false}) {
        SCOPED_TRACE(givenFolder ? "a player's folder" : "no folder");
        SimSession::Options options;
        if (givenFolder) options.dataDir = data.string();
        {
            SimSession session(options);
            Settings::Current()->SetInt("folder_check", 5);
            // The temporary folder must be empty exactly when a player's folder was given; without
            // one, the session's own folder is inside it for now.
            EXPECT_EQ(fs::is_empty(temporary), givenFolder);
        }
        // The inner block has ended, so the session is destroyed and must have removed its folder
        // by this point.
        EXPECT_TRUE(fs::is_empty(temporary));
    }
    // The environment belongs to the whole process, so tests that run later would otherwise put
    // their files in a folder that is about to be deleted.
    if (oldTmp) ::setenv("TMPDIR", savedTmp.c_str(), 1);
    else ::unsetenv("TMPDIR");
    // The second round also stored 5, but in a folder that is gone, so this value can only come
    // from the round with the player's folder.
    EXPECT_EQ(Settings(data.string()).GetInt("folder_check"), 5);
    fs::remove_all(root);
}

// A game that logs every frame between two state lines keeps only the first lines.
TEST(SimSession, LogLinesBetweenStateLinesAreCapped) {
    SimSession session(SimSession::Options{});
    // Goes 500 past the limit: the first kMaxLogLines are kept and a single note stands for the
    // rest, hence the size of one more. The count holds only while the session logs nothing of its
    // own.
    for (std::size_t i = 0; i < SimSession::kMaxLogLines + 500; ++i) Log::Warning("line " + std::to_string(i));
    const json log = session.State()["log"];
    ASSERT_EQ(log.size(), SimSession::kMaxLogLines + 1);
    EXPECT_EQ(log.back(), "... and 500 more log lines, left out");
    Log::Warning("after");
    // Asking for the state empties the log and resets the count of dropped lines, so only what was
    // logged since the last call appears.
    EXPECT_EQ(session.State()["log"].get<std::vector<std::string>>(), std::vector<std::string>{"after"});
}

// Stored keys may hold any bytes; the state line escapes what JSON cannot carry.
TEST(SimCli, AStoredKeyThatIsNotUtf8IsEscapedInTheStateLine) {
    const auto folder = std::filesystem::temp_directory_path() / "tidewell-sim-odd-key";
    std::filesystem::remove_all(folder);
    {
        Settings store(folder.string());
        // The byte 0xff never occurs in UTF-8, and nlohmann's dump throws on such a string by
        // default, so an unescaped key would lose the whole state line.
        ASSERT_TRUE(store.SetInt("bad\xff\x1b[31m", 4));
    }
    const CliRun run = RunCli({"--data-dir", folder.string(), "play"}, "{\"do\":\"state\"}\n");
    EXPECT_EQ(run.code, 0) << run.err;
    const std::vector<json> lines = StateLines(run.out);
    ASSERT_EQ(lines.size(), 1u) << run.out;
    EXPECT_EQ(lines[0]["settings"]["bad\\xff\\x1b[31m"], 4) << run.out;
    std::filesystem::remove_all(folder);
}

}  // namespace

// The first level's guide: shown the first time level 1 is played, through a merge
// and a pop, and never again once it is done; no other level shows it.
TEST(SimPlay, FirstLevelGuideShowsOnceAndIsDoneForGood) {
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "tw_sim_guide_test";
    std::filesystem::remove_all(data);
    // Puts the given piece at x 0 and 1 of row 0 and at x 2 of row 1, with a Pink in the gap, then
    // swaps the gap closed. Each call therefore adds one move and one state line.
    const auto line = [](const char* piece) {
        return std::string("{\"do\":\"set\",\"cells\":[{\"x\":0,\"y\":0,\"piece\":\"") + piece +
               "\"},{\"x\":1,\"y\":0,\"piece\":\"" + piece + "\"},{\"x\":2,\"y\":0,\"piece\":\"NORMAL:Pink:20\"},"
               "{\"x\":2,\"y\":1,\"piece\":\"" + piece + "\"}]}\n"
               "{\"do\":\"swap\",\"from\":[2,1],\"to\":[2,0]}\n{\"do\":\"settle\"}\n{\"do\":\"state\"}\n";
    };
    // Three pieces of 20 merge into 60 (no pop); three of 40 reach 120 and pop.
    const std::string firstVisit = "{\"do\":\"settle\"}\n{\"do\":\"state\"}\n" + line("NORMAL:Blue:20") +
                                   line("NORMAL:Blue:40");
    CliRun run = RunCli({"play", "--level", "1", "--data-dir", data.string()}, firstVisit);
    std::vector<json> states = StateLines(run.out);
    // One state before any move and one after each of the two moves, so the indexes below follow
    // the guide step by step.
    ASSERT_EQ(states.size(), 3u) << run.err;
    EXPECT_EQ(states[0]["guide"], "Line up three to fill them with water");
    // Leaving the guide unfinished must store nothing, or a player who quits halfway would not see
    // it again.
    EXPECT_FALSE(states[0]["settings"].contains("first_level_guide_done"));
    EXPECT_EQ(states[1]["guide"], "Fill one to the top to pop it");
    EXPECT_TRUE(states[2]["guide"].is_null());
    EXPECT_EQ(states[2]["settings"]["first_level_guide_done"], 1);

    // Both runs use the folder in which the guide was finished, so level 1 must now start without
    // it.
    for (const char* level : {"1", "2"}) {
        SCOPED_TRACE(level);
        run = RunCli({"play", "--level", level, "--data-dir", data.string()}, "{\"do\":\"settle\"}\n{\"do\":\"state\"}\n");
        states = StateLines(run.out);
        ASSERT_EQ(states.size(), 1u) << run.err;
        EXPECT_TRUE(states[0]["guide"].is_null());
    }
    // No data folder this time, so the settings are fresh and the guide is not marked as done. Its
    // absence can only be due to the level.
    run = RunCli({"play", "--level", "2"}, "{\"do\":\"settle\"}\n{\"do\":\"state\"}\n");
    states = StateLines(run.out);
    ASSERT_EQ(states.size(), 1u);
    EXPECT_TRUE(states[0]["guide"].is_null()) << "only level 1 is guided";
    std::filesystem::remove_all(data);
}
