/*
 * Removes pieces from the board singly, by line, by colour or as a pair of line clearers. The row,
 * column, colour and pair clears go through ClearPiece, which starts the piece's own clearing,
 * puts an EMPTY placeholder in its cell and then bursts the bubbles beside it. Nothing falls here:
 * the gaps stay until a fill runs. ClearColor also sends a particle from the source piece to each
 * cell it visits for clearing.
 */
#include "board/Grid.h"

#include "board/PieceKinds.h"
#include "board/ClearablePiece.h"
#include "board/ColorPiece.h"
#include "board/MovablePiece.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

#include <algorithm>

// Clearing pieces, obstacles, lines and colours.

bool Grid::ClearPiece(int x, int y) {
    if (!OnBoard(x, y)) {
        Log::Warning("Grid: ClearPiece(" + std::to_string(x) + "," + std::to_string(y) + ") is off the board");
        return false;
    }
    GamePiece* piece = PieceAt(x, y);
    if (!piece) return false;
    ClearablePiece* clearing = piece->ClearableComponent();
    // A piece already being cleared is refused, so overlapping clears do not start it twice.
    if (!clearing || clearing->IsBeingCleared()) return false;
    // The type is read before the clear starts, as it is still needed once the cell has its
    // placeholder.
    const PieceType type = piece->Type();
    clearing->Clear();
    SpawnNewPiece(x, y, PieceType::EMPTY);
    if (type != PieceType::BUBBLE) ClearObstacles(x, y);
    return true;
}

void Grid::ClearObstacles(int x, int y) {
    // Bubbles are cleared directly and not through ClearPiece, so a burst reaches these four
    // neighbours and does not spread to further bubbles.
    const int cells[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
    for (const auto& cell : cells) {
        GamePiece* piece = PieceAt(cell[0], cell[1]);
        if (!IsType(piece, PieceType::BUBBLE) || !piece->IsClearable()) continue;
        piece->ClearableComponent()->Clear();
        SpawnNewPiece(cell[0], cell[1], PieceType::EMPTY);
    }
}

void Grid::ClearRow(int row) {
    for (int x = 0; x < xDim; ++x) ClearPiece(x, row);
}

void Grid::ClearColumn(int column) {
    for (int y = 0; y < yDim; ++y) ClearPiece(column, y);
}

// The source piece is read again for each particle, so it must stay alive for the whole sweep.
void Grid::ClearColor(GamePiece* fromPiece, ColorType color, PieceType /*type*/) {
    for (int x = 0; x < xDim; ++x) {
        for (int y = 0; y < yDim; ++y) {
            GamePiece* piece = PieceAt(x, y);
            if (!piece || !piece->ColorComponent()) continue;
            if (color != ColorType::Any && piece->ColorComponent()->Color() != color) continue;
            ClearPiece(x, y);
            // After a clear the cell holds its placeholder, which has the same coordinates, and
            // the flight needs no more than those.
            ClearColorPartic(fromPiece, PieceAt(x, y));
        }
    }
}

void Grid::ClearColorPartic(GamePiece* fromLocation, GamePiece* toLocation) {
    if (!fromLocation || !toLocation) return;
    if (!clearColorParticalePrefab) {
        Reported("particle", "Grid: no colour-clear particle template; colour clears fly no particles");
        return;
    }
    // A colour clear flies one to every piece it takes: the board's effects draw them if they can.
    BoardFeedback* f = feedback.Get();
    const Vector2 from = GetWorldPosition(fromLocation->X(), fromLocation->Y());
    const Vector2 to = GetWorldPosition(toLocation->X(), toLocation->Y());
    if (f && f->ShowColorFlight(Vector3(from), Vector3(to), kParticleFlightTime)) return;
    GameObject* object = Engine::Get().Instantiate(
        clearColorParticalePrefab, Vector3(GetWorldPosition(fromLocation->X(), fromLocation->Y())), 0, &GetTransform());
    GamePiece* particle = object->GetComponent<GamePiece>();
    MovablePiece* motion = particle ? particle->MovableComponent() : nullptr;
    if (!motion) {
        Reported("particle-parts", "Grid: the colour-clear particle template lacks a GamePiece or a motion");
        Engine::Get().Destroy(object);
        return;
    }
    // The particle is never stored in pieces; it gets a cell and a board here so that its motion
    // has a start, and COUNT keeps it apart from the real piece types.
    particle->Init(fromLocation->X(), fromLocation->Y(), this, PieceType::COUNT);
    motion->MoveDestory(toLocation->X(), toLocation->Y(), kParticleFlightTime);
}

void Grid::ClearTwoLineClear(GamePiece* piece1, GamePiece* piece2) {
    if (!piece1 || !piece2 || !piece1->IsClearable() || !piece2->IsClearable()) return;
    ClearablePiece* first = piece1->ClearableComponent();
    ClearablePiece* second = piece2->ClearableComponent();
    // One piece gets the row and the other the column, so the pair covers a cross instead of the
    // same line twice. For a swap within a column, the entered piece gets the column. The flags
    // must be set before the clears below.
    if (piece1->Y() == piece2->Y()) {
        first->SetIsRow(false);
        second->SetIsRow(true);
    } else if (enteredPiece.Get() == piece2) {
        first->SetIsRow(true);
        second->SetIsRow(false);
    } else {
        first->SetIsRow(false);
        second->SetIsRow(true);
    }
    ClearPiece(piece1->X(), piece1->Y());
    ClearPiece(piece2->X(), piece2->Y());
}

Grid::PieceList Grid::GetPiecesOfType(PieceType type) const {
    PieceList found;
    for (int x = 0; x < xDim; ++x)
        for (int y = 0; y < yDim; ++y)
            if (GamePiece* p = PieceAt(x, y); IsType(p, type)) found.push_back(p);
    return found;
}

PieceType Grid::GetNeighbourPieceType(int X, int Y) const {
    // COUNT means off the board, while a cell without a live piece reads as EMPTY.
    if (!OnBoard(X, Y)) return PieceType::COUNT;
    const GamePiece* p = PieceAt(X, Y);
    return p ? p->Type() : PieceType::EMPTY;
}
