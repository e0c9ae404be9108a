#pragma once

#include "model/PieceType.h"
#include "platform/core/Prefab.h"

// The template the board uses for one piece type.
struct PiecePrefab {
    PieceType type = PieceType::EMPTY;
    Prefab prefab;
};
