#pragma once

#include "model/PieceType.h"
#include "platform/core/Component.h"
#include "platform/core/PointerHandler.h"
#include "platform/core/Ref.h"

class Grid;
class MovablePiece;
class ColorPiece;
class ClearablePiece;
class SeashellPiece;

// One piece object on the board. What it can do is exactly which behaviour
// components its template put on the same object.
class GamePiece : public Component, public PointerHandler {
public:
    // Template data: points for clearing this piece.
    int score = 0;

    int X() const { return x; }
    int Y() const { return y; }
    // Only pieces that can move change cell; writes to others are ignored.
    void SetX(int newX);
    void SetY(int newY);

    PieceType Type() const { return type; }
    Grid* GridRef() const { return grid.Get(); }
    MovablePiece* MovableComponent() const { return movableComponent.Get(); }
    ColorPiece* ColorComponent() const { return colorComponent.Get(); }
    ClearablePiece* ClearableComponent() const { return clearableComponent.Get(); }
    SeashellPiece* SeashellComponent() const { return seashellComponent.Get(); }

    // Stores cell, board and type directly (no movability check).
    void Init(int _x, int _y, Grid* _grid, PieceType _type);

    bool IsMovable() const { return movableComponent.alive(); }
    bool IsColored() const { return colorComponent.alive(); }
    bool IsClearable() const { return clearableComponent.alive(); }
    bool isSeashell() const { return seashellComponent.alive(); }

    // Caches the behaviour components of this object.
    void Awake() override;

    // Forwarded to the board unless the pointer is over the user interface.
    void OnPointerEntered() override;
    void OnPointerPressed() override;
    void OnPointerReleased() override;

private:
    int x = 0;
    int y = 0;
    PieceType type = PieceType::EMPTY;
    Ref<Grid> grid;
    Ref<MovablePiece> movableComponent;
    Ref<ColorPiece> colorComponent;
    Ref<ClearablePiece> clearableComponent;
    Ref<SeashellPiece> seashellComponent;
};
