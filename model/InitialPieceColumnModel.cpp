/*
 * Translates between layout characters and piece kinds by searching one shared table in both
 * directions, so a new code needs a single new row.
 */
#include "model/InitialPieceColumnModel.h"

#include <array>
#include <utility>

namespace {
constexpr std::array<std::pair<char, PieceType>, 10> kCodes{{
    {'.', PieceType::EMPTY},
    {'#', PieceType::SPACE},
    {'N', PieceType::NORMAL},
    {'B', PieceType::BUBBLE},
    {'R', PieceType::ROW_CLEAR},
    {'C', PieceType::COLUMN_CLEAR},
    {'W', PieceType::RAINBOW},
    {'S', PieceType::SPAWN},
    {'E', PieceType::EXIT},
    {'H', PieceType::SEASHELLS},
}};
}  // namespace

// On an unknown character the result is false and `out` keeps its old value. Matching is by exact
// case: 'N' is NORMAL, 'n' is unknown.
bool InitialPieceColumnModel::FromChar(char code, PieceType& out) {
    for (const auto& [c, type] : kCodes)
        if (c == code) {
            out = type;
            return true;
        }
    return false;
}

char InitialPieceColumnModel::ToChar(PieceType type) {
    for (const auto& [c, t] : kCodes)
        if (t == type) return c;
    return '?';
}
