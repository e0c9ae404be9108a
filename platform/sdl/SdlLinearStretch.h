#pragma once

#include <cstdint>
#include <vector>

// A picture stretched linearly to another size, pixel by pixel exactly as SDL's software
// stretch (SDL_SoftStretchLinear) makes the whole of it, but only where asked: a row's
// beam is 1316 pixels long and each area drawn shows a few hundred of them.
class SdlLinearStretch {
public:
    // Where one stretched column (or row) reads its picture: pixels `first` and `second`,
    // the second weighing `frac` of 128.
    struct Tap {
        int first = 0, second = 0, frac = 0;
    };

    SdlLinearStretch(int fromW, int fromH, int toW, int toH);

    // The taps of stretched columns [from, to), or rows.
    std::vector<Tap> Columns(int from, int to) const { return Taps(fromW, toW, from, to); }
    std::vector<Tap> Rows(int from, int to) const { return Taps(fromH, toH, from, to); }
    // The stretched pixel of ARGB `pixels` (`pitch` bytes a row) at one column and row.
    static std::uint32_t At(const std::uint32_t* pixels, int pitch, const Tap& column, const Tap& row);
    // `n` stretched pixels into `out`, the i-th at column[i * columnStride] and row[i * rowStride].
    static void Run(const std::uint32_t* pixels, int pitch, const Tap* column, int columnStride, const Tap* row,
                    int rowStride, int n, std::uint32_t* out);

    // Whether At gives exactly what this SDL's stretch gives, tried once on a few sizes:
    // SDL's vector loops round differently from its plain one.
    static bool MatchesSdl();

private:
    static std::uint32_t Sample(const std::uint32_t* pixels, int pitch, const Tap& column, const Tap& row);
    static std::vector<Tap> Taps(int from, int to, int first, int last);

    int fromW, fromH, toW, toH;
};
