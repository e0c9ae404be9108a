#include "board/Grid.h"

#include "board/GamePieceStruct.h"
#include "board/PieceKinds.h"
#include "board/ClearablePiece.h"
#include "board/ColorPiece.h"
#include "board/MovablePiece.h"
#include "board/SeashellPiece.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"

#include <algorithm>
#include <cctype>
#include <string_view>

// The hint search, its animation, and reshuffling a board with no move.

namespace {

// One offset of a hint pattern, e.g. "x-2" or "y+1".
bool ParseOffset(std::string_view text, Grid::HintStep& out) {
    if (text.size() < 3 || !std::isdigit(static_cast<unsigned char>(text[2]))) return false;
    out.column = text[0] == 'x';
    const int distance = text[2] - '0';
    out.delta = text[1] == '+' ? distance : -distance;
    return true;
}

// The offsets of one pattern; none when any of them does not read (it never completes).
std::vector<Grid::HintStep> ParsePattern(std::string_view pattern) {
    std::vector<Grid::HintStep> steps;
    for (std::size_t start = 0; start <= pattern.size();) {
        std::size_t end = pattern.find(',', start);
        if (end == std::string_view::npos) end = pattern.size();
        Grid::HintStep step;
        if (!ParseOffset(pattern.substr(start, end - start), step)) return {};
        steps.push_back(step);
        start = end + 1;
    }
    return steps;
}

}  // namespace

// The search tries every pattern at every cell it visits: they are read once.
void Grid::ReadHintPatterns() const {
    for (std::size_t i = 0; i < colorMatchPatterns.size(); ++i) hintPatterns[i] = ParsePattern(colorMatchPatterns[i]);
    hintPatternsRead = true;
}

Sequence Grid::CheckHint() {
    for (int y = yDim - 1; y >= 0; --y) {
        for (int x = 0; x < xDim; ++x) {
            GamePiece* piece = PieceAt(x, y);
            if (!piece || (!piece->IsClearable() && !piece->isSeashell())) continue;
            const PieceList hint = GetHintMatch(x, y);
            if (!hint.empty()) {
                hintList.assign(hint.begin(), hint.end());
                reshufflesInARow = 0;
                co_return;
            }
            co_await EndOfFrame();
        }
    }
    // Stopped when a swap or a fill starts; this guards a search that outlived the board it read.
    if (!Settled()) co_return;
    if (++reshufflesInARow > maxReshufflesInARow) {
        GiveUp("the board reshuffled " + std::to_string(maxReshufflesInARow) +
               " times in a row without a possible move");
        co_return;
    }
    RearrangePieces();
    StartSequence(Fill());
}

void Grid::RestartHintSearch() {
    StopHintSearch();
    hintSearch = StartSequence(CheckHint());
}

void Grid::StopHintSearch() { hintSearch.Stop(); }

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

    if (!hintPatternsRead) ReadHintPatterns();
    // A pattern fits when every cell holds a coloured piece, all of one colour: the
    // first cell that does not ends it.
    PieceList& cells = hintCells;
    for (const std::vector<HintStep>& pattern : hintPatterns) {
        cells.clear();
        bool fits = !pattern.empty();
        ColorType colour = ColorType::Any;
        for (const HintStep& step : pattern) {
            GamePiece* p = step.column ? PieceAt(x + step.delta, y) : PieceAt(x, y + step.delta);
            const ColorPiece* c = p ? p->ColorComponent() : nullptr;
            if (!c || (!cells.empty() && c->Color() != colour)) {
                fits = false;
                break;
            }
            colour = c->Color();
            cells.push_back(p);
        }
        if (fits) return cells;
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
    // At every fill round: the cells are walked as stored, what PieceAt would answer.
    const std::size_t columns = std::min(pieces.size(), static_cast<std::size_t>(std::max(xDim, 0)));
    for (std::size_t x = 0; x < columns; ++x) {
        const std::size_t rows = std::min(pieces[x].size(), static_cast<std::size_t>(std::max(yDim, 0)));
        for (std::size_t y = 0; y < rows; ++y)
            if (GamePiece* p = pieces[x][y].Get(); p && p->IsColored()) p->ColorComponent()->SetNormalAnimation();
    }
}
