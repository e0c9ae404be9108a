/*
 * Finds runs of three or more pieces of one colour and merges each into a single target piece,
 * which may be replaced by a line clearer or a rainbow. ClearAllValidMatches walks the board, asks
 * GetMatch about the cells that can line up and hands each result to ResolveMatch, which picks the
 * special, empties the other cells and passes their water to the target. The pressed and entered
 * pieces of a swap steer both the target and the special's direction, so they stay set until the
 * walk is over.
 */
#include "board/Grid.h"

#include "board/PieceKinds.h"
#include "board/ClearablePiece.h"
#include "board/ColorPiece.h"
#include "board/MovablePiece.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"

#include <algorithm>

// Match detection, merging and special-piece creation.

GamePiece* Grid::MatchingPiece(int x, int y, ColorType color) const {
    GamePiece* p = PieceAt(x, y);
    // A rainbow does not join a run by colour, even if its colour equals the one asked for.
    if (!p || p->Type() == PieceType::RAINBOW) return nullptr;
    const ColorPiece* colour = p->ColorComponent();
    return colour && colour->Color() == color ? p : nullptr;
}

// The start cell itself is left out. The loop has no bound of its own: it ends at the first cell
// without a match, so it relies on PieceAt answering null beyond the edge.
void Grid::ScanLine(int x, int y, int dx, int dy, ColorType color, PieceList& out) const {
    for (int cx = x + dx, cy = y + dy;; cx += dx, cy += dy) {
        GamePiece* p = MatchingPiece(cx, cy, color);
        if (!p) return;
        out.push_back(p);
    }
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

// Judges the piece as if it stood at the given cell and lists it first in the result. A vertical
// run is tried only when the horizontal one is shorter than three. The result list must not be one
// of the two buffers.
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
        // The first piece of the run with at least two matches across it adds that branch, and the
        // rest are not tried: a row of 3 with 2 crossing gives 5.
        for (GamePiece* p : line) {
            // During a swap the searched piece still carries its old coordinates, so its column
            // comes from the argument.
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
    // Resolving a match only empties cells and leaves specials of the match's colour
    // where its pieces were, so no line grows while this runs: a cell that does not
    // line up on the board as it was before the first match cannot match later.
    settledColors.Read(*this);
    for (int y = yDim - 1; y >= 0; --y) {
        for (int x = 0; x < xDim; ++x) {
            // Read afresh for each cell, since an earlier match of this walk may have emptied it.
            GamePiece* piece = PieceAt(x, y);
            if (!piece || !piece->IsClearable()) continue;
            const ColorPiece* colour = piece->ColorComponent();
            if (!colour || !settledColors.LinesUp(x, y, colour->Color())) continue;
            const PieceList match = GetMatch(piece, x, y);
            if (match.empty()) continue;
            ResolveMatch(match);
            result = true;
        }
    }
    // Reset only after the walk, because each ResolveMatch reads both.
    pressedPiece.Reset();
    enteredPiece.Reset();
    isNextMatch = true;
    return result;
}

// EMPTY stands for no special. Without both swap pieces a line clearer gets a random direction;
// with them, equal Y means a sideways swap and gives a row clearer.
PieceType Grid::SpecialKindFor(std::size_t matchSize) const {
    if (matchSize >= kRainbowMatch) return PieceType::RAINBOW;
    if (matchSize != kLineClearerMatch) return PieceType::EMPTY;
    const GamePiece* pressed = pressedPiece.Get();
    const GamePiece* entered = enteredPiece.Get();
    if (!pressed || !entered) return Random::Range(0, 2) == 0 ? PieceType::ROW_CLEAR : PieceType::COLUMN_CLEAR;
    return pressed->Y() == entered->Y() ? PieceType::ROW_CLEAR : PieceType::COLUMN_CLEAR;
}

void Grid::ResolveMatch(const PieceList& match) {
    GamePiece* target = match[static_cast<std::size_t>(Random::Range(0, static_cast<int>(match.size())))];
    const PieceType kind = SpecialKindFor(match.size());
    // A swapped piece in the match replaces the random target; if both are in it, the later one in
    // the list wins.
    for (GamePiece* q : match)
        if (q == pressedPiece.Get() || q == enteredPiece.Get()) target = q;

    if (BoardFeedback* f = feedback.Get()) f->Merged(target, match);
    const int tx = target->X();
    const int ty = target->Y();
    ColorPiece* targetColour = target->ColorComponent();
    for (GamePiece* q : match) {
        if (q == target) continue;
        // The cell is emptied while q still has its own coordinates. MoveDestory gives q the
        // target's cell at once, so afterwards the EMPTY piece would be put on the target.
        SpawnNewPiece(q->X(), q->Y(), PieceType::EMPTY);
        const int level = q->ColorComponent()->WaterLevel();
        MergeAway(q, tx, ty);
        targetColour->SetWaterLevel(targetColour->WaterLevel() + level);
    }

    if (kind == PieceType::EMPTY) {
        // With no special to make, the target stays on the board holding the gathered water,
        // unless it is a line clearer or has reached the pop level.
        if (IsLineClear(target) || targetColour->WaterLevel() >= ColorPiece::kPopWaterLevel) ClearPiece(tx, ty);
        return;
    }

    if (ClearablePiece* clearing = target->ClearableComponent())
        clearing->Clear();
    else
        DestroyPieceObject(target);
    GamePiece* special = SpawnNewPiece(tx, ty, kind);
    if (BoardFeedback* f = feedback.Get()) f->SpecialMade(special);
    ColorPiece* specialColour = special->ColorComponent();
    if (!specialColour) return;
    if (kind == PieceType::RAINBOW) {
        specialColour->SetColor(ColorType::Any);
    } else if (const ColorPiece* head = match.front()->ColorComponent()) {
        specialColour->SetColor(head->Color());
    }
}

// A movable piece glides to the target before it clears; one without motion clears where it is,
// and one that cannot clear either is simply destroyed.
void Grid::MergeAway(GamePiece* piece, int x, int y) {
    if (MovablePiece* motion = piece->MovableComponent()) {
        motion->MoveDestory(x, y, fillTime);
    } else if (ClearablePiece* clearing = piece->ClearableComponent()) {
        clearing->ClearNoScore();
    } else {
        DestroyPieceObject(piece);
    }
}
