/*
 * Turns a board piece into a short text code and such a code back into its parts. Describe and
 * Parse share the colon-separated layout, so a change to one has to be made in the other.
 */
#include "tools/sim/SimCellCode.h"

#include "board/GamePiece.h"
#include "board/ColorPiece.h"
#include "board/SeashellPiece.h"

#include <charconv>
#include <vector>

namespace {
std::vector<std::string> SplitColons(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        // There is at least one part, even for empty text, so Parse may read parts[0]. "A::B"
        // gives "A", "" and "B".
        const std::size_t colon = text.find(':', start);
        parts.push_back(text.substr(start, colon == std::string::npos ? std::string::npos : colon - start));
        if (colon == std::string::npos) return parts;
        start = colon + 1;
    }
}
}  // namespace

std::string SimCellCode::Describe(const GamePiece* piece) {
    if (!piece) return "MISSING";
    std::string code = ToString(piece->Type());
    if (const ColorPiece* color = piece->ColorComponent())
        code += ":" + ToString(color->Color()) + ":" + std::to_string(color->WaterLevel());
    else if (const SeashellPiece* seashell = piece->SeashellComponent())
        code += ":" + ToString(seashell->Color());
    return code;
}

bool SimCellCode::Parse(const std::string& text, SimCellCode& out, std::string& error) {
    const std::vector<std::string> parts = SplitColons(text);
    SimCellCode code;
    if (!ParsePieceType(parts[0], code.type) || code.type == PieceType::COUNT) {
        error = "\"" + parts[0] + "\" is not a piece type";
        return false;
    }
    if (code.type == PieceType::SEASHELLS) {
        // The shell's name may be left out; hasSeashell then stays false.
        if (parts.size() > 2 || (parts.size() == 2 && !ParseSeashellType(parts[1], code.seashell))) {
            error = "a seashell is written SEASHELLS:StarFish, SEASHELLS:Scallop or SEASHELLS:Conch";
            return false;
        }
        code.hasSeashell = parts.size() == 2;
    } else if (parts.size() > 1) {
        // A colour and its water level come together or not at all: NORMAL alone passes,
        // NORMAL:Blue does not.
        if (parts.size() != 3 || !ParseColorType(parts[1], code.color) || code.color == ColorType::Count) {
            error = "a coloured piece is written TYPE:Colour:water, as in NORMAL:Blue:20";
            return false;
        }
        const std::string& water = parts[2];
        auto [end, ec] = std::from_chars(water.data(), water.data() + water.size(), code.waterLevel);
        // Stopping short is an error too, so "20x" is refused, as is a number too large for an
        // int.
        if (ec != std::errc() || end != water.data() + water.size()) {
            error = "water level \"" + water + "\" is not a whole number";
            return false;
        }
        code.hasColor = true;
    }
    // The caller's code is written only on success.
    out = code;
    return true;
}
