/*
 * Checks a script line in stages, from blank test and nesting depth through JSON syntax to the
 * fields of the named command, and stops at the first problem. Only the form and the numeric
 * limits are judged here; whether a cell is on the board or a piece text has a meaning is left to
 * SimSession, which runs the command. The helpers keep no state, so lines can be parsed in any
 * order.
 */
#include "tools/sim/SimScriptReader.h"

#include "platform/core/JsonNesting.h"

#include <nlohmann/json.hpp>

#include <climits>
#include <cmath>
#include <cstdint>

namespace {
using json = nlohmann::json;

// A whole number that fits an int: a larger one must not wrap onto a real cell.
bool ReadInt(const json& value, int& out) {
    // A number written as 3.0 is stored as floating point and is refused here, although its value
    // is whole.
    if (!value.is_number_integer()) return false;
    // The unsigned case is compared unsigned: read as a signed 64-bit number, 18446744073709551615
    // would become -1 and pass the range test.
    if (value.is_number_unsigned() ? value.get<std::uint64_t>() > INT_MAX
                                   : value.get<std::int64_t>() < INT_MIN || value.get<std::int64_t>() > INT_MAX)
        return false;
    out = value.get<int>();
    return true;
}

// The array and size tests must come before the indexing. When only the second number is bad, x
// has already been written, so callers must drop the result on false.
bool ReadCell(const json& value, int& x, int& y) {
    return value.is_array() && value.size() == 2 && ReadInt(value[0], x) && ReadInt(value[1], y);
}

// Pairs a missing command with a reason, which is what sets a bad line apart from a blank one.
SimScriptReader::Result Fail(std::string why) { return {std::nullopt, std::move(why)}; }

// Keys that a command does not use are ignored. A command that fails halfway is discarded whole,
// because Fail returns no part of `c`.
SimScriptReader::Result ParseObject(const json& object) {
    if (!object.is_object()) return Fail("a command must be a JSON object");
    auto doIt = object.find("do");
    if (doIt == object.end() || !doIt->is_string()) return Fail("missing \"do\" (a text naming the command)");
    const std::string name = doIt->get<std::string>();
    SimCommand c;
    if (name == "settle") {
        c.kind = SimCommand::Kind::Settle;
    } else if (name == "state") {
        c.kind = SimCommand::Kind::State;
    } else if (name == "frames") {
        c.kind = SimCommand::Kind::Frames;
        auto n = object.find("n");
        if (n == object.end() || !n->is_number_integer()) return Fail("\"frames\" needs an integer \"n\"");
        // An unsigned value too large for long long turns negative here, so the lower bound below
        // refuses it as well.
        const auto count = n->get<long long>();
        if (count < 0 || count > SimScriptReader::kMaxFrames) return Fail("\"n\" must be from 0 to 216000");
        c.frames = static_cast<int>(count);
    } else if (name == "wait") {
        c.kind = SimCommand::Kind::Wait;
        auto s = object.find("seconds");
        if (s == object.end() || !s->is_number()) return Fail("\"wait\" needs a number \"seconds\"");
        const double seconds = s->get<double>();
        // The finite test is needed because NaN compares false with both bounds. 3600 seconds
        // gives exactly 216000 frames and is still accepted, which also keeps the later conversion
        // to an int frame count in range.
        if (!std::isfinite(seconds) || seconds < 0 || seconds * 60 > SimScriptReader::kMaxFrames)
            return Fail("\"seconds\" must be from 0 to 3600");
        c.seconds = seconds;
    } else if (name == "swap") {
        c.kind = SimCommand::Kind::Swap;
        auto from = object.find("from");
        auto to = object.find("to");
        // Both lookups are tested before either iterator is dereferenced, so a missing key ends in
        // the message and not in a read past the object.
        if (from == object.end() || to == object.end() || !ReadCell(*from, c.fromX, c.fromY) ||
            !ReadCell(*to, c.toX, c.toY))
            return Fail("\"swap\" needs \"from\" and \"to\", each [x, y] with integers");
    } else if (name == "set") {
        c.kind = SimCommand::Kind::Set;
        auto cells = object.find("cells");
        if (cells == object.end() || !cells->is_array()) return Fail("\"set\" needs a list \"cells\"");
        // An empty list is accepted and yields a command that sets nothing. Entries keep their
        // order, and a cell listed twice stays in the list twice.
        for (const auto& cell : *cells) {
            if (!cell.is_object()) return Fail("each entry of \"cells\" must be an object {\"x\", \"y\", \"piece\"}");
            auto x = cell.find("x");
            auto y = cell.find("y");
            auto piece = cell.find("piece");
            int cellX = 0, cellY = 0;
            if (x == cell.end() || y == cell.end() || piece == cell.end() || !ReadInt(*x, cellX) ||
                !ReadInt(*y, cellY) || !piece->is_string())
                return Fail("each entry of \"cells\" needs integers \"x\", \"y\" and a text \"piece\"");
            c.cells.push_back({cellX, cellY, piece->get<std::string>()});
        }
    } else if (name == "click") {
        c.kind = SimCommand::Kind::Click;
        auto button = object.find("button");
        if (button == object.end() || !button->is_string()) return Fail("\"click\" needs a text \"button\"");
        c.button = button->get<std::string>();
    } else {
        return Fail("unknown command \"" + name + "\"");
    }
    return {c, ""};
}
}  // namespace

SimScriptReader::Result SimScriptReader::Parse(const std::string& line) {
    // A blank line gives neither a command nor an error, so the caller can skip it silently.
    if (line.find_first_not_of(" \t\r\n") == std::string::npos) return {std::nullopt, ""};
    if (const std::string tooDeep = JsonNesting::Check(line); !tooDeep.empty()) return Fail("nested deeper than " + std::to_string(JsonNesting::kMaxDepth) + " levels");
    // With exceptions switched off, a syntax error comes back as a discarded value, which the next
    // line turns into an error text.
    json parsed = json::parse(line, nullptr, false);
    if (parsed.is_discarded()) return Fail("not valid JSON");
    return ParseObject(parsed);
}
