#pragma once

#include "model/ColorType.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class Grid;

// A copy of the board's colours as a match scan reads them: the colour of every
// coloured piece that is not a rainbow, nothing for any other cell. Asking whether a
// colour lines up three here reads small numbers instead of pieces, so a scan can
// pass over the many cells that cannot match before it looks at the pieces.
class BoardColors {
public:
    // One cell whose contents a question takes as changed (a swap being weighed).
    struct Override {
        int x = -1;
        int y = -1;
        std::int8_t code = kNone;
    };

    void Read(const Grid& grid);
    // Whether a piece of `color` standing at (x, y) makes three in a row or a column,
    // as Grid::GetMatch finds it.
    bool LinesUp(int x, int y, ColorType color) const { return LinesUp(x, y, color, Override{}); }
    bool LinesUp(int x, int y, ColorType color, const Override& changed) const;
    // The colour a scan sees in a cell, kNone off the board.
    std::int8_t CodeAt(int x, int y) const;

    static constexpr std::int8_t kNone = -1;

private:
    std::ptrdiff_t Index(int x, int y) const { return (x + 1) * stride + y + 1; }
    int Run(std::ptrdiff_t from, std::ptrdiff_t step, std::int8_t code, const Override& changed) const;

    int width = 0;
    int height = 0;
    std::ptrdiff_t stride = 2;
    std::vector<std::int8_t> codes;  // column by column, like the board's cells, with a border
};
