/*
 * Turns the desktop game's argument list into a checked AppOptions, or into one error message.
 * Parse walks the arguments once, filling a local copy, with small helpers fetching values and
 * converting numbers. Rules that tie two options together are tested after the walk, since options
 * may come in any order. The caller's struct is written only when everything has passed.
 */
#include "app/AppOptions.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>

namespace {

// Takes decimal digits up to 4294967295 and leaves `out` alone on failure. A leading sign is
// refused first because strtoull would accept it and wrap: "-18446744073709551615" would come out
// as 1. The test on `*end` rejects trailing text such as "7a".
bool ParseUnsigned32(const std::string& text, std::uint32_t& out) {
    if (text.empty() || text[0] == '-' || text[0] == '+') return false;
    errno = 0;
    char* end = nullptr;
    const unsigned long long value = std::strtoull(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || value > std::numeric_limits<std::uint32_t>::max()) return false;
    out = static_cast<std::uint32_t>(value);
    return true;
}

// Accepts zero and fractions, so "1.5" gives 1.5. The empty text needs its own test, because
// strtod then stops at the terminator and looks finished. strtod also reads "inf" and "nan", which
// isfinite turns away. Negative values are refused, which keeps -1 free to mean that no time was
// given.
bool ParseSeconds(const std::string& text, double& out) {
    errno = 0;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (text.empty() || errno != 0 || *end != '\0' || !std::isfinite(value) || value < 0) return false;
    out = value;
    return true;
}

}  // namespace

bool AppOptions::ParseSize(const std::string& text, int& width, int& height) {
    const std::size_t x = text.find('x');
    // Both sides of the x must hold something: "x960" and "540x" stop here. A second x, as in
    // "540x960x2", fails below, because the right half "960x2" is not a number.
    if (x == std::string::npos || x == 0 || x + 1 >= text.size()) return false;
    std::uint32_t w = 0, h = 0;
    if (!ParseUnsigned32(text.substr(0, x), w) || !ParseUnsigned32(text.substr(x + 1), h)) return false;
    if (w < 100 || h < 100 || w > 10000 || h > 10000) return false;
    // Written only after both numbers have passed, so a failed call leaves width and height as
    // they were.
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

bool AppOptions::Parse(const std::vector<std::string>& args, AppOptions& into, std::string& error) {
    AppOptions o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // "--name=value" is the same as "--name value".
        std::string arg = args[i];
        std::optional<std::string> attached;
        // Only arguments starting with two dashes are split, and at the first equals sign:
        // "--data-dir=a=b" gives the value "a=b". "-h=1" stays whole and ends as an unknown
        // option.
        if (const std::size_t eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            attached = arg.substr(eq + 1);
            arg.resize(eq);
        }
        // Prefers the attached value, even an empty one. Otherwise it takes the next argument
        // whatever it looks like and moves the loop's own `i` past it, so the value is not read
        // again as an option.
        auto value = [&](std::string& out) {
            if (attached) {
                out = *attached;
                return true;
            }
            if (i + 1 >= args.size()) {
                error = arg + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        auto flag = [&](bool& out) {
            if (attached) {
                error = arg + " takes no value";
                return false;
            }
            out = true;
            return true;
        };
        std::string v;
        // Parsing goes on after this flag, so "--help --bogus" still fails on the second argument.
        if (arg == "--help" || arg == "-h") {
            if (!flag(o.showHelp)) return false;
        } else if (arg == "--version") {
            if (!flag(o.showVersion)) return false;
        } else if (arg == "--data-dir") {
            if (!value(o.dataDir)) return false;
        } else if (arg == "--levels") {
            if (!value(o.levelsPath)) return false;
        } else if (arg == "--assets") {
            if (!value(o.assetsDir)) return false;
        } else if (arg == "--font") {
            if (!value(o.fontPath)) return false;
        } else if (arg == "--record") {
            if (!value(o.recordPath)) return false;
        } else if (arg == "--replay") {
            if (!value(o.replayPath)) return false;
        } else if (arg == "--replay-into-data-dir") {
            if (!flag(o.replayIntoDataDir)) return false;
        } else if (arg == "--screenshot") {
            if (!value(o.screenshotPath)) return false;
        } else if (arg == "--ui-report") {
            if (!value(o.uiReportPath)) return false;
        } else if (arg == "--seed") {
            if (!value(v)) return false;
            if (!ParseUnsigned32(v, o.seed)) {
                error = "--seed needs a whole number from 0 to 4294967295, not \"" + v + "\"";
                return false;
            }
            // Zero is a valid seed, so a separate flag records that one was given.
            o.seedGiven = true;
        } else if (arg == "--size") {
            if (!value(v)) return false;
            if (!ParseSize(v, o.width, o.height)) {
                error = "--size needs WIDTHxHEIGHT, each 100 to 10000 (like 540x960), not \"" + v + "\"";
                return false;
            }
        } else if (arg == "--after") {
            if (!value(v)) return false;
            if (!ParseSeconds(v, o.screenshotAfter)) {
                error = "--after needs a number of seconds, not \"" + v + "\"";
                return false;
            }
        } else if (arg.empty() || arg[0] != '-') {
            // The empty argument is tested first, before its first character is looked at.
            error = "unexpected argument \"" + arg + "\" (the game takes options only)";
            return false;
        } else {
            error = "unknown option " + arg;
            return false;
        }
    }
    // A negative time means --after was not given, as ParseSeconds lets no negative through.
    // "--after 0" therefore counts as given.
    if (!o.screenshotPath.empty() && o.screenshotAfter < 0) {
        error = "--screenshot needs --after SECONDS";
        return false;
    }
    if (o.screenshotPath.empty() && o.screenshotAfter >= 0) {
        error = "--after goes with --screenshot FILE";
        return false;
    }
    // An empty path counts as not given, so "--data-dir=" fails here too.
    if (o.replayIntoDataDir && (o.replayPath.empty() || o.dataDir.empty())) {
        error = "--replay-into-data-dir goes with --replay FILE and --data-dir DIR";
        return false;
    }
    // Both paths are empty in an ordinary run, hence the first test.
    if (!o.recordPath.empty() && o.recordPath == o.replayPath) {
        error = "--record and --replay name the same file";
        return false;
    }
    into = o;
    return true;
}

// The option list here is separate from the chain in Parse, so a new option has to be added in
// both places.
std::string AppOptions::Usage(const std::string& dataFolder) {
    return "Usage: tidewell [options]\n"
           "Tidewell Pop, the match-three puzzle game.\n"
           "\n"
           "  --data-dir DIR         keep the settings (progress, sound) in DIR\n"
           "  --levels FILE          play the level catalogue FILE\n"
           "  --assets DIR           the game's data folder (art, levels.json)\n"
           "  --font FILE            the TrueType font for labels\n"
           "  --seed N               seed the game's random numbers (0 to 4294967295)\n"
           "  --size WxH             window size, like 540x960\n"
           "  --record FILE          write the seed, the level and every pointer event as JSON lines\n"
           "  --replay FILE          play a recording again, exactly, in a temporary data folder\n"
           "  --replay-into-data-dir with --replay and --data-dir: store the recording's settings there\n"
           "  --screenshot FILE      with --after: save a PNG of the window, then quit\n"
           "  --after SECONDS        when to take the screenshot, in game seconds\n"
           "  --ui-report FILE       write where the buttons and pieces are, as JSON lines (tests)\n"
           "  --version              print the version and quit\n"
           "  --help                 print this help and quit\n"
           "\n"
           "An option's value may also follow an equals sign: --seed=7.\n"
           "\n"
           "Environment: TIDEWELL_ASSETS (data folder), TIDEWELL_FONT (font file),\n"
           "SDL_AUDIODRIVER=dummy (no sound device).\n"
           "Data folder: " +
           dataFolder + "\n";
}
