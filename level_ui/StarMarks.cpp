#include "level_ui/StarMarks.h"

#include <algorithm>

std::array<float, 3> StarMarks::Centres(const std::array<float, 3>& shares, float barWidth, float starSize) {
    const float half = starSize * 0.5f;
    const float lo = half, hi = std::max(half, barWidth - half);
    std::array<float, 3> x{};
    // Left to right: on the bar and clear of the star before; then right to left, so
    // the last star pushed past the end pulls the others back.
    for (std::size_t i = 0; i < x.size(); ++i) {
        x[i] = std::clamp(shares[i] * barWidth, lo, hi);
        if (i > 0) x[i] = std::max(x[i], x[i - 1] + starSize);
    }
    for (std::size_t i = x.size(); i-- > 0;) {
        x[i] = std::min(x[i], i + 1 < x.size() ? x[i + 1] - starSize : hi);
        x[i] = std::max(x[i], lo);
    }
    return x;
}
