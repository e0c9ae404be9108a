/*
 * Reads one layout cell, checking each row by its own length, so a short or uneven layout reads as
 * holes.
 */
#include "model/LevelModel.h"

PieceType LevelModel::CellAt(int x, int y) const {
    if (x < 0 || y < -1) return PieceType::SPACE;
    const auto layoutRow = static_cast<std::size_t>(y + 1);
    if (layoutRow >= initialPieces.size()) return PieceType::SPACE;
    const auto& row = initialPieces[layoutRow].row;
    if (static_cast<std::size_t>(x) >= row.size()) return PieceType::SPACE;
    return row[static_cast<std::size_t>(x)];
}
