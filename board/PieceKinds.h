#pragma once

#include "board/GamePiece.h"
#include "model/PieceType.h"

// Small questions about a cell's occupant that the board's rules ask everywhere.
inline bool IsLineClear(PieceType t) { return t == PieceType::ROW_CLEAR || t == PieceType::COLUMN_CLEAR; }

inline bool IsLineClear(const GamePiece* p) { return p && IsLineClear(p->Type()); }

inline bool IsType(const GamePiece* p, PieceType t) { return p && p->Type() == t; }
