/*
 * Runs the simulator's command line: reads the arguments, checks them against a table of commands
 * and hands them to the one named. Run answers help and version first, then Parse builds the
 * Arguments that Validate, Play, Bot or Replay works from. Results go to the output stream, while
 * problems and notices go to the error stream. The exit code is 0 when the command ran through, 1
 * when its work failed and 2 when the request itself was wrong.
 */
#include "tools/sim/SimCli.h"

#include "model/LevelDatabase.h"
#include "platform/core/TextFile.h"
#include "tools/sim/SimBot.h"
#include "tools/sim/SimBotWorkers.h"
#include "tools/sim/SimReplay.h"
#include "tools/sim/SimScriptReader.h"
#include "tools/sim/SimSession.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>

#ifndef TIDEWELL_VERSION
// Used only when the build does not define a version.
#define TIDEWELL_VERSION "0"
#endif

namespace {

// This text is kept by hand beside the table in Commands, so a new command or option has to be
// entered in both.
constexpr const char* kUsage =
    "usage: tidewell-sim [--levels FILE] [--seed N] [--data-dir DIR] COMMAND ...\n"
    "commands:\n"
    "  validate                                 check the level catalogue\n"
    "  play [--level N | --scene NAME] [--script FILE]\n"
    "                                           run commands, one JSON object per line\n"
    "  bot --level N|all --games G [--strategy random|greedy] [--think SECONDS] [--jobs N] [--json]\n"
    "                                           play levels and report how they went\n"
    "  replay FILE [--replay-into-data-dir]     play back a recorded desktop session (in a\n"
    "                                           temporary folder unless the flag says --data-dir)\n"
    "  --help, --version                        print this help or the version and quit\n"
    "See docs/SIMULATOR.md.\n";

bool Contains(const std::vector<std::string>& list, const std::string& item) {
    for (const auto& x : list)
        if (x == item) return true;
    return false;
}

// The common options end up in session and the command's own in options, keyed with their dashes.
// That way Misfit has only the command's own to check.
struct Arguments {
    SimSession::Options session;
    std::string command;
    std::map<std::string, std::string> options;
    std::vector<std::string> positional;
    std::vector<std::string> flags;
    bool HasFlag(const std::string& f) const { return Contains(flags, f); }
};

template <class T>
bool ParseNumber(const std::string& text, T& out) {
    // The whole text has to be the number: "12x", " 12" and "+12" all fail, and so does a value
    // too large for the type. After "12x" the 12 has already been stored, so the output counts
    // only on true.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// The bot thinks at most this long before a move; more would stall a game for nothing.
constexpr float kMaxThinkSeconds = 60;

bool ParseSeconds(const std::string& text, float& out) {
    std::istringstream stream(text);
    stream >> out;
    // Reaching the end of the text is part of the test, so "1.5" passes and "1.5s" does not. The
    // range check also keeps out negative times.
    return stream && stream.eof() && std::isfinite(out) && out >= 0 && out <= kMaxThinkSeconds;
}

// A wrong command line: one line naming the problem, one pointing at the help.
int CommandLineError(std::ostream& err, const std::string& problem) {
    err << "tidewell-sim: " << problem << "\nTry 'tidewell-sim --help' for more information.\n";
    // Kept apart from 1, so a script can tell a wrong request from work that failed.
    return 2;
}

// What each command accepts besides the common options (--levels, --seed, --data-dir).
struct CommandShape {
    const char* name;
    std::vector<std::string> options;  // each takes the next argument as its value
    std::vector<std::string> flags;    // take no value
    std::size_t arguments;             // at most this many plain arguments
};

const std::vector<CommandShape>& Commands() {
    // Built once and kept for the whole run, so the pointers FindCommand gives out stay valid.
    static const std::vector<CommandShape> commands = {
        {"validate", {}, {}, 0},
        {"play", {"--level", "--scene", "--script"}, {}, 0},
        {"bot", {"--level", "--games", "--strategy", "--think", "--jobs"}, {"--json"}, 0},
        {"replay", {}, {"--replay-into-data-dir"}, 1},
    };
    return commands;
}

const CommandShape* FindCommand(const std::string& name) {
    for (const CommandShape& shape : Commands())
        if (name == shape.name) return &shape;
    return nullptr;
}

bool IsCommonOption(const std::string& name) { return name == "--levels" || name == "--seed" || name == "--data-dir"; }

// Some command knows it; whether the one given does is checked once the command is known.
bool IsKnownOption(const std::string& name, bool& isFlag) {
    isFlag = false;
    if (IsCommonOption(name)) return true;
    // Parse needs the kind before it knows the command, to tell whether the next argument is a
    // value. The first command that lists the name decides, so a name must not be a flag in one
    // command and take a value in another.
    for (const CommandShape& shape : Commands()) {
        if (Contains(shape.flags, name)) {
            isFlag = true;
            return true;
        }
        if (Contains(shape.options, name)) return true;
    }
    return false;
}

// "-" alone is a plain argument; anything else starting with a dash is an option.
bool LooksLikeOption(const std::string& arg) { return arg.size() > 1 && arg[0] == '-'; }

// Empty when the command line fits its command, else the problem.
std::string Misfit(const Arguments& a) {
    // The command is checked first, because the checks below need its shape.
    if (a.command.empty()) return "no command given";
    const CommandShape* shape = FindCommand(a.command);
    if (!shape) return "unknown command \"" + a.command + "\"";
    for (const auto& [name, value] : a.options)
        if (!Contains(shape->options, name)) return name + " is not an option of " + a.command;
    for (const auto& flag : a.flags)
        if (!Contains(shape->flags, flag)) return flag + " is not an option of " + a.command;
    // The first argument too many is named: replay takes one, so with two files the message shows
    // the second, positional[1].
    if (a.positional.size() > shape->arguments)
        return "unexpected argument \"" + a.positional[shape->arguments] + "\" for " + a.command;
    return "";
}

// Options may stand before or after the command; each but a flag takes the next argument.
std::optional<Arguments> Parse(const std::vector<std::string>& args, std::string& problem) {
    Arguments a;
    // A fixed default: runs without --seed all start from the same seed.
    a.session.seed = 1;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (!LooksLikeOption(arg)) {
            // The first plain argument is the command, and later ones are its arguments. Option
            // values do not get here, since they are consumed together with their option.
            if (a.command.empty()) a.command = arg;
            else a.positional.push_back(arg);
            continue;
        }
        bool isFlag = false;
        if (!IsKnownOption(arg, isFlag)) {
            problem = "unknown option " + arg;
            return std::nullopt;
        }
        if (isFlag) {
            a.flags.push_back(arg);
            continue;
        }
        if (i + 1 >= args.size()) {
            problem = arg + " needs a value";
            return std::nullopt;
        }
        // The next argument is taken as it stands, even with a leading dash, so "--level -1"
        // stores "-1". Advancing i keeps the value from being read again as an argument. A
        // repeated option keeps its last value.
        const std::string& value = args[++i];
        if (arg == "--levels") a.session.levelsFile = value;
        else if (arg == "--data-dir") a.session.dataDir = value;
        else if (arg == "--seed") {
            if (!ParseNumber(value, a.session.seed)) {
                problem = "--seed needs a whole number, not \"" + value + "\"";
                return std::nullopt;
            }
        } else a.options[arg] = value;
    }
    // This waits until all arguments are read, because options may come before the command they
    // belong to.
    problem = Misfit(a);
    if (!problem.empty()) return std::nullopt;
    return a;
}

bool LoadCatalogue(const Arguments& a, LevelDatabase& db, std::ostream& err, LevelLoadResult* result = nullptr) {
    LevelLoadResult loaded = LevelDatabase::Load(a.session.CatalogueFile(), db);
    if (result) *result = loaded;
    if (!loaded.Ok()) {
        // A caller that passes a result gets the errors in it and prints them itself; otherwise
        // they are described here.
        if (!result) err << loaded.Describe() << "\n";
        return false;
    }
    return true;
}

int Validate(const Arguments& a, std::ostream& out, std::ostream& err) {
    LevelDatabase db;
    LevelLoadResult result;
    const bool ok = LoadCatalogue(a, db, err, &result);
    // Warnings are printed whether or not the catalogue is valid; only errors lead to exit code 1.
    for (const auto& w : result.warnings) err << "warning: " << w << "\n";
    if (!ok) {
        for (const auto& e : result.errors) err << e << "\n";
        return 1;
    }
    // The map sorts by name, so the kinds are listed in the same order whatever the order of the
    // levels.
    std::map<std::string, int> kinds;
    for (const auto& level : db.levels) ++kinds[ToString(level.type)];
    out << a.session.CatalogueFile() << ": " << db.levels.size() << " levels valid (";
    bool first = true;
    for (const auto& [kind, count] : kinds) {
        out << (first ? "" : ", ") << kind << " " << count;
        first = false;
    }
    out << "), " << result.warnings.size() << " warnings\n";
    return 0;
}

int Play(const Arguments& a, std::istream& in, std::ostream& out, std::ostream& err) {
    LevelDatabase db;
    if (!LoadCatalogue(a, db, err)) return 1;
    SimSession session(a.session);
    // When both are given, --scene wins and --level is not even read.
    if (auto scene = a.options.find("--scene"); scene != a.options.end()) {
        std::string error;
        if (!session.OpenScene(scene->second, error)) return CommandLineError(err, error);
    } else {
        int level = 1;
        if (auto it = a.options.find("--level"); it != a.options.end() && !ParseNumber(it->second, level))
            return CommandLineError(err, "--level needs a whole number, not \"" + it->second + "\"");
        // The game would quietly open level 1 instead; a script meant for another level must not run.
        if (!db.Find(level)) return CommandLineError(err, "no level \"" + std::to_string(level) + "\" in the catalogue");
        session.OpenLevel(level);
    }
    // Declared out here because script may point to it for the whole loop below.
    std::istringstream file;
    std::istream* script = &in;
    if (auto it = a.options.find("--script"); it != a.options.end()) {
        std::string text, error;
        // A script file is read whole before the first command runs, while standard input is read
        // line by line as it arrives.
        if (!TextFile::Read(it->second, text, error)) return CommandLineError(err, "cannot open script: " + error);
        file.str(std::move(text));
        script = &file;
    }
    std::string line;
    int number = 0;
    while (std::getline(*script, line)) {
        ++number;
        const SimScriptReader::Result parsed = SimScriptReader::Parse(line);
        // A line that yields neither a command nor an error is passed over silently, but it still
        // counts in the line numbers.
        if (!parsed.command) {
            if (!parsed.error.empty()) err << "line " << number << ": " << parsed.error << "; skipped\n";
            continue;
        }
        std::string error;
        // A failed command is reported and the script goes on, so the exit code stays 0 and a
        // caller has to watch the error stream. A state command prints its line even after an
        // error.
        if (!session.Run(*parsed.command, error)) err << "line " << number << ": " << error << "\n";
        // Flushed at once, so a program that feeds commands through a pipe can read each state
        // before it sends the next.
        if (parsed.command->kind == SimCommand::Kind::State) out << session.State().dump() << "\n" << std::flush;
    }
    return 0;
}

struct LevelSummary {
    int levelId = 0;
    std::vector<SimBot::GameResult> games;
};

nlohmann::ordered_json SummaryJson(const LevelSummary& s, bool timed) {
    const double n = static_cast<double>(s.games.size());
    double wins = 0, mean = 0, used = 0;
    int starCounts[4] = {0, 0, 0, 0};
    for (const auto& g : s.games) {
        wins += g.won ? 1 : 0;
        mean += g.score;
        // Timed levels are measured in seconds and the others in moves, and the key written below
        // changes to match.
        used += timed ? g.seconds : g.moves;
        // The clamp keeps the index inside the four counters.
        ++starCounts[std::clamp(g.stars, 0, 3)];
    }
    mean = n > 0 ? mean / n : 0;
    double variance = 0;
    for (const auto& g : s.games) variance += (g.score - mean) * (g.score - mean);
    // The sample spread, divided by n - 1: scores 1000, 2000 and 3000 have mean 2000 and squares
    // summing to 2000000, so the spread is the root of 1000000, which is 1000. A single game has
    // spread 0.
    const double spread = n > 1 ? std::sqrt(variance / (n - 1)) : 0;
    nlohmann::ordered_json j;
    j["level"] = s.levelId;
    j["games"] = s.games.size();
    j["winRate"] = n > 0 ? wins / n : 0;
    // Rounded to one decimal: 1234.56 becomes 12346 / 10 = 1234.6. The win rate and star shares
    // stay unrounded fractions from 0 to 1.
    j["meanScore"] = std::round(mean * 10) / 10;
    j["scoreSpread"] = std::round(spread * 10) / 10;
    j["stars"] = {n > 0 ? starCounts[0] / n : 0, n > 0 ? starCounts[1] / n : 0, n > 0 ? starCounts[2] / n : 0,
                  n > 0 ? starCounts[3] / n : 0};
    j[timed ? "meanSecondsUsed" : "meanMovesUsed"] = n > 0 ? std::round(used / n * 10) / 10 : 0;
    return j;
}

int Bot(const Arguments& a, std::ostream& out, std::ostream& err) {
    LevelDatabase db;
    if (!LoadCatalogue(a, db, err)) return 1;
    int games = 1;
    // There is no default for the number of games: leaving --games out is an error, just like 0.
    if (auto it = a.options.find("--games"); it == a.options.end() || !ParseNumber(it->second, games) || games < 1)
        return CommandLineError(err, "bot needs --games G with G of at least 1");
    SimBot::Strategy strategy = SimBot::Strategy::Greedy;
    if (auto it = a.options.find("--strategy"); it != a.options.end()) {
        if (it->second == "random") strategy = SimBot::Strategy::Random;
        else if (it->second != "greedy")
            return CommandLineError(err, "--strategy is random or greedy, not \"" + it->second + "\"");
    }
    float think = 1.5f;
    if (auto it = a.options.find("--think"); it != a.options.end() && !ParseSeconds(it->second, think))
        return CommandLineError(err, "--think needs a number of seconds from 0 to 60, not \"" + it->second + "\"");
    std::vector<int> levels;
    auto levelOption = a.options.find("--level");
    if (levelOption == a.options.end()) return CommandLineError(err, "bot needs --level N or --level all");
    if (levelOption->second == "all") {
        for (const auto& level : db.levels) levels.push_back(level.levelId);
    } else {
        int id = 0;
        // Checked before anything is played, so a mistyped level costs no games.
        if (!ParseNumber(levelOption->second, id) || !db.Find(id))
            return CommandLineError(err, "no level \"" + levelOption->second + "\" in the catalogue");
        levels.push_back(id);
    }
    int jobs = 1;
    if (auto it = a.options.find("--jobs"); it != a.options.end()) {
        if (!ParseNumber(it->second, jobs) || jobs < 1 || jobs > SimBotWorkers::kMostWorkers)
            return CommandLineError(err, "--jobs needs a number of workers from 1 to " +
                                             std::to_string(SimBotWorkers::kMostWorkers) + ", not \"" + it->second + "\"");
        // With a data folder SimBot::Play does not keep the settings in memory, so one game can
        // find what the game before it stored. Side by side, that order would be lost.
        if (jobs > 1 && !a.session.dataDir.empty())
            return CommandLineError(err, "--jobs above 1 cannot share one --data-dir: its games carry progress in turn");
    }
    SimBot bot(strategy, think);
    const std::size_t perLevel = static_cast<std::size_t>(games);
    std::string failure;
    // Games are numbered level by level. With levels 4 and 7, 3 games each and seed 10, game 4 is
    // level 7 (4 / 3 = 1) with seed 11 (4 % 3 = 1). Each level thus meets the same seeds, and the
    // number of jobs does not alter them.
    const auto played = SimBotWorkers::Run(
        levels.size() * perLevel, jobs,
        [&](std::size_t game) {
            SimSession::Options options = a.session;
            options.seed = a.session.seed + static_cast<std::uint64_t>(game % perLevel);
            return bot.Play(options, levels[game / perLevel]);
        },
        failure);
    if (!played) {
        err << "bot: " << failure << "\n";
        return 1;
    }
    // Filled in both modes, because the table below reads its figures from the same JSON objects.
    nlohmann::ordered_json report = nlohmann::ordered_json::array();
    if (!a.HasFlag("--json"))
        out << "level  kind      games  win%   mean score  spread  0*    1*    2*    3*    mean used\n";
    for (std::size_t l = 0; l < levels.size(); ++l) {
        const int id = levels[l];
        LevelSummary summary{id, {}};
        // Results come back in game order, so each level's games are one unbroken slice.
        summary.games.assign(played->begin() + static_cast<std::ptrdiff_t>(l * perLevel),
                             played->begin() + static_cast<std::ptrdiff_t>((l + 1) * perLevel));
        const LevelModel* record = db.Find(id);
        const bool timed = record && record->type == LevelType::TIMER;
        nlohmann::ordered_json j = SummaryJson(summary, timed);
        j["kind"] = record ? ToString(record->type) : "";
        report.push_back(j);
        if (!a.HasFlag("--json")) {
            // A width holds for one value only, but the precision stays until changed. That is why
            // it is set anew for the win rate (0), the scores (1), the star shares (2) and the
            // mean used (1).
            out << std::left << std::setw(7) << id << std::setw(10) << j["kind"].get<std::string>() << std::setw(7)
                << games << std::setw(7) << std::fixed << std::setprecision(0) << j["winRate"].get<double>() * 100
                << std::setw(12) << std::setprecision(1) << j["meanScore"].get<double>() << std::setw(8)
                << j["scoreSpread"].get<double>() << std::setprecision(2);
            for (int s = 0; s < 4; ++s) out << std::setw(6) << j["stars"][static_cast<std::size_t>(s)].get<double>();
            out << std::setprecision(1) << j[timed ? "meanSecondsUsed" : "meanMovesUsed"].get<double>()
                << (timed ? " s" : " moves") << "\n"
                << std::flush;
        }
    }
    // With --json nothing else goes to the output stream, so the whole of it parses as one array.
    if (a.HasFlag("--json")) out << report.dump(2) << "\n";
    return 0;
}

int Replay(const Arguments& a, std::ostream& out, std::ostream& err) {
    if (a.positional.empty()) return CommandLineError(err, "replay needs the recorded FILE");
    // A replay stores the recording's settings: never into a player's folder unless asked.
    SimSession::Options options = a.session;
    // Without a data folder neither branch applies, and the flag alone changes nothing.
    if (!options.dataDir.empty() && a.HasFlag("--replay-into-data-dir")) {
        err << "tidewell-sim: the replay stores the recording's settings in " << options.dataDir << "\n";
    } else if (!options.dataDir.empty()) {
        err << "tidewell-sim: the replay plays in a temporary folder; " << options.dataDir
            << " is left as it is (--replay-into-data-dir plays it there)\n";
        // This must happen before the replay starts, since the options are all it learns about
        // folders.
        options.dataDir.clear();
    }
    // The catalogue is checked by the replay itself: the recording names the one it played.
    std::string error;
    std::optional<nlohmann::ordered_json> state = SimReplay::Run(a.positional[0], options, error);
    if (!state) {
        err << "tidewell-sim: " << error << "\n";
        return 1;
    }
    out << state->dump() << "\n";
    return 0;
}

}  // namespace

int SimCli::Run(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err) {
    // Looked for before any parsing, so they work beside a faulty command line and even in the
    // place of an option's value. The first of them wins.
    for (const auto& arg : args) {
        if (arg == "--help" || arg == "-h") {
            out << kUsage;
            return 0;
        }
        if (arg == "--version") {
            out << "tidewell-sim " << TIDEWELL_VERSION << "\n";
            return 0;
        }
    }
    std::string problem;
    std::optional<Arguments> a = Parse(args, problem);
    if (!a) return CommandLineError(err, problem);
    // A folder that does not exist yet is accepted; only a path taken by something else is
    // refused.
    if (const std::string& dir = a->session.dataDir; !dir.empty() && std::filesystem::exists(dir) &&
                                                    !std::filesystem::is_directory(dir))
        return CommandLineError(err, "--data-dir " + dir + " is not a folder");
    if (a->command == "validate") return Validate(*a, out, err);
    if (a->command == "play") return Play(*a, in, out, err);
    if (a->command == "bot") return Bot(*a, out, err);
    // Parse lets through only commands from the table, so what is left here is replay. A command
    // added to the table needs its own line above, or it would run as a replay.
    return Replay(*a, out, err);
}
