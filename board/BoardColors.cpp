#include "board/BoardColors.h"

#include "board/ColorPiece.h"
#include "board/GamePiece.h"
#include "board/Grid.h"

#include <algorithm>

// The copy has a border of empty cells all round, so a line stops at the edge by
// itself: the scans ask nothing but the colour of the next cell.
void BoardColors::Read(const Grid& grid) {
    width = grid.xDim;
    height = grid.yDim;
    stride = static_cast<std::ptrdiff_t>(height) + 2;
    codes.assign(static_cast<std::size_t>((width + 2) * stride), kNone);
    // Read after every fill round: each column's cells are walked as stored, what
    // PieceAt would answer for them (nothing past a short column).
    const std::size_t columns = std::min(grid.pieces.size(), static_cast<std::size_t>(std::max(width, 0)));
    for (std::size_t x = 0; x < columns; ++x) {
        const auto& column = grid.pieces[x];
        const std::size_t rows = std::min(column.size(), static_cast<std::size_t>(std::max(height, 0)));
        std::int8_t* out = codes.data() + Index(static_cast<int>(x), 0);
        for (std::size_t y = 0; y < rows; ++y) {
            const GamePiece* p = column[y].Get();
            if (!p || p->Type() == PieceType::RAINBOW) continue;
            if (const ColorPiece* colour = p->ColorComponent()) out[y] = static_cast<std::int8_t>(colour->Color());
        }
    }
}

std::int8_t BoardColors::CodeAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return kNone;
    return codes[static_cast<std::size_t>(Index(x, y))];
}

int BoardColors::Run(std::ptrdiff_t from, std::ptrdiff_t step, std::int8_t code, const Override& changed) const {
    const std::ptrdiff_t changedAt = changed.x < 0 ? -1 : Index(changed.x, changed.y);
    int length = 0;
    for (std::ptrdiff_t i = from + step;; i += step, ++length) {
        const std::int8_t seen = i == changedAt ? changed.code : codes[static_cast<std::size_t>(i)];
        if (seen == kNone || seen != code) return length;
    }
}

bool BoardColors::LinesUp(int x, int y, ColorType color, const Override& changed) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return false;
    const auto code = static_cast<std::int8_t>(color);
    const std::ptrdiff_t at = Index(x, y);
    if (Run(at, -stride, code, changed) + Run(at, stride, code, changed) >= 2) return true;
    return Run(at, -1, code, changed) + Run(at, 1, code, changed) >= 2;
}
