/*
 * Lets pieces fall, spawns new ones and settles the level once the board rests. Fill repeats
 * FillStep until nothing moves, then clears the matches that formed and starts over while there
 * were some. FillStep moves pieces by at most one row and then feeds the cells below spawners. A
 * decided level is only marked by GameOver; ReportGameOverIfDue tells the goal later, from Fill or
 * Update, once no seashell is in flight. Fill also rearms the hint clock that Update counts down.
 */
#include "board/Grid.h"

#include "board/PieceKinds.h"
#include "board/ColorPiece.h"
#include "board/MovablePiece.h"
#include "board/SeashellPiece.h"
#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/RectTransform.h"
#include "platform/core/Time.h"

#include <algorithm>
#include <limits>

// Gravity and refill: falls, diagonal slides, spawns, and the level decided once the board rests.

Sequence Grid::Fill() {
    const float wait = fillTime;
    // This closes the board to input until the loop ends. The hint search is stopped next, because
    // it may only read a settled board.
    needsRefill = true;
    StopHintSearch();
    int rounds = 0;
    do {
        HideHintAnimation();
        co_await Wait(wait);
        while (FillStep()) {
            // The sweep direction flips after each step that moved something, so diagonal slides
            // do not favour one side.
            inverse = !inverse;
            co_await Wait(wait);
        }
        needsRefill = ClearAllValidMatches();
        if (BoardFeedback* f = feedback.Get(); f && needsRefill) f->CascadeStep(rounds + 1);
        // Rounds count only passes that cleared a match. The 100th gives up, and needsRefill is
        // reset so that the loop can end.
        if (needsRefill && ++rounds >= kMaxCascadeRounds) {
            needsRefill = false;
            GiveUp("the fill made matches " + std::to_string(kMaxCascadeRounds) + " rounds in a row");
        }
    } while (needsRefill);

    ReportGameOverIfDue();
    RestartHintSearch();
    isShowingHideAnimation = false;
    hintTime = kHintDelay;
}

// Looks upwards for the first piece that is not EMPTY. If it cannot move, nothing can fall
// straight into the column and a diagonal slide may fill it. A column that is empty up to the top
// is not shielded.
bool Grid::ShieldedFromAbove(int column, int fromRow) const {
    for (int r = fromRow; r >= 0; --r) {
        GamePiece* p = PieceAt(column, r);
        if (!p || p->Type() == PieceType::EMPTY) continue;
        return !p->IsMovable();
    }
    return false;
}

bool Grid::RowTakesPieces(int row) const {
    for (int x = 0; x < xDim; ++x) {
        const GamePiece* p = PieceAt(x, row);
        if (p && (p->Type() == PieceType::EMPTY || p->Type() == PieceType::EXIT)) return true;
    }
    return false;
}

bool Grid::FillStep() {
    bool moved = false;

    // Going from the bottom up moves each piece at most one row a step, yet lets a stack fall
    // together: with row 5 empty, the piece in row 4 drops to 5 and the one in row 3 then drops to
    // 4.
    for (int y = yDim - 2; y >= 0; --y) {
        // A piece only falls or slides into an EMPTY cell, or leaves through an EXIT,
        // in the row below: a settled row below leaves this one as it is.
        if (!RowTakesPieces(y + 1)) continue;
        for (int k = 0; k < xDim; ++k) {
            const int x = inverse ? xDim - 1 - k : k;
            GamePiece* piece = PieceAt(x, y);
            if (!piece || !piece->IsMovable()) continue;
            GamePiece* below = PieceAt(x, y + 1);
            if (!below) continue;

            if (piece->Type() == PieceType::SEASHELLS && below->Type() == PieceType::EXIT) {
                piece->MovableComponent()->MoveSeashell(SeashellExitPoint(x), kSeashellFlightTime);
                // The shell leaves its cell now but is remembered until its object is gone, which
                // holds back the report of a decided level.
                flyingSeashells.emplace_back(&piece->Object());
                SpawnNewPiece(x, y, PieceType::EMPTY);
                moved = true;
            } else if (below->Type() == PieceType::EMPTY) {
                piece->MovableComponent()->Move(x, y + 1, fillTime);
                StorePiece(x, y + 1, piece);
                MoveEmptyTo(x, y, below);
                moved = true;
            } else {
                for (const int d : {-1, 1}) {
                    // The first side tried is the left one, or the right one when inverse is set;
                    // the break below allows a single slide.
                    const int c = inverse ? x - d : x + d;
                    if (c < 0 || c >= xDim) continue;
                    GamePiece* target = PieceAt(c, y + 1);
                    if (!IsType(target, PieceType::EMPTY) || !ShieldedFromAbove(c, y)) continue;
                    piece->MovableComponent()->Move(c, y + 1, fillTime);
                    StorePiece(c, y + 1, piece);
                    MoveEmptyTo(x, y, target);
                    moved = true;
                    break;
                }
            }
        }
    }

    // Spawning comes after the falls, so a cell emptied in this step is refilled at once and the
    // new piece moves on in the next step at the earliest.
    for (const auto& [x, a] : SpawnerFedCells()) {
        if (!IsType(PieceAt(x, a), PieceType::EMPTY)) continue;
        ++spawnCount;
        BoardGoal* goal = level.Get();
        // Seashells can come at spawns 29, 59, 89 and so on. If the goal wants none at that
        // moment, a normal piece comes and the next chance is 30 spawns later.
        if (goal && goal->WantsSeashell() && spawnCount % kSeashellSpawnPeriod == kSeashellSpawnSlot) {
            GamePiece* shell = CreateAboveAndDrop(x, a, PieceType::SEASHELLS);
            const SeashellType next = goal->TakeSeashell();
            if (SeashellPiece* kind = shell->SeashellComponent()) kind->SetColor(next);
        } else {
            const ColorType c = DealColor();
            GamePiece* piece = CreateAboveAndDrop(x, a, PieceType::NORMAL);
            if (ColorPiece* colour = piece->ColorComponent()) {
                colour->SetColor(c);
                colour->SetWaterLevel(ColorPiece::kDealtWaterLevel);
            }
        }
        moved = true;
    }
    return moved;
}

// The layout is the record's and never changes: its spawners are looked up once, in the
// order the fill serves them (bottom rows first, then left to right).
const std::vector<std::pair<int, int>>& Grid::SpawnerFedCells() {
    if (spawnersFound) return spawnerFedCells;
    spawnersFound = true;
    for (int a = yDim - 1; a >= 0; --a)
        for (int x = 0; x < xDim; ++x)
            if (LayoutAt(a, x) == PieceType::SPAWN) spawnerFedCells.emplace_back(x, a);
    // A SPAWN in layout row a describes board row a - 1, so the cell it feeds is (x, a). A marker
    // in layout row 0 feeds the top row.
    return spawnerFedCells;
}

GamePiece* Grid::CreateAboveAndDrop(int x, int a, PieceType type) {
    SetAsideEmpty(PieceAt(x, a));
    GamePiece* piece = CreatePiece(GetWorldPosition(x, a - 1), type);
    StorePiece(x, a, piece);
    // The piece is already stored in row a but starts with the cell above, so that Move glides it
    // in from there. For the top row this is row -1, off the board.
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

int Grid::DealtColorCount() {
    if (colorCount >= 1 && colorCount <= 5) return colorCount;
    Reported("colorCount", "Grid: colorCount " + std::to_string(colorCount) + " is outside 1..5; using " +
                               std::to_string(std::clamp(colorCount, 1, 5)));
    return std::clamp(colorCount, 1, 5);
}

ColorType Grid::DealColor() {
    const int count = DealtColorCount();
    // Each colour is dealt once before one repeats: with a count of 3, every three deals hold
    // three different colours. Emptying the full list first is also what lets the search below
    // end.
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
        // The converted point is put on the plane z = 0.
        world.z = 0;
        return world;
    }
    Reported("seashelEndPos", "Grid: no seashell end marker or camera; seashells fly off the top of the board");
    return Vector3(GetWorldPosition(x, -2));
}

void Grid::Update() {
    if (Settled()) ReportGameOverIfDue();
    hintTime -= Time::DeltaTime();
    // The flag lets the hint show once; it stays set until a fill ends and clears it.
    if (hintTime < 0 && !isShowingHideAnimation) {
        isShowingHideAnimation = true;
        ShowHintAnimation();
    }
}

// Until the hint is due only its clock runs; a decided level is reported as soon as
// its seashells have landed, which is looked at every frame.
double Grid::UpdateDue() const {
    if (gameOver && !isGameOver) return 0;
    if (isShowingHideAnimation) return std::numeric_limits<double>::infinity();
    // With 1.5 seconds left at game time 20 this gives 21.5; an overdue hint gives the present
    // time, not a past one.
    return Engine::Get().GameTime() + std::max(hintTime, 0.0f);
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
    // Set before the goal is told, so a call back into the board cannot report the level twice.
    isGameOver = true;
    NotifyGameOver();
}

void Grid::GiveUp(const std::string& why) {
    if (gameOver) return;
    Log::Error("Grid: " + why + "; the level ends as lost");
    // With a goal, the loss is handed to it; without one, the board marks itself decided.
    if (BoardGoal* goal = level.Get())
        goal->GameLose();
    else
        GameOver();
}

void Grid::NotifyGameOver() {
    if (BoardGoal* goal = level.Get())
        goal->GameOver();
    else
        Log::Warning("Grid: the level is decided but the board has no goal to tell");
}
