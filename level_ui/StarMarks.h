#pragma once

#include <array>

// Where the three star marks sit on the progress bar: at their scores' share of the
// bar, but each fully on the bar and never over its neighbour, however close the three
// scores are or however small the first one is.
class StarMarks {
public:
    // `shares` are the star scores over the three-star score, ascending; the answer is
    // each star's centre from the bar's left end.
    static std::array<float, 3> Centres(const std::array<float, 3>& shares, float barWidth, float starSize);
};
