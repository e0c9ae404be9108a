/*
 * Works out single pixels of a linearly stretched ARGB picture in SDL's fixed-point steps, so a
 * caller can ask for just the part it shows. Taps turns a range of stretched columns or rows into
 * pairs of source pixels with a weight; Sample blends the four pixels named by one column tap and
 * one row tap, and At and Run both go through it. MatchesSdl compares the outcome with SDL's own
 * stretch, and a caller needs its answer before using one in place of the other.
 */
#include "platform/sdl/SdlLinearStretch.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <random>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// SDL's fixed point: 16 bits of fraction, of which 7 weigh the two pixels read.
constexpr int kPrecision = 7;
// Seven bits keep a weighted channel within 255 * 128 = 32640, which still fits the signed 16-bit
// lanes the vector code in Sample works in.
constexpr int kOne = 1 << kPrecision;

inline const std::uint32_t* RowOf(const std::uint32_t* pixels, int pitch, int row) {
    return reinterpret_cast<const std::uint32_t*>(reinterpret_cast<const std::uint8_t*>(pixels) +
                                                 static_cast<std::ptrdiff_t>(row) * pitch);
}

}  // namespace

SdlLinearStretch::SdlLinearStretch(int fromW_, int fromH_, int toW_, int toH_)
    : fromW(fromW_), fromH(fromH_), toW(toW_), toH(toH_) {}

std::vector<SdlLinearStretch::Tap> SdlLinearStretch::Taps(int from, int to, int first, int last) {
    std::vector<Tap> taps;
    if (from <= 0 || to <= 0) return taps;
    first = std::max(first, 0);
    last = std::min(last, to);
    if (last <= first) return taps;
    // The first pixel's centre in the picture, rounded as SDL rounds it to match pixman.
    const int step = static_cast<int>((static_cast<std::uint32_t>(from) << 16) / static_cast<std::uint32_t>(to));
    // Half a step less half a pixel, with 16 bits of fraction. From 2 pixels to 4, step is 32768
    // and start -16384, so the places are -16384, 16384, 49152 and 81920: the first pixel alone,
    // weights of 32 and 96 for the second, then the last alone.
    const int start = static_cast<int>((static_cast<std::int64_t>(step) * 0x8000 + 0x8000) >> 16) - 0x8000;
    taps.reserve(static_cast<std::size_t>(last - first));
    for (int i = first; i < last; ++i) {
        const int at = start + i * step;
        const int index = static_cast<int>(static_cast<std::uint32_t>(at) >> 16);
        // Tested before the index, since a negative place read as unsigned gives a large index and
        // would pass for one beyond the end. In a picture one pixel wide both pixels named are 0.
        if (at < 0) {
            // Before the first pixel's centre: the first pixel alone.
            taps.push_back({0, std::min(1, from - 1), 0});
        } else if (index > from - 2) {
            // Past the last one's: the last pixel alone.
            taps.push_back({std::max(from - 2, 0), from - 1, kOne});
        } else {
            taps.push_back({index, index + 1, (at >> (16 - kPrecision)) & (kOne - 1)});
        }
    }
    return taps;
}

inline std::uint32_t SdlLinearStretch::Sample(const std::uint32_t* pixels, int pitch, const Tap& column, const Tap& row) {
    // SDL's vector loops: rows blended at full precision, then columns, one shift at the end.
    const int down = row.frac, up = kOne - row.frac;
    // Each pair of weights adds up to 128, so the four together weigh 16384 and the shift by 14
    // returns a flat colour unchanged: 255 * 16384 >> 14 is 255.
    const int right = column.frac, left = kOne - column.frac;
    const std::uint32_t* top = RowOf(pixels, pitch, row.first);
    const std::uint32_t* bottom = RowOf(pixels, pitch, row.second);
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i corners = _mm_unpacklo_epi64(
        _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(top[column.first])),
                           _mm_cvtsi32_si128(static_cast<int>(bottom[column.first]))),
        _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(top[column.second])),
                           _mm_cvtsi32_si128(static_cast<int>(bottom[column.second]))));
    // Channels: top-left, bottom-left (low half); top-right, bottom-right (high half).
    const __m128i lo = _mm_unpacklo_epi8(corners, zero), hi = _mm_unpackhi_epi8(corners, zero);
    const __m128i vertical = _mm_unpacklo_epi64(_mm_set1_epi16(static_cast<short>(up)), _mm_set1_epi16(static_cast<short>(down)));
    const __m128i l = _mm_mullo_epi16(lo, vertical), r = _mm_mullo_epi16(hi, vertical);
    // The bottom row's products sit in the high half; shifted down by 8 bytes they land on the top
    // row's. The sum stays within 32640, since up + down is 128.
    const __m128i leftSum = _mm_add_epi16(l, _mm_srli_si128(l, 8));
    const __m128i rightSum = _mm_add_epi16(r, _mm_srli_si128(r, 8));
    // Left weight in the low word and right in the high one, the order in which the unpack below
    // pairs the sums; madd then adds both products for each channel.
    const __m128i weights = _mm_set1_epi32(right << 16 | left);
    const __m128i sums = _mm_madd_epi16(_mm_unpacklo_epi16(leftSum, rightSum), weights);
    const __m128i shifted = _mm_srli_epi32(sums, 2 * kPrecision);
    const __m128i packed = _mm_packus_epi16(_mm_packs_epi32(shifted, shifted), zero);
    return static_cast<std::uint32_t>(_mm_cvtsi128_si32(packed));
#else
    std::uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const auto channel = [&](std::uint32_t p) { return static_cast<int>((p >> shift) & 0xFF); };
        const int l = channel(top[column.first]) * up + channel(bottom[column.first]) * down;
        const int r = channel(top[column.second]) * up + channel(bottom[column.second]) * down;
        out |= static_cast<std::uint32_t>((l * left + r * right) >> (2 * kPrecision)) << shift;
    }
    return out;
#endif
}

std::uint32_t SdlLinearStretch::At(const std::uint32_t* pixels, int pitch, const Tap& column, const Tap& row) {
    return Sample(pixels, pitch, column, row);
}

// Strides count taps and may be negative: BlendTurned walks its row taps backwards from the last
// one.
void SdlLinearStretch::Run(const std::uint32_t* pixels, int pitch, const Tap* column, int columnStride, const Tap* row,
                           int rowStride, int n, std::uint32_t* out) {
    // Along a row or a column, what the fixed tap weighs is worked out once.
    if (rowStride == 0) {
        const Tap fixed = *row;
        for (int i = 0; i < n; ++i) out[i] = Sample(pixels, pitch, column[i * columnStride], fixed);
    } else if (columnStride == 0) {
        const Tap fixed = *column;
        for (int i = 0; i < n; ++i) out[i] = Sample(pixels, pitch, fixed, row[i * rowStride]);
    } else {
        for (int i = 0; i < n; ++i) out[i] = Sample(pixels, pitch, column[i * columnStride], row[i * rowStride]);
    }
}

bool SdlLinearStretch::MatchesSdl() {
    struct Case {
        int fromW, fromH, toW, toH;
    };
    // Shrinking and growing, by whole and odd factors, down to a pixel.
    constexpr Case kCases[] = {{9, 37, 4, 90}, {31, 17, 13, 40}, {5, 60, 23, 11}, {2, 2, 7, 3}, {40, 3, 1, 9}};
    std::mt19937 random(11);
    bool same = true;
    for (const Case& c : kCases) {
        SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, c.fromW, c.fromH, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Surface* whole = SDL_CreateRGBSurfaceWithFormat(0, c.toW, c.toH, 32, SDL_PIXELFORMAT_ARGB8888);
        // A surface that could not be made counts as a mismatch.
        same = picture && whole;
        if (same) {
            for (int row = 0; row < c.fromH; ++row)
                for (int col = 0; col < c.fromW; ++col)
                    reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(picture->pixels) + row * picture->pitch)[col] =
                        random();
            same = SDL_SoftStretchLinear(picture, nullptr, whole, nullptr) == 0;
        }
        if (same) {
            const SdlLinearStretch stretch(c.fromW, c.fromH, c.toW, c.toH);
            const std::vector<Tap> columns = stretch.Columns(0, c.toW), rows = stretch.Rows(0, c.toH);
            for (int row = 0; same && row < c.toH; ++row)
                for (int col = 0; same && col < c.toW; ++col)
                    same = At(static_cast<const std::uint32_t*>(picture->pixels), picture->pitch, columns[col], rows[row]) ==
                           RowOf(static_cast<const std::uint32_t*>(whole->pixels), whole->pitch, row)[col];
        }
        if (picture) SDL_FreeSurface(picture);
        if (whole) SDL_FreeSurface(whole);
        if (!same) return false;
    }
    return true;
}
