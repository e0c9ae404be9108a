#include "board/Grid.h"

#include "model/InitialPieceColumnModel.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

#include <algorithm>

namespace {

std::string TileName(int x, int y) { return "bg(" + std::to_string(x) + "," + std::to_string(y) + ")"; }

}  // namespace

// Each string lists steps from one cell, and y grows downwards: "x-2,x-1,y+1,x+1,x+2" names two
// cells on either side and the one below, whose piece would complete five in a row by moving up.
// The number of strings must match kHintPatternCount.
Grid::Grid()
    : colorMatchPatterns{
          // five in a line
          "x-2,x-1,y+1,x+1,x+2",
          "x-2,x-1,y-1,x+1,x+2",
          "y-2,y-1,x-1,y+1,y+2",
          "y-2,y-1,x+1,y+1,y+2",
          // straight
          "y-2,y-1,y+1",
          "y-1,y+1,y+2",
          "x-2,x-1,x+1",
          "x-1,x+1,x+2",
          // corner
          "x-2,x-1,y+1",
          "x-2,x-1,y-1",
          "y+1,x+1,x+2",
          "y-1,x+1,x+2",
          "y-2,y-1,x-1",
          "y-2,y-1,x+1",
          "x-1,y+1,y+2",
          "x+1,y+1,y+2",
          // middle
          "x-1,y+1,x+1",
          "x-1,y-1,x+1",
          "y-1,x-1,y+1",
          "y-1,x+1,y+1",
      } {}

// Cells are centred on the board and y is flipped, since rows count downwards. With 8 columns and
// the board at 0, column 0 lies at 0.75 * (0 - 4 + 0 + 0.5) = -2.625 and column 7 at 2.625. Rows
// outside the board work too; the fill uses them for pieces that enter from above.
Vector2 Grid::GetWorldPosition(int x, int y) const {
    const Vector3 p = GetTransform().Position();
    return {kCellSpacing * (p.x - static_cast<float>(xDim) * 0.5f + static_cast<float>(x) + 0.5f),
            kCellSpacing * (p.y + static_cast<float>(yDim) * 0.5f - static_cast<float>(y) - 0.5f)};
}

void Grid::StorePiece(int x, int y, GamePiece* piece) {
    const auto ux = static_cast<std::size_t>(x);
    const auto uy = static_cast<std::size_t>(y);
    // The size tests matter besides OnBoard, because xDim and yDim are public and may differ from
    // the size pieces was given.
    if (!OnBoard(x, y) || ux >= pieces.size() || uy >= pieces[ux].size()) {
        Log::Warning("Grid: cell (" + std::to_string(x) + "," + std::to_string(y) + ") is off the board; piece not stored");
        return;
    }
    pieces[ux][uy] = piece;
}

const Prefab& Grid::TemplateFor(PieceType type) {
    const auto it = piecePrefabDict.find(type);
    if (it != piecePrefabDict.end() && it->second) return it->second;
    Reported("template:" + ToString(type),
             "Grid: no piece template for " + ToString(type) + "; using a bare piece object");
    // The map keeps its entries in place, so the lent reference stays valid when further types are
    // added.
    return missingTemplates.try_emplace(type, Prefab{"Missing " + ToString(type), [](GameObject&) {}}).first->second;
}

GamePiece* Grid::CreatePiece(Vector2 position, PieceType type) {
    GameObject* object = Engine::Get().Instantiate(TemplateFor(type), Vector3(position), 0, &GetTransform());
    GamePiece* piece = object->GetComponent<GamePiece>();
    if (!piece) {
        Reported("gamepiece:" + ToString(type),
                 "Grid: the " + ToString(type) + " template has no GamePiece; adding one");
        piece = object->AddComponent<GamePiece>();
    }
    return piece;
}

GamePiece* Grid::SpawnNewPiece(int x, int y, PieceType type) {
    GamePiece* piece = type == PieceType::EMPTY ? TakeSpareEmpty() : nullptr;
    if (piece)
        piece->GetTransform().SetPosition(Vector3(GetWorldPosition(x, y)));
    else
        piece = CreatePiece(GetWorldPosition(x, y), type);
    // A reused placeholder still carries its former cell, so storing and Init are needed for it as
    // much as for a new piece.
    StorePiece(x, y, piece);
    piece->Init(x, y, this, type);
    return piece;
}

void Grid::MoveEmptyTo(int x, int y, GamePiece* empty) {
    StorePiece(x, y, empty);
    empty->Init(x, y, this, PieceType::EMPTY);
    empty->GetTransform().SetPosition(Vector3(GetWorldPosition(x, y)));
}

void Grid::DestroyPieceObject(GamePiece* piece) {
    if (piece) Engine::Get().Destroy(piece->GetGameObject());
}

void Grid::SetAsideEmpty(GamePiece* empty) {
    if (!empty || empty->Type() != PieceType::EMPTY) {
        DestroyPieceObject(empty);
        return;
    }
    // The cell still refers to the hidden placeholder, so the caller must store another piece
    // there.
    empty->GetGameObject()->SetActive(false);
    spareEmpties.emplace_back(empty);
}

GamePiece* Grid::TakeSpareEmpty() {
    while (!spareEmpties.empty()) {
        GamePiece* spare = spareEmpties.back().Get();
        spareEmpties.pop_back();
        // A spare whose object has been destroyed meanwhile is dropped and the next one is tried.
        if (!spare) continue;
        spare->GetGameObject()->SetActive(true);
        return spare;
    }
    return nullptr;
}

PieceType Grid::LayoutAt(int row, int x) {
    if (initialPieces && row >= 0 && x >= 0 && static_cast<std::size_t>(row) < initialPieces->size()) {
        const auto& cells = (*initialPieces)[static_cast<std::size_t>(row)].row;
        if (static_cast<std::size_t>(x) < cells.size()) return cells[static_cast<std::size_t>(x)];
    }
    // Read like the catalogue reads it: a cell the layout does not describe is a hole.
    Reported("layout", "Grid: the level layout has no entry for row " + std::to_string(row) + ", column " +
                           std::to_string(x) + "; missing cells count as SPACE");
    return PieceType::SPACE;
}

void Grid::Reported(const std::string& key, const std::string& line) {
    if (reported.insert(key).second) Log::Error(line);
}

void Grid::Awake() {
    uniqueColorList.clear();
    piecePrefabDict.clear();
    // When a type is listed twice, the first entry wins.
    for (const PiecePrefab& entry : piecePrefabs) piecePrefabDict.try_emplace(entry.type, entry.prefab);
    ReadHintPatterns();
    // This must come before the sizes are cast to size_t below, where -1 would turn into a huge
    // count.
    if (xDim < 0 || yDim < 0) {
        Log::Error("Grid: negative board size " + std::to_string(xDim) + " x " + std::to_string(yDim) + "; using 0");
        xDim = std::max(xDim, 0);
        yDim = std::max(yDim, 0);
    }

    BuildBackground();

    pieces.assign(static_cast<std::size_t>(xDim), std::vector<Ref<GamePiece>>(static_cast<std::size_t>(yDim)));
    for (int x = 0; x < xDim; ++x) {
        for (int y = 0; y < yDim; ++y) {
            // Layout row 0 is the marker row above the board, so board row 0 reads layout row 1.
            const PieceType type = LayoutAt(y + 1, x);
            SpawnNewPiece(x, y, type);
            if (type == PieceType::SPACE || type == PieceType::SPAWN || type == PieceType::EXIT) {
                if (Transform* tile = GetTransform().Find(TileName(x, y))) Engine::Get().Destroy(tile->GetGameObject());
            }
        }
    }

    StartSequence(Fill());
}

void Grid::BuildBackground() {
    if (!backgroundPrefab) {
        if (xDim > 0 && yDim > 0) Reported("background", "Grid: no background tile template; the board has no tiles");
        return;
    }
    for (int x = 0; x < xDim; ++x) {
        for (int y = 0; y < yDim; ++y) {
            GameObject* tile =
                Engine::Get().Instantiate(backgroundPrefab, Vector3(GetWorldPosition(x, y)), 0, &GetTransform());
            // Awake finds the tile by this name when it removes those under SPACE, SPAWN and EXIT
            // cells.
            tile->name = TileName(x, y);
        }
    }
}
