#pragma once

#include "model/PieceType.h"
#include "model/ColorType.h"
#include "model/SeashellType.h"

#include <string>

class GamePiece;

// A cell as the state line writes it: "NORMAL:Blue:20", "SEASHELLS:Conch", "BUBBLE".
struct SimCellCode {
    PieceType type = PieceType::EMPTY;
    bool hasColor = false;
    ColorType color = ColorType::Yellow;
    int waterLevel = 0;
    bool hasSeashell = false;
    SeashellType seashell = SeashellType::StarFish;

    static std::string Describe(const GamePiece* piece);
    // False, with the reason in `error`, when the text is not a cell code.
    static bool Parse(const std::string& text, SimCellCode& out, std::string& error);
};
