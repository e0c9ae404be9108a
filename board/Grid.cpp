#include "board/Grid.h"

#include "board/GamePieceStruct.h"
#include "front_end/Audio.h"
#include "levels/InitialPieceColumnModel.h"
#include "levels/Level.h"
#include "levels/LevelSeashells.h"
#include "pieces/ClearColorPiece.h"
#include "pieces/ClearablePiece.h"
#include "pieces/ColorPiece.h"
#include "pieces/MovablePiece.h"
#include "pieces/SeashellPiece.h"
#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/RectTransform.h"
#include "platform/core/Time.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace {

bool IsLineClear(PieceType t) { return t == PieceType::ROW_CLEAR || t == PieceType::COLUMN_CLEAR; }

bool IsLineClear(const GamePiece* p) { return p && IsLineClear(p->Type()); }

bool IsType(const GamePiece* p, PieceType t) { return p && p->Type() == t; }

std::string TileName(int x, int y) { return "bg(" + std::to_string(x) + "," + std::to_string(y) + ")"; }

// One offset of a hint pattern, e.g. "x-2" or "y+1".
struct PatternOffset {
    bool column = true;
    int delta = 0;
};

bool ParseOffset(std::string_view text, PatternOffset& out) {
    if (text.size() < 3 || !std::isdigit(static_cast<unsigned char>(text[2]))) return false;
    out.column = text[0] == 'x';
    const int distance = text[2] - '0';
    out.delta = text[1] == '+' ? distance : -distance;
    return true;
}

}  // namespace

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

// ---------------------------------------------------------------- board model

Vector2 Grid::GetWorldPosition(int x, int y) const {
    const Vector3 p = GetTransform().Position();
    return {kCellSpacing * (p.x - static_cast<float>(xDim) * 0.5f + static_cast<float>(x) + 0.5f),
            kCellSpacing * (p.y + static_cast<float>(yDim) * 0.5f - static_cast<float>(y) - 0.5f)};
}

GamePiece* Grid::PieceAt(int x, int y) const {
    if (!OnBoard(x, y)) return nullptr;
    const auto ux = static_cast<std::size_t>(x);
    const auto uy = static_cast<std::size_t>(y);
    if (ux >= pieces.size() || uy >= pieces[ux].size()) return nullptr;
    return pieces[ux][uy].Get();
}

void Grid::StorePiece(int x, int y, GamePiece* piece) {
    const auto ux = static_cast<std::size_t>(x);
    const auto uy = static_cast<std::size_t>(y);
    if (!OnBoard(x, y) || ux >= pieces.size() || uy >= pieces[ux].size()) {
        Log::Warning("Grid: cell (" + std::to_string(x) + "," + std::to_string(y) + ") is off the board; piece not stored");
        return;
    }
    pieces[ux][uy] = piece;
}

Prefab Grid::TemplateFor(PieceType type) {
    const auto it = piecePrefabDict.find(type);
    if (it != piecePrefabDict.end() && it->second) return it->second;
    Reported("template:" + ToString(type),
             "Grid: no piece template for " + ToString(type) + "; using a bare piece object");
    return Prefab{"Missing " + ToString(type), [](GameObject&) {}};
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
    GamePiece* piece = CreatePiece(GetWorldPosition(x, y), type);
    StorePiece(x, y, piece);
    piece->Init(x, y, this, type);
    return piece;
}

void Grid::DestroyPieceObject(GamePiece* piece) {
    if (piece) Engine::Get().Destroy(piece->GetGameObject());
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
    for (const PiecePrefab& entry : piecePrefabs) piecePrefabDict.try_emplace(entry.type, entry.prefab);
    if (xDim < 0 || yDim < 0) {
        Log::Error("Grid: negative board size " + std::to_string(xDim) + " x " + std::to_string(yDim) + "; using 0");
        xDim = std::max(xDim, 0);
        yDim = std::max(yDim, 0);
    }

    BuildBackground();

    pieces.assign(static_cast<std::size_t>(xDim), std::vector<Ref<GamePiece>>(static_cast<std::size_t>(yDim)));
    for (int x = 0; x < xDim; ++x) {
        for (int y = 0; y < yDim; ++y) {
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
            tile->name = TileName(x, y);
        }
    }
}

// ---------------------------------------------------------------- gravity and refill

Sequence Grid::Fill() {
    const float wait = fillTime;
    needsRefill = true;
    do {
        HideHintAnimation();
        co_await Wait(wait);
        while (FillStep()) {
            inverse = !inverse;
            co_await Wait(wait);
        }
        needsRefill = ClearAllValidMatches();
    } while (needsRefill);

    ReportGameOverIfDue();
    StartSequence(CheckHint());
    isShowingHideAnimation = false;
    hintTime = kHintDelay;
}

bool Grid::ShieldedFromAbove(int column, int fromRow) const {
    for (int r = fromRow; r >= 0; --r) {
        GamePiece* p = PieceAt(column, r);
        if (!p || p->Type() == PieceType::EMPTY) continue;
        return !p->IsMovable();
    }
    return false;
}

bool Grid::FillStep() {
    bool moved = false;

    for (int y = yDim - 2; y >= 0; --y) {
        for (int k = 0; k < xDim; ++k) {
            const int x = inverse ? xDim - 1 - k : k;
            GamePiece* piece = PieceAt(x, y);
            if (!piece || !piece->IsMovable()) continue;
            GamePiece* below = PieceAt(x, y + 1);
            if (!below) continue;

            if (piece->Type() == PieceType::SEASHELLS && below->Type() == PieceType::EXIT) {
                piece->MovableComponent()->MoveSeashell(SeashellExitPoint(x), kSeashellFlightTime);
                flyingSeashells.emplace_back(&piece->Object());
                SpawnNewPiece(x, y, PieceType::EMPTY);
                moved = true;
            } else if (below->Type() == PieceType::EMPTY) {
                DestroyPieceObject(below);
                piece->MovableComponent()->Move(x, y + 1, fillTime);
                StorePiece(x, y + 1, piece);
                SpawnNewPiece(x, y, PieceType::EMPTY);
                moved = true;
            } else {
                for (const int d : {-1, 1}) {
                    const int c = inverse ? x - d : x + d;
                    if (c < 0 || c >= xDim) continue;
                    GamePiece* target = PieceAt(c, y + 1);
                    if (!IsType(target, PieceType::EMPTY) || !ShieldedFromAbove(c, y)) continue;
                    DestroyPieceObject(target);
                    piece->MovableComponent()->Move(c, y + 1, fillTime);
                    StorePiece(c, y + 1, piece);
                    SpawnNewPiece(x, y, PieceType::EMPTY);
                    moved = true;
                    break;
                }
            }
        }
    }

    for (int a = yDim; a >= 0; --a) {
        for (int x = 0; x < xDim; ++x) {
            if (a >= yDim || LayoutAt(a, x) != PieceType::SPAWN) continue;
            if (!IsType(PieceAt(x, a), PieceType::EMPTY)) continue;
            ++spawnCount;
            LevelSeashells* shells = SeashellGoal();
            if (shells && !shells->seashellList.empty() && spawnCount % kSeashellSpawnPeriod == kSeashellSpawnSlot) {
                GamePiece* shell = CreateAboveAndDrop(x, a, PieceType::SEASHELLS);
                const int i = Random::Range(0, static_cast<int>(shells->seashellList.size()));
                if (SeashellPiece* kind = shell->SeashellComponent()) kind->SetColor(shells->seashellList[static_cast<std::size_t>(i)]);
                shells->seashellList.erase(shells->seashellList.begin() + i);
            } else {
                const ColorType c = DealColor();
                GamePiece* piece = CreateAboveAndDrop(x, a, PieceType::NORMAL);
                if (ColorPiece* colour = piece->ColorComponent()) {
                    colour->SetColor(c);
                    colour->SetWaterLevel(20);
                }
            }
            moved = true;
        }
    }
    return moved;
}

GamePiece* Grid::CreateAboveAndDrop(int x, int a, PieceType type) {
    DestroyPieceObject(PieceAt(x, a));
    GamePiece* piece = CreatePiece(GetWorldPosition(x, a - 1), type);
    StorePiece(x, a, piece);
    piece->Init(x, a - 1, this, type);
    if (MovablePiece* motion = piece->MovableComponent()) {
        motion->Move(x, a, fillTime);
    } else {
        // A template without motion cannot glide in; put it straight into its cell.
        piece->Init(x, a, this, type);
        piece->GetTransform().SetPosition(Vector3(GetWorldPosition(x, a)));
    }
    return piece;
}

LevelSeashells* Grid::SeashellGoal() const {
    Level* goal = level.Get();
    if (!goal || goal->Type() != LevelType::SEASHELL) return nullptr;
    return dynamic_cast<LevelSeashells*>(goal);
}

int Grid::DealtColorCount() {
    if (colorCount >= 1 && colorCount <= 5) return colorCount;
    Reported("colorCount", "Grid: colorCount " + std::to_string(colorCount) + " is outside 1..5; using " +
                               std::to_string(std::clamp(colorCount, 1, 5)));
    return std::clamp(colorCount, 1, 5);
}

ColorType Grid::DealColor() {
    const int count = DealtColorCount();
    if (static_cast<int>(uniqueColorList.size()) >= count) uniqueColorList.clear();
    ColorType c;
    do {
        c = static_cast<ColorType>(Random::Range(0, count));
    } while (std::find(uniqueColorList.begin(), uniqueColorList.end(), c) != uniqueColorList.end());
    uniqueColorList.push_back(c);
    return c;
}

Vector3 Grid::SeashellExitPoint(int x) {
    Camera* camera = Camera::Main();
    GameObject* marker = seashelEndPos.Get();
    if (camera && marker) {
        const RectTransform* rect = marker->GetComponent<RectTransform>();
        const Vector3 screen = rect ? rect->ScreenPosition() : marker->GetTransform().Position();
        Vector3 world = camera->ScreenToWorldPoint(screen);
        world.z = 0;
        return world;
    }
    Reported("seashelEndPos", "Grid: no seashell end marker or camera; seashells fly off the top of the board");
    return Vector3(GetWorldPosition(x, -2));
}

void Grid::Update() {
    if (!needsRefill) ReportGameOverIfDue();
    hintTime -= Time::DeltaTime();
    if (hintTime < 0 && !isShowingHideAnimation) {
        isShowingHideAnimation = true;
        ShowHintAnimation();
    }
}

void Grid::GameOver() { gameOver = true; }

// A seashell released by the last move reaches the goal after the fill has ended; until
// it lands (or its flight is cut short) a lost level may still turn into a win.
bool Grid::SeashellsInFlight() {
    std::erase_if(flyingSeashells, [](const Ref<GameObject>& shell) { return !shell; });
    return !flyingSeashells.empty();
}

void Grid::ReportGameOverIfDue() {
    if (!gameOver || isGameOver || SeashellsInFlight()) return;
    isGameOver = true;
    NotifyGameOver();
}

void Grid::NotifyGameOver() {
    if (Level* goal = level.Get())
        goal->GameOver();
    else
        Log::Warning("Grid: the level is decided but the board has no goal to tell");
}

// ---------------------------------------------------------------- matches

bool Grid::Qualifies(int x, int y, ColorType color) const {
    const GamePiece* p = PieceAt(x, y);
    if (!p || p->Type() == PieceType::RAINBOW) return false;
    const ColorPiece* colour = p->ColorComponent();
    return colour && colour->Color() == color;
}

void Grid::ScanLine(int x, int y, int dx, int dy, ColorType color, PieceList& out) const {
    for (int cx = x + dx, cy = y + dy; Qualifies(cx, cy, color); cx += dx, cy += dy) out.push_back(PieceAt(cx, cy));
}

void Grid::ScanAcross(int x, int y, int dx, int dy, ColorType color, PieceList& out) const {
    ScanLine(x, y, -dx, -dy, color, out);
    ScanLine(x, y, dx, dy, color, out);
}

Grid::PieceList Grid::GetMatch(GamePiece* piece, int newX, int newY) const {
    PieceList match;
    FindMatch(piece, newX, newY, match);
    return match;
}

void Grid::FindMatch(GamePiece* piece, int newX, int newY, PieceList& match) const {
    match.clear();
    if (!piece || !piece->ColorComponent()) return;
    const ColorType c = piece->ColorComponent()->Color();
    // Searched for every cell after every fill and for every swap the bot weighs: the
    // lines are gathered in buffers kept by the board, so a search that finds nothing
    // allocates nothing.
    PieceList& line = matchLine;
    PieceList& crossing = matchCrossing;

    line.assign(1, piece);
    ScanAcross(newX, newY, 1, 0, c, line);
    if (line.size() >= 3) {
        match.assign(line.begin(), line.end());
        for (GamePiece* p : line) {
            const int column = p == piece ? newX : p->X();
            crossing.clear();
            ScanAcross(column, newY, 0, 1, c, crossing);
            if (crossing.size() >= 2) {
                match.insert(match.end(), crossing.begin(), crossing.end());
                break;
            }
        }
        return;
    }

    line.assign(1, piece);
    ScanAcross(newX, newY, 0, 1, c, line);
    if (line.size() < 3) return;
    match.assign(line.begin(), line.end());
    for (GamePiece* p : line) {
        const int row = p == piece ? newY : p->Y();
        crossing.clear();
        ScanAcross(newX, row, 1, 0, c, crossing);
        if (crossing.size() >= 2) {
            match.insert(match.end(), crossing.begin(), crossing.end());
            break;
        }
    }
}

bool Grid::ClearAllValidMatches() {
    bool result = false;
    for (int y = yDim - 1; y >= 0; --y) {
        for (int x = 0; x < xDim; ++x) {
            GamePiece* piece = PieceAt(x, y);
            if (!piece || !piece->IsClearable()) continue;
            const PieceList match = GetMatch(piece, x, y);
            if (match.empty()) continue;
            ResolveMatch(match);
            result = true;
        }
    }
    pressedPiece.Reset();
    enteredPiece.Reset();
    isNextMatch = true;
    return result;
}

PieceType Grid::SpecialKindFor(std::size_t matchSize) const {
    if (matchSize >= 5) return PieceType::RAINBOW;
    if (matchSize != 4) return PieceType::EMPTY;
    const GamePiece* pressed = pressedPiece.Get();
    const GamePiece* entered = enteredPiece.Get();
    if (!pressed || !entered) return Random::Range(0, 2) == 0 ? PieceType::ROW_CLEAR : PieceType::COLUMN_CLEAR;
    return pressed->Y() == entered->Y() ? PieceType::ROW_CLEAR : PieceType::COLUMN_CLEAR;
}

void Grid::ResolveMatch(const PieceList& match) {
    GamePiece* target = match[static_cast<std::size_t>(Random::Range(0, static_cast<int>(match.size())))];
    const PieceType kind = SpecialKindFor(match.size());
    for (GamePiece* q : match)
        if (q == pressedPiece.Get() || q == enteredPiece.Get()) target = q;

    const int tx = target->X();
    const int ty = target->Y();
    ColorPiece* targetColour = target->ColorComponent();
    for (GamePiece* q : match) {
        if (q == target) continue;
        SpawnNewPiece(q->X(), q->Y(), PieceType::EMPTY);
        const int level = q->ColorComponent()->WaterLevel();
        MergeAway(q, tx, ty);
        targetColour->SetWaterLevel(targetColour->WaterLevel() + level);
    }

    if (kind == PieceType::EMPTY) {
        if (IsLineClear(target) || targetColour->WaterLevel() >= 100) ClearPiece(tx, ty);
        return;
    }

    if (ClearablePiece* clearing = target->ClearableComponent())
        clearing->Clear();
    else
        DestroyPieceObject(target);
    GamePiece* special = SpawnNewPiece(tx, ty, kind);
    ColorPiece* specialColour = special->ColorComponent();
    if (!specialColour) return;
    if (kind == PieceType::RAINBOW) {
        specialColour->SetColor(ColorType::Any);
    } else if (const ColorPiece* head = match.front()->ColorComponent()) {
        specialColour->SetColor(head->Color());
    }
}

void Grid::MergeAway(GamePiece* piece, int x, int y) {
    if (MovablePiece* motion = piece->MovableComponent()) {
        motion->MoveDestory(x, y, fillTime);
    } else if (ClearablePiece* clearing = piece->ClearableComponent()) {
        clearing->ClearNoScore();
    } else {
        DestroyPieceObject(piece);
    }
}

// ---------------------------------------------------------------- swap and input

bool Grid::IsAdjacent(GamePiece* piece1, GamePiece* piece2) const {
    if (!piece1 || !piece2) return false;
    const int dx = std::abs(piece1->X() - piece2->X());
    const int dy = std::abs(piece1->Y() - piece2->Y());
    return (dx == 0 && dy == 1) || (dy == 0 && dx == 1);
}

void Grid::PressPiece(GamePiece* piece) {
    if (InputAccepted()) pressedPiece = piece;
}

void Grid::EnterPiece(GamePiece* piece) {
    if (!InputAccepted()) return;
    enteredPiece = piece;
    GamePiece* pressed = pressedPiece.Get();
    GamePiece* entered = enteredPiece.Get();
    if (pressed && entered && IsAdjacent(pressed, entered)) StartSequence(SwapPieces(pressed, entered));
}

void Grid::ReleasePiece() {}

bool Grid::StandsOnBoard(GamePiece* piece) const { return piece && PieceAt(piece->X(), piece->Y()) == piece; }

void Grid::ExchangeCells(GamePiece* piece1, GamePiece* piece2) {
    const int x1 = piece1->X();
    const int y1 = piece1->Y();
    StorePiece(x1, y1, piece2);
    StorePiece(piece2->X(), piece2->Y(), piece1);
}

void Grid::GlideIntoEachOther(GamePiece* piece1, GamePiece* piece2) {
    const int x1 = piece1->X();
    const int y1 = piece1->Y();
    piece1->MovableComponent()->Move(piece2->X(), piece2->Y(), fillTime);
    piece2->MovableComponent()->Move(x1, y1, fillTime);
}

bool Grid::IsValidSwap(GamePiece* piece1, GamePiece* piece2) const {
    if (!GetMatch(piece1, piece2->X(), piece2->Y()).empty()) return true;
    if (!GetMatch(piece2, piece1->X(), piece1->Y()).empty()) return true;
    if (IsType(piece1, PieceType::RAINBOW) && !IsType(piece2, PieceType::SEASHELLS)) return true;
    if (IsType(piece2, PieceType::RAINBOW) && !IsType(piece1, PieceType::SEASHELLS)) return true;
    return IsLineClear(piece1) && IsLineClear(piece2);
}

Sequence Grid::SwapPieces(Ref<GamePiece> piece1, Ref<GamePiece> piece2) {
    const float wait = fillTime;
    if (gameOver) co_return;
    HideHintAnimation();
    if (Audio* audio = Audio::Instance()) audio->BubbleSwipe();

    GamePiece* p1 = piece1.Get();
    GamePiece* p2 = piece2.Get();
    if (!p1 || !p2 || !p1->IsMovable() || !p2->IsMovable()) co_return;
    if (!StandsOnBoard(p1) || !StandsOnBoard(p2)) {
        Log::Warning("Grid: a swapped piece is no longer on the board; swap ignored");
        co_return;
    }

    ExchangeCells(p1, p2);
    const bool valid = IsValidSwap(p1, p2);
    if (valid) {
        isNextMatch = false;
    } else {
        pressedPiece.Reset();
        enteredPiece.Reset();
    }
    GlideIntoEachOther(p1, p2);
    co_await Wait(wait);

    if (valid) {
        ResolveSwap(piece1.Get(), piece2.Get());
        co_return;
    }

    p1 = piece1.Get();
    p2 = piece2.Get();
    if (StandsOnBoard(p1) && StandsOnBoard(p2)) {
        ExchangeCells(p1, p2);
        GlideIntoEachOther(p1, p2);
    } else {
        Log::Warning("Grid: a swapped piece left its cell during the swap; not swapping back");
    }
    co_await Wait(wait);
    isShowingHideAnimation = false;
    hintTime = kHintDelay;
}

void Grid::ResolveSwap(GamePiece* piece1, GamePiece* piece2) {
    const bool bothStand = StandsOnBoard(piece1) && StandsOnBoard(piece2);
    const auto pair = [&](PieceType a, PieceType b) {
        return bothStand && IsType(piece1, a) && IsType(piece2, b);
    };
    if (pair(PieceType::ROW_CLEAR, PieceType::COLUMN_CLEAR)) ClearTwoLineClear(piece1, piece2);
    if (pair(PieceType::COLUMN_CLEAR, PieceType::ROW_CLEAR)) ClearTwoLineClear(piece1, piece2);
    if (pair(PieceType::COLUMN_CLEAR, PieceType::COLUMN_CLEAR)) ClearTwoLineClear(piece1, piece2);
    if (pair(PieceType::ROW_CLEAR, PieceType::ROW_CLEAR)) ClearTwoLineClear(piece1, piece2);

    FireRainbow(piece1, piece2);
    FireRainbow(piece2, piece1);

    ClearAllValidMatches();
    if (Level* goal = level.Get()) goal->OnMove();
    StartSequence(Fill());
}

void Grid::FireRainbow(GamePiece* rainbow, GamePiece* partner) {
    if (!IsType(rainbow, PieceType::RAINBOW) || !rainbow->IsClearable() || !partner || !partner->IsColored()) return;
    if (auto* colourClear = dynamic_cast<ClearColorPiece*>(rainbow->ClearableComponent()))
        colourClear->SetColor(partner->ColorComponent()->Color());
    // Only clear the cell while the rainbow still stands in it (an earlier clear may have taken it).
    if (StandsOnBoard(rainbow)) ClearPiece(rainbow->X(), rainbow->Y());
}

// ---------------------------------------------------------------- clearing

bool Grid::ClearPiece(int x, int y) {
    if (!OnBoard(x, y)) {
        Log::Warning("Grid: ClearPiece(" + std::to_string(x) + "," + std::to_string(y) + ") is off the board");
        return false;
    }
    GamePiece* piece = PieceAt(x, y);
    if (!piece) return false;
    ClearablePiece* clearing = piece->ClearableComponent();
    if (!clearing || clearing->IsBeingCleared()) return false;
    const PieceType type = piece->Type();
    clearing->Clear();
    SpawnNewPiece(x, y, PieceType::EMPTY);
    if (type != PieceType::BUBBLE) ClearObstacles(x, y);
    return true;
}

void Grid::ClearObstacles(int x, int y) {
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

void Grid::ClearColor(GamePiece* fromPiece, ColorType color, PieceType /*type*/) {
    for (int x = 0; x < xDim; ++x) {
        for (int y = 0; y < yDim; ++y) {
            GamePiece* piece = PieceAt(x, y);
            if (!piece || !piece->ColorComponent()) continue;
            if (color != ColorType::Any && piece->ColorComponent()->Color() != color) continue;
            ClearPiece(x, y);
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
    GameObject* object = Engine::Get().Instantiate(
        clearColorParticalePrefab, Vector3(GetWorldPosition(fromLocation->X(), fromLocation->Y())), 0, &GetTransform());
    GamePiece* particle = object->GetComponent<GamePiece>();
    MovablePiece* motion = particle ? particle->MovableComponent() : nullptr;
    if (!motion) {
        Reported("particle-parts", "Grid: the colour-clear particle template lacks a GamePiece or a motion");
        Engine::Get().Destroy(object);
        return;
    }
    particle->Init(fromLocation->X(), fromLocation->Y(), this, PieceType::COUNT);
    motion->MoveDestory(toLocation->X(), toLocation->Y(), kParticleFlightTime);
}

void Grid::ClearTwoLineClear(GamePiece* piece1, GamePiece* piece2) {
    if (!piece1 || !piece2 || !piece1->IsClearable() || !piece2->IsClearable()) return;
    ClearablePiece* first = piece1->ClearableComponent();
    ClearablePiece* second = piece2->ClearableComponent();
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
    if (!OnBoard(X, Y)) return PieceType::COUNT;
    const GamePiece* p = PieceAt(X, Y);
    return p ? p->Type() : PieceType::EMPTY;
}

// ---------------------------------------------------------------- hints and reshuffle

Sequence Grid::CheckHint() {
    for (int y = yDim - 1; y >= 0; --y) {
        for (int x = 0; x < xDim; ++x) {
            GamePiece* piece = PieceAt(x, y);
            if (!piece || (!piece->IsClearable() && !piece->isSeashell())) continue;
            const PieceList hint = GetHintMatch(x, y);
            if (!hint.empty()) {
                hintList.assign(hint.begin(), hint.end());
                co_return;
            }
            co_await EndOfFrame();
        }
    }
    RearrangePieces();
    StartSequence(Fill());
}

Grid::PieceList Grid::GetHintMatch(int newX, int newY) const {
    const GamePiece* piece = PieceAt(newX, newY);
    if (!piece || (!piece->IsColored() && !piece->isSeashell())) return {};
    return GetHint(newX, newY);
}

Grid::PieceList Grid::GetHint(int x, int y) const {
    GamePiece* self = PieceAt(x, y);
    if (!self) return {};

    const PieceType type = self->Type();
    if (IsLineClear(type) || type == PieceType::RAINBOW) {
        const int neighbours[4][2] = {{x - 1, y}, {x, y + 1}, {x + 1, y}, {x, y - 1}};
        for (const auto& cell : neighbours) {
            GamePiece* other = PieceAt(cell[0], cell[1]);
            if (!other || !other->IsColored()) continue;
            const PieceType t = other->Type();
            if (type == PieceType::RAINBOW && (t == PieceType::NORMAL || IsLineClear(t) || t == PieceType::RAINBOW))
                return {self, other};
            if (IsLineClear(type) && IsLineClear(t)) return {self, other};
        }
    }

    PieceList& cells = hintCells;
    for (const std::string& pattern : colorMatchPatterns) {
        cells.clear();
        bool complete = true;
        for (std::size_t start = 0; complete && start <= pattern.size();) {
            std::size_t end = pattern.find(',', start);
            if (end == std::string::npos) end = pattern.size();
            PatternOffset offset;
            GamePiece* p = nullptr;
            if (ParseOffset(std::string_view(pattern).substr(start, end - start), offset))
                p = offset.column ? PieceAt(x + offset.delta, y) : PieceAt(x, y + offset.delta);
            if (!p || !p->IsColored())
                complete = false;
            else
                cells.push_back(p);
            start = end + 1;
        }
        if (!complete || cells.empty()) continue;
        bool oneColour = true;
        for (std::size_t i = 1; i < cells.size(); ++i)
            if (cells[i]->ColorComponent()->Color() != cells[i - 1]->ColorComponent()->Color()) oneColour = false;
        if (oneColour) return cells;
    }
    return {};
}

void Grid::RearrangePieces() {
    std::vector<GamePieceStruct> collection;
    for (int y = yDim - 1; y >= 0; --y)
        for (int x = 0; x < xDim; ++x)
            // A coloured template without motion could not follow its new cell; it stays.
            if (GamePiece* p = PieceAt(x, y); p && p->IsColored() && p->IsMovable()) collection.emplace_back(p, x, y);

    std::vector<GamePieceStruct> pool = collection;
    for (const GamePieceStruct& destination : collection) {
        const int k = Random::Range(0, static_cast<int>(pool.size()));
        GamePiece* piece = pool[static_cast<std::size_t>(k)].piece.Get();
        StorePiece(destination.x, destination.y, piece);
        piece->MovableComponent()->Move(destination.x, destination.y, fillTime);
        pool.erase(pool.begin() + k);
    }
}

void Grid::ShowHintAnimation() {
    Log::Info("Show Hint Animation");
    if (hintList.empty() || needsRefill) return;
    // An old hint may name pieces that have gone or moved on; only those still on the board play.
    for (const Ref<GamePiece>& ref : hintList) {
        GamePiece* piece = ref.Get();
        if (StandsOnBoard(piece) && piece->IsColored()) piece->ColorComponent()->SetHintAnimation();
    }
}

void Grid::HideHintAnimation() {
    Log::Info("Hide Hint Animation");
    for (int x = 0; x < xDim; ++x)
        for (int y = 0; y < yDim; ++y)
            if (GamePiece* p = PieceAt(x, y); p && p->IsColored()) p->ColorComponent()->SetNormalAnimation();
}
