#include "engine/image/Etc1.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace engine::etc1 {

namespace {

// Intensity modifiers: a table holds {small, large}; a pixel adds +small,
// +large, -small or -large to its sub-block's base colour.
constexpr int kModifiers[8][2] = {{2, 8}, {5, 17}, {9, 29}, {13, 42}, {18, 60}, {24, 80}, {33, 106}, {47, 183}};

// Pixel index (msb, lsb) -> modifier: 00 +small, 01 +large, 10 -small, 11 -large.
constexpr int modifierOf(int table, int index) {
    // Bit 0 of the index picks the column and bit 1 the sign. With table 2, index 3 gives -29 and
    // index 0 gives +9.
    const int magnitude = kModifiers[table][index & 1];
    return (index & 2) ? -magnitude : magnitude;
}

// A base plus a modifier can leave the byte range, such as 250 + 17, and a bare cast would wrap it
// to a dark value.
constexpr std::uint8_t clamp255(int v) { return static_cast<std::uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v)); }
// Repeats the bits so that the ends of the range are exact: 15 becomes 255, and 6 becomes 102. A
// plain shift would stop at 240.
constexpr int expand4(int c) { return (c << 4) | c; }
// Fills the low three bits from the top of the code: 31 becomes 255, and 12 becomes 96 | 3 = 99.
constexpr int expand5(int c) { return (c << 3) | (c >> 2); }

// The encoder works on the channel sum (r + g + b, "luma") of each pixel.
// A modifier m moves all three channels alike, so with d the luma offset of
// a pixel from its base colour, its squared error is
//     |p - base|^2 - 2 m d + 3 m^2 = |p - base|^2 - d^2 / 3 + (|d| - 3 |m|)^2 / 3
// (clamping aside): the best modifier and table follow from |d| alone, and
// three times a half's error is 3 |p - base|^2 - sum d^2 + sum e^2 with
// e = min(||d| - 3 small|, ||d| - 3 large|). Across the two ways of splitting
// a block the sum of |p|^2 is the same, so only the base terms remain.

// A half block of 8 pixels: their lumas (lane order below) and channel sums.
struct Half {
    // A luma is at most 3 * 255 = 765, so 16 bits hold it and its differences. The alignment is
    // required by the aligned vector loads and stores used on this array.
    alignas(16) std::int16_t luma[8];
    // One sum per channel over the 8 pixels, at most 2040. The base colour is derived from these,
    // the modifiers from the lumas.
    int sum[3];
};

// Lane k of each kind of half is the pixel (x, y) below; its index bits sit
// at bit x * 4 + y of the block's index words.
enum HalfKind { kLeft, kRight, kTop, kBottom };
// Left and right halves are 2 wide and 4 high, top and bottom halves 4 wide and 2 high, so the
// lane splits into row and column differently. Lane 5 of the right half is row 2, column 1, which
// is pixel (3, 2) and bit 14. Both gather structs must fill their lanes in this order, or indices
// land on the wrong pixels.
constexpr int laneBit(int kind, int lane) {
    const int row = kind == kLeft || kind == kRight ? lane >> 1 : lane >> 2;
    const int col = kind == kLeft || kind == kRight ? lane & 1 : lane & 3;
    const int x = col + (kind == kRight ? 2 : 0);
    const int y = row + (kind == kBottom ? 2 : 0);
    return x * 4 + y;
}
// A mask of 8 lanes spread to the 16 pixel bits.
struct SpreadTable {
    // Indexed by half kind, then by lane mask. The two halves of one split cover different bits,
    // so their entries can be joined with OR.
    std::uint16_t bits[4][256];
};
// Runs at compile time, because kSpread is constexpr. At run time pack() needs one look-up per
// half and index bit instead of a loop over lanes.
constexpr SpreadTable makeSpread() {
    SpreadTable t{};
    for (int kind = 0; kind < 4; ++kind)
        for (int mask = 0; mask < 256; ++mask) {
            int bits = 0;
            for (int lane = 0; lane < 8; ++lane)
                if (mask & (1 << lane)) bits |= 1 << laneBit(kind, lane);
            t.bits[kind][mask] = static_cast<std::uint16_t>(bits);
        }
    return t;
}
constexpr SpreadTable kSpread = makeSpread();

// What a half settles on for its base: the table, three times its error
// without the |p|^2 term, and its pixels' index bits as lane masks.
struct HalfFit {
    // Zero is also the starting point of the search loops, which compare tables 1 to 7 against it.
    int table = 0;
    // Often negative, since the |p|^2 term is left out. It has meaning only in comparison with
    // another fit of the same pixels.
    int error = 0;
    unsigned negative = 0;  // index bit 1: the modifier subtracts
    unsigned large = 0;     // index bit 0: the large magnitude
};

// On a tie (d = 0) the modifier points to the nearer end of the range,
// where clamping makes it exact: black stays black.
constexpr bool tieGoesDown(int baseLuma) { return baseLuma < 3 * 128; }

// The reference for the vector versions. It totals the remaining error of all eight tables, takes
// the smallest, then chooses sign and magnitude for each pixel. If every d is 10, table 0 (3 * 2 =
// 6, 3 * 8 = 24) leaves e = 4 and a total of 8 * 16 = 128, while table 1 leaves 5 and 200. Table 0
// wins, and the error is 128 - 800 = -672.
HalfFit fitHalfPortable(const Half& half, const int base[3]) {
    const int baseLuma = base[0] + base[1] + base[2];
    int d[8], s[8], sumD2 = 0;
    for (int i = 0; i < 8; ++i) {
        d[i] = half.luma[i] - baseLuma;
        s[i] = std::abs(d[i]);
        sumD2 += d[i] * d[i];
    }
    int totals[8];
    for (int t = 0; t < 8; ++t) {
        // A modifier moves each of the three channels, so it moves the luma by three times its
        // value. That is why it is tripled before being compared with d.
        const int small3 = 3 * kModifiers[t][0], large3 = 3 * kModifiers[t][1];
        int total = 0;
        for (int i = 0; i < 8; ++i) {
            const int e = std::min(std::abs(s[i] - small3), std::abs(s[i] - large3));
            total += e * e;
        }
        totals[t] = total;
    }
    HalfFit fit;
    // The strict comparison keeps the lowest table when totals are equal. The AVX2 version gets
    // the same result from its key order.
    for (int t = 1; t < 8; ++t)
        if (totals[t] < totals[fit.table]) fit.table = t;
    fit.error = totals[fit.table] - sumD2;
    const int small3 = 3 * kModifiers[fit.table][0], large3 = 3 * kModifiers[fit.table][1];
    const bool down = tieGoesDown(baseLuma);
    for (int i = 0; i < 8; ++i) {
        // A pixel equally far from both magnitudes takes the small one. The vector versions use
        // strict comparisons too, so they agree here.
        if (std::abs(s[i] - large3) < std::abs(s[i] - small3)) fit.large |= 1u << i;
        if (d[i] < 0 || (d[i] == 0 && down)) fit.negative |= 1u << i;
    }
    return fit;
}

#if defined(__SSE2__)
// SSE2 has no 16-bit absolute value, so this takes the larger of v and -v. It would fail only for
// -32768, and the values here stay within a few hundred.
inline __m128i abs16(__m128i v) { return _mm_max_epi16(v, _mm_sub_epi16(_mm_setzero_si128(), v)); }

// [sum a, sum b, sum c, sum d] of four vectors of 4 int32.
inline __m128i sums4(__m128i a, __m128i b, __m128i c, __m128i d) {
    // After this, ab holds a0+a2, b0+b2, a1+a3, b1+b3. The last step adds its two 64-bit halves
    // together with those of cd, which completes all four sums without a horizontal add.
    const __m128i ab = _mm_add_epi32(_mm_unpacklo_epi32(a, b), _mm_unpackhi_epi32(a, b));
    const __m128i cd = _mm_add_epi32(_mm_unpacklo_epi32(c, d), _mm_unpackhi_epi32(c, d));
    return _mm_add_epi32(_mm_unpacklo_epi64(ab, cd), _mm_unpackhi_epi64(ab, cd));
}

// Each flag must be all ones or all zeros. Packing with signed saturation keeps -1 as 0xFF and 0
// as 0, so the byte mask has bit k set exactly when lane k is set.
inline unsigned laneMask(__m128i flags16) {
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_packs_epi16(flags16, _mm_setzero_si128()))) & 0xFFu;
}

// The same arithmetic as fitHalfPortable, eight lanes at a time.
HalfFit fitHalf(const Half& half, const int base[3]) {
    const int baseLuma = base[0] + base[1] + base[2];
    const __m128i luma = _mm_load_si128(reinterpret_cast<const __m128i*>(half.luma));
    const __m128i d = _mm_sub_epi16(luma, _mm_set1_epi16(static_cast<short>(baseLuma)));
    const __m128i s = abs16(d);
    __m128i sq[8];
    for (int t = 0; t < 8; ++t) {
        const __m128i small = abs16(_mm_sub_epi16(s, _mm_set1_epi16(static_cast<short>(3 * kModifiers[t][0]))));
        const __m128i large = abs16(_mm_sub_epi16(s, _mm_set1_epi16(static_cast<short>(3 * kModifiers[t][1]))));
        const __m128i e = _mm_min_epi16(small, large);
        // Squares and adds neighbouring lanes into four 32-bit values. The squares would overflow
        // 16 bits: 741 * 741 is already 549081.
        sq[t] = _mm_madd_epi16(e, e);
    }
    alignas(16) int totals[8];
    _mm_store_si128(reinterpret_cast<__m128i*>(totals), sums4(sq[0], sq[1], sq[2], sq[3]));
    _mm_store_si128(reinterpret_cast<__m128i*>(totals + 4), sums4(sq[4], sq[5], sq[6], sq[7]));
    const __m128i d2 = _mm_madd_epi16(d, d);
    alignas(16) int d2Parts[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(d2Parts), d2);
    HalfFit fit;
    for (int t = 1; t < 8; ++t)
        if (totals[t] < totals[fit.table]) fit.table = t;
    fit.error = totals[fit.table] - (d2Parts[0] + d2Parts[1] + d2Parts[2] + d2Parts[3]);
    const __m128i small = abs16(_mm_sub_epi16(s, _mm_set1_epi16(static_cast<short>(3 * kModifiers[fit.table][0]))));
    const __m128i large = abs16(_mm_sub_epi16(s, _mm_set1_epi16(static_cast<short>(3 * kModifiers[fit.table][1]))));
    // Each lane compares the distance to the large magnitude with the distance to the small one.
    // An equal distance leaves the bit clear, as in the portable loop.
    fit.large = laneMask(_mm_cmplt_epi16(large, small));
    __m128i negative = _mm_cmplt_epi16(d, _mm_setzero_si128());
    // Pixels with d = 0 join the subtracting ones only when the base is in the darker half of the
    // range.
    if (tieGoesDown(baseLuma)) negative = _mm_or_si128(negative, _mm_cmpeq_epi16(d, _mm_setzero_si128()));
    fit.negative = laneMask(negative);
    return fit;
}
#else
// Without SSE2 the same name leads to the portable code, so Sse2Fitter compiles and works on other
// processors as well.
HalfFit fitHalf(const Half& half, const int base[3]) { return fitHalfPortable(half, base); }
#endif

// Fitters: both halves of one way of splitting a block at once.
struct PortableFitter {
    void operator()(const Half& first, const Half& second, const int (&base)[2][3], HalfFit (&fit)[2]) const {
        fit[0] = fitHalfPortable(first, base[0]);
        fit[1] = fitHalfPortable(second, base[1]);
    }
};
struct Sse2Fitter {
    void operator()(const Half& first, const Half& second, const int (&base)[2][3], HalfFit (&fit)[2]) const {
        fit[0] = fitHalf(first, base[0]);
        fit[1] = fitHalf(second, base[1]);
    }
};

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
// The functions below carry their own target attribute, so the rest of the file needs no AVX2
// compiler flag. They may run only after hasAvx2() has returned true.
#define ETC1_HAS_AVX2 1
// Per 128-bit lane: [sum a, sum b, sum c, sum d].
__attribute__((target("avx2"), always_inline)) inline __m256i sums4(__m256i a, __m256i b, __m256i c, __m256i d) {
    const __m256i ab = _mm256_add_epi32(_mm256_unpacklo_epi32(a, b), _mm256_unpackhi_epi32(a, b));
    const __m256i cd = _mm256_add_epi32(_mm256_unpacklo_epi32(c, d), _mm256_unpackhi_epi32(c, d));
    return _mm256_add_epi32(_mm256_unpacklo_epi64(ab, cd), _mm256_unpackhi_epi64(ab, cd));
}

// quantise() on 16-bit lanes: x / 2040 as a multiply-high and a shift.
constexpr unsigned kBy2040 = 32897;
constexpr bool quotientsExact() {
    for (int levels : {15, 31})
        for (int sum = 0; sum <= 8 * 255; ++sum) {
            const unsigned x = static_cast<unsigned>(sum * levels + 4 * 255);
            if (((x * kBy2040) >> 26) != x / (8 * 255)) return false;
        }
    return true;
}
static_assert(quotientsExact());

// A table's two magnitudes tripled and doubled (6 small, 6 large) as the
// midpoint and half width between them: for s >= 0,
// 2 min(|s - 3 small|, |s - 3 large|) = ||2 s - mid| - width|.
constexpr std::int16_t tableMid(int t) { return static_cast<std::int16_t>(3 * (kModifiers[t][0] + kModifiers[t][1])); }
constexpr std::int16_t tableWidth(int t) {
    return static_cast<std::int16_t>(3 * (kModifiers[t][1] - kModifiers[t][0]));
}

// One block, both ways of splitting it, in a few vectors: the four halves'
// colour sums and bases side by side, then the 8 tables for 32 pixels
// (16 per split), then the indices for the split that wins. Gives the same
// block as encodeRows.
struct Avx2BlockEncoder {
    // The 8 tables' search for one split: lanes 0-7 one half, 8-15 the other.
    // keys, in every 32-bit element of a half's 128 bits: (sum e^2 << 3) |
    // table, for its best table; d2 likewise: sum d^2.
    struct SplitFit {
        __m256i d, twiceS, keys, d2;
    };
    __attribute__((target("avx2"), always_inline)) static SplitFit fitSplit(__m256i luma, __m256i baseLuma) {
        SplitFit f;
        f.d = _mm256_sub_epi16(luma, baseLuma);
        f.twiceS = _mm256_abs_epi16(_mm256_add_epi16(f.d, f.d));
        __m256i sq[8];
        for (int t = 0; t < 8; ++t) {
            const __m256i off = _mm256_abs_epi16(_mm256_sub_epi16(f.twiceS, _mm256_set1_epi16(tableMid(t))));
            const __m256i e = _mm256_abs_epi16(_mm256_sub_epi16(off, _mm256_set1_epi16(tableWidth(t))));
            sq[t] = _mm256_madd_epi16(e, e);  // 4 e^2, pairs summed
        }
        // 4 sum e^2 is a multiple of 4: one shift leaves 3 low bits for the
        // table, so one minimum gives both (first table on a tie).
        const __m256i low = _mm256_or_si256(_mm256_slli_epi32(sums4(sq[0], sq[1], sq[2], sq[3]), 1),
                                            _mm256_setr_epi32(0, 1, 2, 3, 0, 1, 2, 3));
        const __m256i high = _mm256_or_si256(_mm256_slli_epi32(sums4(sq[4], sq[5], sq[6], sq[7]), 1),
                                             _mm256_setr_epi32(4, 5, 6, 7, 4, 5, 6, 7));
        __m256i keys = _mm256_min_epi32(low, high);
        keys = _mm256_min_epi32(keys, _mm256_shuffle_epi32(keys, 0x4E));
        f.keys = _mm256_min_epi32(keys, _mm256_shuffle_epi32(keys, 0xB1));
        __m256i d2 = _mm256_madd_epi16(f.d, f.d);
        d2 = _mm256_add_epi32(d2, _mm256_shuffle_epi32(d2, 0x4E));
        f.d2 = _mm256_add_epi32(d2, _mm256_shuffle_epi32(d2, 0xB1));
        return f;
    }

    __attribute__((target("avx2"))) void operator()(const std::uint8_t* rgba, std::size_t stride,
                                                     std::uint8_t* dst) const {
        auto row = [&](int y) __attribute__((target("avx2"))) {
            return _mm_loadu_si128(reinterpret_cast<const __m128i*>(rgba + static_cast<std::size_t>(y) * stride));
        };
        const __m128i r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);

        // Lumas: [top | bottom] rows in order (lane y * 4 + x), and
        // [left | right] (lane y * 2 + x within a half).
        const __m256i weights = _mm256_set1_epi32(0x00010101);
        const __m256i ones = _mm256_set1_epi16(1);
        const __m256i luma01 =
            _mm256_madd_epi16(_mm256_maddubs_epi16(_mm256_set_m128i(r1, r0), weights), ones);
        const __m256i luma23 =
            _mm256_madd_epi16(_mm256_maddubs_epi16(_mm256_set_m128i(r3, r2), weights), ones);
        const __m256i rowLuma = _mm256_permute4x64_epi64(_mm256_packs_epi32(luma01, luma23), 0xD8);
        const __m256i columnLuma = _mm256_permutevar8x32_epi32(rowLuma, _mm256_setr_epi32(0, 2, 4, 6, 1, 3, 5, 7));

        // Channel sums, 16-bit lanes [left rgba, right rgba | top rgba, bottom rgba].
        const __m256i upper = _mm256_add_epi16(_mm256_cvtepu8_epi16(r0), _mm256_cvtepu8_epi16(r1));
        const __m256i lower = _mm256_add_epi16(_mm256_cvtepu8_epi16(r2), _mm256_cvtepu8_epi16(r3));
        // [x 0-1 | x 2-3] of the upper and lower two rows.
        const __m256i upperPairs = _mm256_add_epi16(upper, _mm256_bsrli_epi128(upper, 8));
        const __m256i lowerPairs = _mm256_add_epi16(lower, _mm256_bsrli_epi128(lower, 8));
        const __m256i leftRight = _mm256_add_epi16(upperPairs, lowerPairs);
        const __m256i top = _mm256_add_epi16(upperPairs, _mm256_permute2x128_si256(upperPairs, upperPairs, 0x01));
        const __m256i bottom = _mm256_add_epi16(lowerPairs, _mm256_permute2x128_si256(lowerPairs, lowerPairs, 0x01));
        const __m256i sums = _mm256_unpacklo_epi64(_mm256_permute2x128_si256(leftRight, top, 0x20),
                                                   _mm256_permute2x128_si256(leftRight, bottom, 0x21));

        // Both quantisations; the differential mode where the 5-bit codes
        // of a split are within reach of each other.
        const __m256i half = _mm256_set1_epi16(4 * 255);
        const __m256i by2040 = _mm256_set1_epi16(static_cast<short>(kBy2040));
        const __m256i q5 = _mm256_srli_epi16(
            _mm256_mulhi_epu16(_mm256_add_epi16(_mm256_mullo_epi16(sums, _mm256_set1_epi16(31)), half), by2040), 10);
        const __m256i q4 = _mm256_srli_epi16(
            _mm256_mulhi_epu16(_mm256_add_epi16(_mm256_mullo_epi16(sums, _mm256_set1_epi16(15)), half), by2040), 10);
        const __m256i delta = _mm256_sub_epi16(_mm256_bsrli_epi128(q5, 8), q5);
        const __m256i inReach = _mm256_and_si256(_mm256_cmpgt_epi16(delta, _mm256_set1_epi16(-5)),
                                                 _mm256_cmpgt_epi16(_mm256_set1_epi16(4), delta));
        // Only the deltas' colour lanes (0-2 of each split) count.
        const unsigned reach = static_cast<unsigned>(_mm256_movemask_epi8(inReach)) | 0xFFC0FFC0u;
        const bool differential[2] = {(reach & 0xFFFFu) == 0xFFFFu, (reach >> 16) == 0xFFFFu};
        const __m256i useQ5 = _mm256_set_m128i(_mm_set1_epi16(differential[1] ? -1 : 0),
                                               _mm_set1_epi16(differential[0] ? -1 : 0));
        const __m256i codes = _mm256_blendv_epi8(q4, q5, useQ5);
        const __m256i colourLanes = _mm256_setr_epi16(-1, -1, -1, 0, -1, -1, -1, 0, -1, -1, -1, 0, -1, -1, -1, 0);
        const __m256i base = _mm256_and_si256(
            colourLanes,
            _mm256_blendv_epi8(_mm256_or_si256(_mm256_slli_epi16(q4, 4), q4),
                               _mm256_or_si256(_mm256_slli_epi16(q5, 3), _mm256_srli_epi16(q5, 2)), useQ5));
        // Per 128-bit lane: [3 (8 b^2 - 2 b S) of each half, base luma of each half].
        const __m256i baseTerms = _mm256_sub_epi16(_mm256_mullo_epi16(base, _mm256_set1_epi16(24)),
                                                   _mm256_mullo_epi16(sums, _mm256_set1_epi16(6)));
        const __m256i perHalf = _mm256_hadd_epi32(_mm256_madd_epi16(base, baseTerms), _mm256_madd_epi16(base, ones));

        // Base lumas spread over 16-bit lanes as the lumas lie.
        const __m256i columnBase32 = _mm256_permutevar8x32_epi32(perHalf, _mm256_setr_epi32(2, 2, 2, 2, 3, 3, 3, 3));
        const __m256i rowBase32 = _mm256_permutevar8x32_epi32(perHalf, _mm256_setr_epi32(6, 6, 6, 6, 7, 7, 7, 7));
        const __m256i columnBase = _mm256_or_si256(columnBase32, _mm256_slli_epi32(columnBase32, 16));
        const __m256i rowBase = _mm256_or_si256(rowBase32, _mm256_slli_epi32(rowBase32, 16));
        const SplitFit columns = fitSplit(columnLuma, columnBase);
        const SplitFit rows = fitSplit(rowLuma, rowBase);

        // Three times each split's error without the sum of |p|^2:
        // base terms + sum e^2 - sum d^2 over both halves.
        const __m256i columnFit = _mm256_sub_epi32(_mm256_srai_epi32(columns.keys, 3), columns.d2);
        const __m256i rowFit = _mm256_sub_epi32(_mm256_srai_epi32(rows.keys, 3), rows.d2);
        const __m256i fits = _mm256_unpacklo_epi32(columnFit, rowFit);  // [columns, rows, ..] per half
        const __m128i fitTotals = _mm_add_epi32(_mm256_castsi256_si128(fits), _mm256_extracti128_si256(fits, 1));
        const __m256i baseTotals = _mm256_hadd_epi32(perHalf, perHalf);  // element 0: columns, 4: rows
        const int columnError = _mm_cvtsi128_si32(fitTotals) + _mm256_extract_epi32(baseTotals, 0);
        const int rowError = _mm_extract_epi32(fitTotals, 1) + _mm256_extract_epi32(baseTotals, 4);
        const bool flip = rowError < columnError;

        const __m256i pick = _mm256_set1_epi8(flip ? -1 : 0);
        const __m256i d = _mm256_blendv_epi8(columns.d, rows.d, pick);
        const __m256i twiceS = _mm256_blendv_epi8(columns.twiceS, rows.twiceS, pick);
        const __m256i keys = _mm256_blendv_epi8(columns.keys, rows.keys, pick);
        const __m256i winnerBase = _mm256_blendv_epi8(columnBase, rowBase, pick);
        const int tables[2] = {_mm256_cvtsi256_si32(keys) & 7, _mm256_extract_epi32(keys, 4) & 7};

        // Indices: the large magnitude past the halfway point, the minus
        // sign below the base (and on a tie towards the nearer end).
        const __m256i mids32 = _mm256_permutevar8x32_epi32(
            _mm256_setr_epi32(tableMid(0), tableMid(1), tableMid(2), tableMid(3), tableMid(4), tableMid(5),
                              tableMid(6), tableMid(7)),
            _mm256_and_si256(keys, _mm256_set1_epi32(7)));
        const __m256i mids = _mm256_or_si256(mids32, _mm256_slli_epi32(mids32, 16));
        const __m256i zero = _mm256_setzero_si256();
        const __m256i large = _mm256_cmpgt_epi16(twiceS, mids);
        const __m256i tieDown = _mm256_cmpgt_epi16(_mm256_set1_epi16(3 * 128), winnerBase);
        const __m256i negative =
            _mm256_or_si256(_mm256_cmpgt_epi16(zero, d), _mm256_and_si256(tieDown, _mm256_cmpeq_epi16(d, zero)));
        // One byte per lane, in order, then one bit per byte.
        const unsigned largeBits = static_cast<unsigned>(
            _mm256_movemask_epi8(_mm256_permute4x64_epi64(_mm256_packs_epi16(large, negative), 0xD8)));
        const unsigned negativeBits = largeBits >> 16;
        const int firstKind = flip ? kTop : kLeft;
        const unsigned msb = kSpread.bits[firstKind][negativeBits & 0xFFu] |
                             kSpread.bits[firstKind + 1][(negativeBits >> 8) & 0xFFu];
        const unsigned lsb =
            kSpread.bits[firstKind][largeBits & 0xFFu] | kSpread.bits[firstKind + 1][(largeBits >> 8) & 0xFFu];

        // Colour bytes: 5-bit code and 3-bit delta, or two 4-bit codes.
        const __m128i pickHalf = _mm_set1_epi8(flip ? -1 : 0);
        const __m128i code =
            _mm_blendv_epi8(_mm256_castsi256_si128(codes), _mm256_extracti128_si256(codes, 1), pickHalf);
        const __m128i second = _mm_bsrli_si128(code, 8);
        const bool winnerDifferential = flip ? differential[1] : differential[0];
        const __m128i colourBytes =
            winnerDifferential
                ? _mm_or_si128(_mm_slli_epi16(code, 3), _mm_and_si128(_mm_sub_epi16(second, code), _mm_set1_epi16(7)))
                : _mm_or_si128(_mm_slli_epi16(code, 4), second);
        const std::uint32_t colours =
            static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(colourBytes, colourBytes))) & 0xFFFFFFu;
        const std::uint32_t mode = static_cast<std::uint32_t>((tables[0] << 5) | (tables[1] << 2) |
                                                              (winnerDifferential ? 2 : 0) | (flip ? 1 : 0));
        const std::uint32_t indices = ((msb >> 8) & 0xFFu) | ((msb & 0xFFu) << 8) | ((lsb & 0xFF00u) << 8) |
                                      ((lsb & 0xFFu) << 24);
        const std::uint32_t words[2] = {colours | (mode << 24), indices};
        std::memcpy(dst, words, sizeof words);
    }
};
#endif

// One way of splitting the block, fully worked out. The halves keep the order in which evaluate()
// received them, and pack() relies on that order.
struct Candidate {
    bool differential = false;
    int code[2][3]{};  // quantised base colours (4 or 5 bits)
    int base[2][3]{};  // expanded to 8 bits
    HalfFit fit[2];
    // Three times the squared error, without the |p|^2 term. Two candidates can be compared only
    // if they come from the same 16 pixels.
    int error = 0;
};

// Adding half the divisor makes the integer division round to nearest. A sum of 800 (average 100)
// with 31 levels gives 25820 / 2040 = 12, and with 15 levels 13020 / 2040 = 6. The largest sum,
// 2040, gives exactly `levels`, so the code always fits its bits.
int quantise(int sum8, int levels) {
    // Nearest level of an 8-pixel channel sum: round(sum / 8 * levels / 255).
    return (sum8 * levels + 4 * 255) / (8 * 255);
}

// Quantises the average colour of each half, picks the colour mode, and lets the fitter choose
// tables and indices. It is forced inline so that its body is compiled with the instruction set of
// the function that calls it, AVX2 included.
template <class Fitter>
inline __attribute__((always_inline)) Candidate evaluate(const Half& first, const Half& second, const Fitter& fitter) {
    Candidate c;
    int q5[2][3];
    bool fits = true;
    for (int ch = 0; ch < 3; ++ch) {
        q5[0][ch] = quantise(first.sum[ch], 31);
        q5[1][ch] = quantise(second.sum[ch], 31);
        const int delta = q5[1][ch] - q5[0][ch];
        // The difference is stored in three signed bits, so all channels must stay within -4 to 3
        // for the 5-bit mode. Averages of 100 and 130 give codes 12 and 16, a difference of 4, and
        // the whole block falls back to 4-bit codes.
        fits = fits && delta >= -4 && delta <= 3;
    }
    c.differential = fits;
    const Half* halves[2] = {&first, &second};
    for (int h = 0; h < 2; ++h)
        for (int ch = 0; ch < 3; ++ch) {
            // Both quantisations, then a pick: no branch on the mode.
            const int q4 = quantise(halves[h]->sum[ch], 15);
            c.code[h][ch] = fits ? q5[h][ch] : q4;
            const int b = fits ? expand5(q5[h][ch]) : expand4(q4);
            c.base[h][ch] = b;
            // For eight pixels of value 100, S is 800 and b is 99, giving 99 * (2376 - 4800) =
            // -239976. Adding the omitted 3 * 80000 leaves 24, which is three times eight squared
            // errors of 1.
            c.error += b * (24 * b - 6 * halves[h]->sum[ch]);  // 3 (8 b^2 - 2 b S)
        }
    fitter(first, second, c.base, c.fit);
    c.error += c.fit[0].error + c.fit[1].error;
    return c;
}

// `flip` must match the halves the candidate was built from: false for left and right, true for
// top and bottom. It selects the bit layout of the indices as well as the flag in the block.
inline __attribute__((always_inline)) Block pack(const Candidate& c, bool flip) {
    const int firstKind = flip ? kTop : kLeft;
    const int secondKind = flip ? kBottom : kRight;
    Block out{};
    for (int ch = 0; ch < 3; ++ch) {
        if (c.differential) {
            const int delta = c.code[1][ch] - c.code[0][ch];
            // Keeps the low three bits of the two's complement difference. Codes 12 and 10 give
            // -2, stored as 6, and the byte is 96 | 6 = 102; decodeBlock() turns the 6 back into
            // -2.
            out[ch] = static_cast<std::uint8_t>((c.code[0][ch] << 3) | (delta & 7));
        } else {
            out[ch] = static_cast<std::uint8_t>((c.code[0][ch] << 4) | c.code[1][ch]);
        }
    }
    // The first table takes the top three bits, the second the next three, then come the mode and
    // flip bits. Tables 3 and 5 with both flags set give 96 | 20 | 2 | 1 = 119.
    out[3] = static_cast<std::uint8_t>((c.fit[0].table << 5) | (c.fit[1].table << 2) | (c.differential ? 2 : 0) |
                                       (flip ? 1 : 0));
    // The sign bits of all 16 pixels form one word and the magnitude bits another. They are
    // written sign word first, high byte first, which is how decodeBlock() puts them together.
    const unsigned msb = kSpread.bits[firstKind][c.fit[0].negative] | kSpread.bits[secondKind][c.fit[1].negative];
    const unsigned lsb = kSpread.bits[firstKind][c.fit[0].large] | kSpread.bits[secondKind][c.fit[1].large];
    out[4] = static_cast<std::uint8_t>(msb >> 8);
    out[5] = static_cast<std::uint8_t>(msb);
    out[6] = static_cast<std::uint8_t>(lsb >> 8);
    out[7] = static_cast<std::uint8_t>(lsb);
    return out;
}

// The four halves of the 16 pixels at `rgba` (`stride` bytes between rows).
struct PlainGather {
    void operator()(const std::uint8_t* rgba, std::size_t stride, Half& left, Half& right, Half& top,
                    Half& bottom) const {
        // Both splits are made of these 2x1 pieces, so each channel value is added once here and
        // the pieces are reused below.
        int pair[4][2][3];  // per row: channel sums of x 0-1 and x 2-3
        for (int y = 0; y < 4; ++y) {
            const std::uint8_t* p = rgba + y * stride;
            for (int x = 0; x < 4; ++x) {
                // The fourth byte, alpha, is not read: it influences neither the lumas nor the
                // sums.
                const auto luma = static_cast<std::int16_t>(p[x * 4] + p[x * 4 + 1] + p[x * 4 + 2]);
                (y < 2 ? top : bottom).luma[(y & 1) * 4 + x] = luma;
                (x < 2 ? left : right).luma[y * 2 + (x & 1)] = luma;
            }
            for (int ch = 0; ch < 3; ++ch) {
                pair[y][0][ch] = p[ch] + p[4 + ch];
                pair[y][1][ch] = p[8 + ch] + p[12 + ch];
            }
        }
        for (int ch = 0; ch < 3; ++ch) {
            left.sum[ch] = pair[0][0][ch] + pair[1][0][ch] + pair[2][0][ch] + pair[3][0][ch];
            right.sum[ch] = pair[0][1][ch] + pair[1][1][ch] + pair[2][1][ch] + pair[3][1][ch];
            top.sum[ch] = pair[0][0][ch] + pair[0][1][ch] + pair[1][0][ch] + pair[1][1][ch];
            // Both splits cover the same 16 pixels, so the bottom is what remains of the total
            // after the top.
            bottom.sum[ch] = left.sum[ch] + right.sum[ch] - top.sum[ch];
        }
    }
};

template <class Fitter>
inline __attribute__((always_inline)) Block encodeRows(const std::uint8_t* rgba, std::size_t stride,
                                                       const Fitter& fitter) {
    Half left, right, top, bottom;
    PlainGather{}(rgba, stride, left, right, top, bottom);
    const Candidate columns = evaluate(left, right, fitter);
    const Candidate rows = evaluate(top, bottom, fitter);
    const bool flip = rows.error < columns.error;
    return pack(flip ? rows : columns, flip);
}

}  // namespace

std::size_t blockCount(glm::ivec2 size) {
    // An empty or negative size has no blocks. Without this check, two negative sides could
    // multiply to a positive count.
    if (size.x <= 0 || size.y <= 0) return 0;
    // Partly filled blocks count as whole ones: 5x4 pixels need 2 * 1 blocks.
    return static_cast<std::size_t>((size.x + 3) / 4) * static_cast<std::size_t>((size.y + 3) / 4);
}

// Reverses pack(): it rebuilds the two base colours, then adds the indexed modifier to each pixel.
// The output is 16 RGBA pixels, row by row.
void decodeBlock(std::span<const std::uint8_t, kBlockBytes> block, std::span<std::uint8_t, 64> rgba) {
    const bool differential = block[3] & 2;
    const bool flip = block[3] & 1;
    const int tables[2] = {block[3] >> 5, (block[3] >> 2) & 7};
    int base[2][3];
    for (int ch = 0; ch < 3; ++ch) {
        if (differential) {
            const int first = block[ch] >> 3;
            int delta = block[ch] & 7;
            // Restores the sign of the 3-bit difference: 4 to 7 stand for -4 to -1.
            if (delta >= 4) delta -= 8;
            // A second colour outside 0..31 is not a valid ETC1 block; wrap
            // it as the hardware's 5-bit adder does.
            const int second = (first + delta) & 31;
            base[0][ch] = expand5(first);
            base[1][ch] = expand5(second);
        } else {
            base[0][ch] = expand4(block[ch] >> 4);
            base[1][ch] = expand4(block[ch] & 15);
        }
    }
    // Bits 16-31 now hold the sign bit of each pixel and bits 0-15 its magnitude bit, so one
    // pixel's two bits are 16 apart.
    const std::uint32_t indices = (static_cast<std::uint32_t>(block[4]) << 24) |
                                  (static_cast<std::uint32_t>(block[5]) << 16) |
                                  (static_cast<std::uint32_t>(block[6]) << 8) | block[7];
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) {
            const int h = flip ? (y >= 2) : (x >= 2);
            // Index bits run down the columns while the output runs along the rows. Pixel (1, 0)
            // is bit 4, not bit 1.
            const int bit = x * 4 + y;
            const int index = static_cast<int>(((indices >> (bit + 16)) & 1) << 1 | ((indices >> bit) & 1));
            const int m = modifierOf(tables[h], index);
            std::uint8_t* p = rgba.data() + (y * 4 + x) * 4;
            for (int ch = 0; ch < 3; ++ch) p[ch] = clamp255(base[h][ch] + m);
            // The block stores no alpha, so each decoded pixel is opaque whatever the source image
            // had.
            p[3] = 255;
        }
}

namespace {

// Every block of the picture through `encodeBlock(pixels, stride, dst)`.
template <class EncodeBlock>
inline __attribute__((always_inline)) void encodeImage(const std::uint8_t* rgba, glm::ivec2 size, std::uint8_t* dst,
                                                       const EncodeBlock& encodeBlock) {
    const int blocksX = (size.x + 3) / 4;
    const int blocksY = (size.y + 3) / 4;
    const std::size_t stride = static_cast<std::size_t>(size.x) * 4;
    std::array<std::uint8_t, 64> edge;
    for (int by = 0; by < blocksY; ++by)
        for (int bx = 0; bx < blocksX; ++bx, dst += kBlockBytes) {
            if (bx * 4 + 4 <= size.x && by * 4 + 4 <= size.y) {
                encodeBlock(rgba + static_cast<std::size_t>(by) * 4 * stride + bx * 16, stride, dst);
                continue;
            }
            for (int y = 0; y < 4; ++y) {
                const int sy = std::min(by * 4 + y, size.y - 1);
                for (int x = 0; x < 4; ++x) {
                    const int sx = std::min(bx * 4 + x, size.x - 1);
                    const std::uint8_t* src = rgba + static_cast<std::size_t>(sy) * stride + sx * 4;
                    std::copy(src, src + 4, edge.data() + (y * 4 + x) * 4);
                }
            }
            encodeBlock(edge.data(), 16, dst);
        }
}

void encodeImageBaseline(const std::uint8_t* rgba, glm::ivec2 size, std::uint8_t* dst) {
    encodeImage(rgba, size, dst, [](const std::uint8_t* pixels, std::size_t stride, std::uint8_t* out) {
        const Block block = encodeRows(pixels, stride, Sse2Fitter{});
        std::copy(block.begin(), block.end(), out);
    });
}

#if ETC1_HAS_AVX2
// Flattened so the block encoder inlines into the loop, its constants loaded once.
__attribute__((target("avx2"), flatten)) void encodeImageAvx2(const std::uint8_t* rgba, glm::ivec2 size,
                                                              std::uint8_t* dst) {
    encodeImage(rgba, size, dst, Avx2BlockEncoder{});
}

bool hasAvx2() {
    // The processor is asked once, on the first call; later calls reuse the answer.
    static const bool avx2 = __builtin_cpu_supports("avx2");
    return avx2;
}
#endif

}  // namespace

std::vector<std::uint8_t> encode(std::span<const std::uint8_t> rgba, glm::ivec2 size) {
    // The result starts as zeros and has its final size. Too short an input returns it in that
    // state, so callers can't recognise the failure by the length. Input beyond the needed bytes
    // is ignored.
    std::vector<std::uint8_t> out(blockCount(size) * kBlockBytes);
    if (out.empty() || rgba.size() < static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y) * 4)
        return out;
#if ETC1_HAS_AVX2
    if (hasAvx2()) {
        encodeImageAvx2(rgba.data(), size, out.data());
        return out;
    }
#endif
    encodeImageBaseline(rgba.data(), size, out.data());
    return out;
}

Block encodeBlock(std::span<const std::uint8_t, 64> rgba) {
    const std::vector<std::uint8_t> bytes = encode(rgba, {4, 4});
    Block block{};
    std::copy(bytes.begin(), bytes.end(), block.begin());
    return block;
}

// Returns the portable result first, then the fitHalf() one, and the AVX2 one last if the
// processor has it. The count is therefore 2 or 3, depending on the machine.
std::vector<Block> encodeBlockEveryWay(std::span<const std::uint8_t, 64> rgba) {
    std::vector<Block> results{encodeRows(rgba.data(), 16, PortableFitter{}), encodeRows(rgba.data(), 16, Sse2Fitter{})};
#if ETC1_HAS_AVX2
    if (hasAvx2()) {
        Block block;
        encodeImageAvx2(rgba.data(), {4, 4}, block.data());
        results.push_back(block);
    }
#endif
    return results;
}

std::vector<std::uint8_t> decode(std::span<const std::uint8_t> blocks, glm::ivec2 size) {
    // Negative sides count as zero and give an empty image. If there are too few blocks, the
    // full-size image comes back all zero, alpha included.
    std::vector<std::uint8_t> out(static_cast<std::size_t>(std::max(size.x, 0)) *
                                  static_cast<std::size_t>(std::max(size.y, 0)) * 4);
    if (out.empty() || blocks.size() < blockCount(size) * kBlockBytes) return out;
    const int blocksX = (size.x + 3) / 4;
    const int blocksY = (size.y + 3) / 4;
    std::array<std::uint8_t, 64> pixels;
    for (int by = 0; by < blocksY; ++by)
        for (int bx = 0; bx < blocksX; ++bx) {
            const std::size_t offset = (static_cast<std::size_t>(by) * blocksX + bx) * kBlockBytes;
            decodeBlock(std::span<const std::uint8_t, kBlockBytes>(blocks.data() + offset, kBlockBytes), pixels);
            // Stops at the image edge, so the pixels that encodeImage() added as padding are
            // dropped.
            for (int y = 0; y < 4 && by * 4 + y < size.y; ++y)
                for (int x = 0; x < 4 && bx * 4 + x < size.x; ++x) {
                    const std::uint8_t* src = pixels.data() + (y * 4 + x) * 4;
                    std::uint8_t* dst =
                        out.data() + (static_cast<std::size_t>(by * 4 + y) * size.x + (bx * 4 + x)) * 4;
                    std::copy(src, src + 4, dst);
                }
        }
    return out;
}

// Gives the peak signal-to-noise ratio in decibels, higher meaning closer. Alpha is ignored, and
// if the lengths differ only the pixels both inputs have are compared. If every channel is off by
// 1, the mean squared error is 1 and the result about 48.13.
double rgbPsnr(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) {
    const std::size_t n = std::min(a.size(), b.size()) / 4;
    // With no whole pixel to compare the answer is 0, which also avoids dividing by zero below.
    if (n == 0) return 0.0;
    double sum = 0.0;
    for (std::size_t i = 0; i < n; ++i)
        for (int ch = 0; ch < 3; ++ch) {
            const double d = static_cast<double>(a[i * 4 + ch]) - static_cast<double>(b[i * 4 + ch]);
            sum += d * d;
        }
    const double mse = sum / static_cast<double>(n * 3);
    // Identical pixels would divide by zero in the formula, so they get infinity directly.
    if (mse == 0.0) return std::numeric_limits<double>::infinity();
    return 10.0 * std::log10(255.0 * 255.0 / mse);
}

}  // namespace engine::etc1
