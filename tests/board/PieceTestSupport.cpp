/*
 * Builds boards for piece tests and records what the level is told about clearing. MakeBoard has
 * to run first, because Spawn, SpawnColored and Cell all go through the grid it stores. The
 * recorder notes each report, then hands the piece on to the base level.
 */
#include "PieceTestFixture.h"

#include "board/PiecePrefab.h"
#include "board/ClearablePiece.h"
#include "board/ColorPiece.h"
#include "scenes/PieceTemplates.h"

void PieceRecordingLevel::OnPieceCleared(GamePiece* piece) {
    // A null piece is still recorded, as COUNT at -1,-1. Recording comes before the base call, so
    // the flag and the object count are those at the moment of the report.
    ClearablePiece* clearable = piece ? piece->ClearableComponent() : nullptr;
    reports.push_back({piece ? piece->Type() : PieceType::COUNT, piece ? piece->X() : -1, piece ? piece->Y() : -1,
                       clearable && clearable->IsBeingCleared(), Engine::Get().LiveObjectCount()});
    Level::OnPieceCleared(piece);
}

void PieceBoardFixture::MakeBoard(int width, int height, Vector3 position) {
    // Height + 1 entries of `width` EMPTY pieces: a 3 by 4 board gets 5 entries of 3. The grid is
    // given a pointer to this member.
    layout.assign(static_cast<std::size_t>(height) + 1,
                  InitialPieceColumnModel{std::vector<PieceType>(static_cast<std::size_t>(width), PieceType::EMPTY)});
    engine.BeginConstruction();
    board = engine.CreateObject("Board");
    board->tag = "Grid";
    board->GetTransform().SetPosition(position);
    grid = board->AddComponent<Grid>();
    grid->xDim = width;
    grid->yDim = height;
    grid->fillTime = 0.1f;
    grid->piecePrefabs = PieceTemplates::BoardPrefabs();
    grid->backgroundPrefab = PieceTemplates::Background();
    grid->clearColorParticalePrefab = PieceTemplates::ClearColorParticle();
    grid->initialPieces = &layout;
    engine.EndConstruction();
    grid->StopAllSequences();
    grid->SetEnabled(false);
}

GamePiece* PieceBoardFixture::Spawn(int x, int y, PieceType type) { return grid->SpawnNewPiece(x, y, type); }

GamePiece* PieceBoardFixture::SpawnColored(int x, int y, PieceType type, ColorType color, int waterLevel) {
    GamePiece* piece = Spawn(x, y, type);
    if (ColorPiece* c = piece->ColorComponent()) {
        c->SetColor(color);
        c->SetWaterLevel(waterLevel);
    }
    return piece;
}

Vector3 PieceBoardFixture::Cell(int x, int y) const {
    const Vector2 p = grid->GetWorldPosition(x, y);
    return {p.x, p.y, 0};
}
