#pragma once

#include "platform/core/Ref.h"

class GamePiece;

// A piece remembered together with the cell it stood in (used by the reshuffle).
struct GamePieceStruct {
    GamePieceStruct(GamePiece* piece_, int x_, int y_);

    Ref<GamePiece> piece;
    int x = 0;
    int y = 0;
};
