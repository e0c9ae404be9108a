/*
 * Walks the pieces array column by column and returns a gtest failure for the first cell that
 * breaks the ownership rule, or success once every cell has passed. The array's sizes are compared
 * with xDim and yDim before anything is indexed by them, so a misshapen board gives a message
 * instead of an out-of-range read.
 */
#pragma once

#include "board/GamePiece.h"
#include "board/Grid.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

// The board's ownership rule: every cell holds exactly one live piece object, no live
// piece stands in two cells, and each piece knows its own cell and board.
inline ::testing::AssertionResult BoardIsConsistent(const Grid& grid) {
    if (static_cast<int>(grid.pieces.size()) != grid.xDim)
        return ::testing::AssertionFailure() << "the board has " << grid.pieces.size() << " columns, xDim is " << grid.xDim;
    std::map<const GamePiece*, std::string> seen;
    for (int x = 0; x < grid.xDim; ++x) {
        const auto& column = grid.pieces[static_cast<std::size_t>(x)];
        if (static_cast<int>(column.size()) != grid.yDim)
            return ::testing::AssertionFailure() << "column " << x << " has " << column.size() << " rows, yDim is " << grid.yDim;
        for (int y = 0; y < grid.yDim; ++y) {
            std::ostringstream cell;
            cell << "(" << x << "," << y << ")";
            // The null check has to come before the X, Y and GridRef calls below, which go through
            // this pointer.
            const GamePiece* piece = column[static_cast<std::size_t>(y)].Get();
            if (!piece) return ::testing::AssertionFailure() << "cell " << cell.str() << " holds no live piece";
            // emplace leaves an existing entry alone, so when fresh is false it->second still
            // names the cell where the piece was first met.
            if (auto [it, fresh] = seen.emplace(piece, cell.str()); !fresh)
                return ::testing::AssertionFailure() << "one piece stands in " << it->second << " and " << cell.str();
            if (piece->X() != x || piece->Y() != y)
                return ::testing::AssertionFailure() << "the piece in " << cell.str() << " thinks it is at (" << piece->X()
                                                     << "," << piece->Y() << ")";
            if (piece->GridRef() != &grid)
                return ::testing::AssertionFailure() << "the piece in " << cell.str() << " belongs to another board";
        }
    }
    return ::testing::AssertionSuccess();
}
