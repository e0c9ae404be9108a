#include "tools/sim/SimScriptReader.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace {
using json = nlohmann::json;

bool ReadCell(const json& value, int& x, int& y) {
    if (!value.is_array() || value.size() != 2 || !value[0].is_number_integer() || !value[1].is_number_integer())
        return false;
    x = value[0].get<int>();
    y = value[1].get<int>();
    return true;
}

SimScriptReader::Result Fail(std::string why) { return {std::nullopt, std::move(why)}; }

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
        const auto count = n->get<long long>();
        if (count < 0 || count > SimScriptReader::kMaxFrames) return Fail("\"n\" must be from 0 to 216000");
        c.frames = static_cast<int>(count);
    } else if (name == "wait") {
        c.kind = SimCommand::Kind::Wait;
        auto s = object.find("seconds");
        if (s == object.end() || !s->is_number()) return Fail("\"wait\" needs a number \"seconds\"");
        const double seconds = s->get<double>();
        if (!std::isfinite(seconds) || seconds < 0 || seconds * 60 > SimScriptReader::kMaxFrames)
            return Fail("\"seconds\" must be from 0 to 3600");
        c.seconds = seconds;
    } else if (name == "swap") {
        c.kind = SimCommand::Kind::Swap;
        auto from = object.find("from");
        auto to = object.find("to");
        if (from == object.end() || to == object.end() || !ReadCell(*from, c.fromX, c.fromY) ||
            !ReadCell(*to, c.toX, c.toY))
            return Fail("\"swap\" needs \"from\" and \"to\", each [x, y] with integers");
    } else if (name == "set") {
        c.kind = SimCommand::Kind::Set;
        auto cells = object.find("cells");
        if (cells == object.end() || !cells->is_array()) return Fail("\"set\" needs a list \"cells\"");
        for (const auto& cell : *cells) {
            if (!cell.is_object()) return Fail("each entry of \"cells\" must be an object {\"x\", \"y\", \"piece\"}");
            auto x = cell.find("x");
            auto y = cell.find("y");
            auto piece = cell.find("piece");
            if (x == cell.end() || y == cell.end() || piece == cell.end() || !x->is_number_integer() ||
                !y->is_number_integer() || !piece->is_string())
                return Fail("each entry of \"cells\" needs integers \"x\", \"y\" and a text \"piece\"");
            c.cells.push_back({x->get<int>(), y->get<int>(), piece->get<std::string>()});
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
    if (line.find_first_not_of(" \t\r\n") == std::string::npos) return {std::nullopt, ""};
    json parsed = json::parse(line, nullptr, false);
    if (parsed.is_discarded()) return Fail("not valid JSON");
    return ParseObject(parsed);
}
