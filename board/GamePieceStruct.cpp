/*
 * Builds the record that ties a piece to a cell.
 */
#include "board/GamePieceStruct.h"

#include "board/GamePiece.h"

GamePieceStruct::GamePieceStruct(GamePiece* piece_, int x_, int y_) : piece(piece_), x(x_), y(y_) {}
