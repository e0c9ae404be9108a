/*
 * Ties one board object to its Grid: it keeps the piece's cell and type and passes pointer events
 * on. Awake looks up the sibling components, and their presence decides what the piece can do. A
 * pointer event is dropped while the pointer is over the interface or when no board is set.
 */
#include "board/GamePiece.h"

#include "board/Grid.h"
#include "board/ClearablePiece.h"
#include "board/ColorPiece.h"
#include "board/MovablePiece.h"
#include "board/SeashellPiece.h"
#include "platform/core/GameObject.h"
#include "platform/core/PointerInput.h"

namespace {
// Taps on overlay buttons must never reach the board.
bool PointerOverUserInterface() { return PointerInput::IsPointerOverUI(); }
}  // namespace

void GamePiece::SetX(int newX) {
    if (IsMovable()) x = newX;
}

void GamePiece::SetY(int newY) {
    if (IsMovable()) y = newY;
}

void GamePiece::Init(int _x, int _y, Grid* _grid, PieceType _type) {
    x = _x;
    y = _y;
    grid = _grid;
    type = _type;
}

// Until this has run the cached references are unset, so SetX and SetY ignore their writes; Init
// works either way.
void GamePiece::Awake() {
    movableComponent = Object().GetComponent<MovablePiece>();
    colorComponent = Object().GetComponent<ColorPiece>();
    clearableComponent = Object().GetComponent<ClearablePiece>();
    seashellComponent = Object().GetComponent<SeashellPiece>();
}

void GamePiece::OnPointerEntered() {
    if (PointerOverUserInterface()) return;
    if (Grid* g = GridRef()) g->EnterPiece(this);
}

void GamePiece::OnPointerPressed() {
    if (PointerOverUserInterface()) return;
    if (Grid* g = GridRef()) g->PressPiece(this);
}

void GamePiece::OnPointerReleased() {
    if (PointerOverUserInterface()) return;
    if (Grid* g = GridRef()) g->ReleasePiece();
}
