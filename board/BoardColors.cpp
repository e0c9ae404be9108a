#include "board/BoardColors.h"

#include "board/ColorPiece.h"
#include "board/GamePiece.h"
#include "board/Grid.h"

void BoardColors::Read(const Grid& grid) {
    width = grid.xDim;
    height = grid.yDim;
    codes.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), kNone);
    std::size_t i = 0;
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y, ++i) {
            const GamePiece* p = grid.PieceAt(x, y);
            if (!p || p->Type() == PieceType::RAINBOW) continue;
            if (const ColorPiece* colour = p->ColorComponent()) codes[i] = static_cast<std::int8_t>(colour->Color());
        }
    }
}

std::int8_t BoardColors::CodeAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return kNone;
    return codes[static_cast<std::size_t>(x) * static_cast<std::size_t>(height) + static_cast<std::size_t>(y)];
}

int BoardColors::Run(int x, int y, int dx, int dy, std::int8_t code, const Override& changed) const {
    int length = 0;
    for (int cx = x + dx, cy = y + dy;; cx += dx, cy += dy, ++length) {
        const std::int8_t seen = cx == changed.x && cy == changed.y ? changed.code : CodeAt(cx, cy);
        if (seen == kNone || seen != code) return length;
    }
}

bool BoardColors::LinesUp(int x, int y, ColorType color, const Override& changed) const {
    const auto code = static_cast<std::int8_t>(color);
    if (Run(x, y, -1, 0, code, changed) + Run(x, y, 1, 0, code, changed) >= 2) return true;
    return Run(x, y, 0, -1, code, changed) + Run(x, y, 0, 1, code, changed) >= 2;
}
