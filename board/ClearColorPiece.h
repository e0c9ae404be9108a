#pragma once

#include "model/PieceType.h"
#include "board/ClearablePiece.h"
#include "model/ColorType.h"

// Rainbow piece: when cleared it clears every piece of the colour it holds.
class ClearColorPiece : public ClearablePiece {
public:
    ColorType color = ColorType::Yellow;
    PieceType type = PieceType::EMPTY;  // handed on to the colour clear, which ignores it

    ColorType Color() const { return color; }
    void SetColor(ColorType c) { color = c; }
    PieceType Type() const { return type; }
    void SetType(PieceType t) { type = t; }

    void Clear() override;
};
