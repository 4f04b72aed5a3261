/*
 * Rasterises quads and triangles on the processor into an RGBA frame in memory, and shows that
 * frame through an SDL renderer when it was given one. Quads go through Quad, which inverts the
 * matrix and bounds the shape, to QuadRows, which finds the covered run of pixels on each row;
 * Triangle does the same with edge weights. Both then blend the run into pixels_ with the Span
 * functions, reading from the picture itself or from row_. row_ is one scratch row shared by the
 * draws, so they must not overlap in time, and both buffers carry padding that the vector code
 * relies on. Begin starts a frame and End shows it.
 */
#include "engine/render/SoftwareDevice.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
// The four-pixel code uses SSE2 only; the AVX2 function is compiled for its own target and chosen
// at run time.
#define SANDBOX_X86 1
#endif

#include "engine/core/Log.h"

namespace engine::detail {
namespace {

// Half-open pixel bounds: x1 and y1 are the first column and row outside, so an area with x1 <= x0
// is empty.
struct Area {
    int x0, y0, x1, y1;
};

// Room past the end of the frame and of the row buffer for one group of four pixels.
constexpr size_t kPadding = 16;

// Without SSE4.1 the library calls are not inlined; these run once a row.
inline int FloorInt(float v) {
    // The cast cuts towards zero, which is one too high for negative fractions: -1.5 becomes -1,
    // and since -1.5 < -1 the result is -2.
    int i = static_cast<int>(v);
    return i - (v < static_cast<float>(i));
}
inline int CeilInt(float v) {
    // Here positive fractions need the correction: 1.2 is cut to 1 and raised to 2, while -1.5 is
    // cut to -1 and stays.
    int i = static_cast<int>(v);
    return i + (v > static_cast<float>(i));
}

// Division by 255 rounded to nearest, without a divide, for x up to 255 * 255. For 32640 (255 *
// 128) it gives (32768 + 128) >> 8 = 128. The largest intermediate is 65407, so the vector code
// can do the same in 16-bit lanes.
inline std::uint32_t Div255(std::uint32_t x) { return (x + 128 + ((x + 128) >> 8)) >> 8; }

// Nearest byte of a 0..1 channel; plain arithmetic, as the maths library's rounding is a call.
inline std::uint8_t ToByte(float v) {
    v = v > 0 ? (v < 1 ? v : 1) : 0;  // NaN reads as 0
    return static_cast<std::uint8_t>(v * 255.0f + 0.5f);
}

// Channels as bytes held in wide integers, ready to multiply. white marks a tint that changes
// nothing, which lets QuadRows skip the multiplication and often the copy into the row buffer.
struct Tint {
    std::uint32_t r, g, b, a;
    bool white;
};

Tint TintOf(Color c) {
    Tint t{ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a), false};
    t.white = t.r == 255 && t.g == 255 && t.b == 255 && t.a == 255;
    return t;
}

// One source pixel (straight alpha) onto one target pixel.
template <BlendMode kBlend>
inline void Put(std::uint8_t* d, std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a) {
    if constexpr (kBlend == BlendMode::Alpha) {
        // The two weights add up to 255, so the sum never exceeds 255 * 255 and needs no clamp.
        // With r 200, a 128 and a target of 100: 25600 + 12700 = 38300, which gives 150.
        std::uint32_t ia = 255 - a;
        d[0] = static_cast<std::uint8_t>(Div255(r * a + d[0] * ia));
        d[1] = static_cast<std::uint8_t>(Div255(g * a + d[1] * ia));
        d[2] = static_cast<std::uint8_t>(Div255(b * a + d[2] * ia));
        // The target's alpha moves towards 255 by the source's alpha, so an opaque target stays
        // opaque.
        d[3] = static_cast<std::uint8_t>(Div255(255 * a + d[3] * ia));
    } else if constexpr (kBlend == BlendMode::Additive) {
        // The target's alpha is left as it was; only the colour is added to.
        d[0] = static_cast<std::uint8_t>(std::min<std::uint32_t>(255, d[0] + Div255(r * a)));
        d[1] = static_cast<std::uint8_t>(std::min<std::uint32_t>(255, d[1] + Div255(g * a)));
        d[2] = static_cast<std::uint8_t>(std::min<std::uint32_t>(255, d[2] + Div255(b * a)));
    } else if constexpr (kBlend == BlendMode::Multiply) {
        std::uint32_t ia = 255 - a;
        // r is not scaled by a, so the sum can pass 255 and needs the clamp: r 255, a 128 and a
        // target of 200 give 200 + 100 = 300, stored as 255.
        d[0] = static_cast<std::uint8_t>(std::min<std::uint32_t>(255, Div255(r * d[0]) + Div255(d[0] * ia)));
        d[1] = static_cast<std::uint8_t>(std::min<std::uint32_t>(255, Div255(g * d[1]) + Div255(d[1] * ia)));
        d[2] = static_cast<std::uint8_t>(std::min<std::uint32_t>(255, Div255(b * d[2]) + Div255(d[2] * ia)));
    } else {
        d[0] = static_cast<std::uint8_t>(r);
        d[1] = static_cast<std::uint8_t>(g);
        d[2] = static_cast<std::uint8_t>(b);
        d[3] = static_cast<std::uint8_t>(a);
    }
}

#if SANDBOX_X86
// Eight pixels at a time where the processor has AVX2; the same arithmetic as below.
__attribute__((target("avx2"))) int SpanAlphaAvx2(std::uint8_t* d, const std::uint8_t* s, int n) {
    const __m256i zero = _mm256_setzero_si256(), c255 = _mm256_set1_epi16(255), c128 = _mm256_set1_epi16(128);
    const __m256i alphaMask = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    int i = 0;
    // Handles whole groups of eight only and returns how many pixels are done; SpanAlpha finishes
    // the rest.
    for (; i + 8 <= n; i += 8) {
        __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i * 4));
        __m256i a = _mm256_and_si256(sv, alphaMask);
        // A mask of -1 means that all 32 bytes matched: eight opaque pixels, which replace the
        // target without reading it.
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(a, alphaMask)) == -1) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i * 4), sv);
            continue;
        }
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(a, zero)) == -1) continue;
        __m256i dv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i * 4));
        __m256i s1 = _mm256_or_si256(sv, alphaMask);
        // Bytes widen to 16 bits inside each 128-bit half, and the pack at the end also works by
        // halves, so the pixels come back in their original order.
        __m256i slo = _mm256_unpacklo_epi8(s1, zero), shi = _mm256_unpackhi_epi8(s1, zero);
        __m256i dlo = _mm256_unpacklo_epi8(dv, zero), dhi = _mm256_unpackhi_epi8(dv, zero);
        __m256i alo = _mm256_unpacklo_epi8(sv, zero), ahi = _mm256_unpackhi_epi8(sv, zero);
        // Copies each pixel's alpha, the fourth lane, over all four of its lanes. Both shuffles
        // are needed, as each handles only half of the lanes.
        alo = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(alo, 0xFF), 0xFF);
        ahi = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(ahi, 0xFF), 0xFF);
        // Put's sum plus the rounding 128 is at most 65153, which fits an unsigned 16-bit lane.
        __m256i lo = _mm256_add_epi16(
            _mm256_add_epi16(_mm256_mullo_epi16(slo, alo), _mm256_mullo_epi16(dlo, _mm256_sub_epi16(c255, alo))), c128);
        __m256i hi = _mm256_add_epi16(
            _mm256_add_epi16(_mm256_mullo_epi16(shi, ahi), _mm256_mullo_epi16(dhi, _mm256_sub_epi16(c255, ahi))), c128);
        // The second half of Div255; the shifts must be logical, since the lanes can have their
        // top bit set.
        lo = _mm256_srli_epi16(_mm256_add_epi16(lo, _mm256_srli_epi16(lo, 8)), 8);
        hi = _mm256_srli_epi16(_mm256_add_epi16(hi, _mm256_srli_epi16(hi, 8)), 8);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i * 4), _mm256_packus_epi16(lo, hi));
    }
    return i;
}

// Asked once at start-up and constant afterwards; SpanAlphaAvx2 must not run where this is false.
const bool g_avx2 = [] {
    __builtin_cpu_init();  // this runs before main
    return __builtin_cpu_supports("avx2") != 0;
}();
#endif

#if SANDBOX_X86
// Four pixels, straight-alpha "over" (see Put): opaque groups are copied, clear ones skipped.
inline void OverFour(std::uint8_t* d, __m128i sv) {
    const __m128i zero = _mm_setzero_si128(), c255 = _mm_set1_epi16(255), c128 = _mm_set1_epi16(128);
    const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    __m128i a = _mm_and_si128(sv, alphaMask);
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, alphaMask)) == 0xFFFF) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d), sv);
        return;
    }
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(a, zero)) == 0xFFFF) return;
    // From here on 16 bytes at d are read and written, even when fewer pixels matter. A pixel of
    // alpha 0 gets its own value back, as Div255(d * 255) is exactly d.
    __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d));
    __m128i s1 = _mm_or_si128(sv, alphaMask);  // the alpha channel blends towards 255
    __m128i slo = _mm_unpacklo_epi8(s1, zero), shi = _mm_unpackhi_epi8(s1, zero);
    __m128i dlo = _mm_unpacklo_epi8(dv, zero), dhi = _mm_unpackhi_epi8(dv, zero);
    __m128i alo = _mm_unpacklo_epi8(sv, zero), ahi = _mm_unpackhi_epi8(sv, zero);
    alo = _mm_shufflehi_epi16(_mm_shufflelo_epi16(alo, 0xFF), 0xFF);
    ahi = _mm_shufflehi_epi16(_mm_shufflelo_epi16(ahi, 0xFF), 0xFF);
    __m128i lo =
        _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(slo, alo), _mm_mullo_epi16(dlo, _mm_sub_epi16(c255, alo))), c128);
    __m128i hi =
        _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(shi, ahi), _mm_mullo_epi16(dhi, _mm_sub_epi16(c255, ahi))), c128);
    lo = _mm_srli_epi16(_mm_add_epi16(lo, _mm_srli_epi16(lo, 8)), 8);
    hi = _mm_srli_epi16(_mm_add_epi16(hi, _mm_srli_epi16(hi, 8)), 8);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_packus_epi16(lo, hi));
}
#endif

// Straight-alpha "over" for a run of pixels; every path gives the same bytes as Put. The
// target has room for a group of four past its end; sEnd bounds the source.
void SpanAlpha(std::uint8_t* d, const std::uint8_t* s, int n, const std::uint8_t* sEnd) {
    int i = 0;
#if SANDBOX_X86
    // With AVX2 a run of 23 is split into 16 pixels here, 4 in the next loop and 3 in the masked
    // group.
    if (g_avx2) i = SpanAlphaAvx2(d, s, n);
    for (; i + 4 <= n; i += 4) OverFour(d + i * 4, _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i * 4)));
    // The group reads 16 source bytes although fewer are wanted, so it is used only if they all
    // lie before sEnd. Near the end of the source the loop at the bottom takes over.
    if (i < n && s + i * 4 + 16 <= sEnd) {
        // The last few as one group whose extra pixels are made clear, so they change nothing.
        alignas(16) static const std::uint32_t kKeep[4][4] = {
            {0, 0, 0, 0}, {~0u, 0, 0, 0}, {~0u, ~0u, 0, 0}, {~0u, ~0u, ~0u, 0}};
        __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i * 4));
        // n - i is 1 to 3 here and selects a mask keeping that many pixels. The others become
        // alpha 0, which matters because at the end of a row they belong to the start of the next
        // one.
        OverFour(d + i * 4, _mm_and_si128(sv, _mm_load_si128(reinterpret_cast<const __m128i*>(kKeep[n - i]))));
        return;
    }
#else
    (void)sEnd;
#endif
    for (; i < n; ++i) {
        const std::uint8_t* p = s + i * 4;
        if (p[3]) Put<BlendMode::Alpha>(d + i * 4, p[0], p[1], p[2], p[3]);
    }
}

// Blends n pixels from s onto d, with the mode fixed at compile time so that the loops hold no
// test for it. Opaque copies clear pixels too, alpha included.
template <BlendMode kBlend>
void Span(std::uint8_t* d, const std::uint8_t* s, int n, const std::uint8_t* sEnd) {
    if constexpr (kBlend == BlendMode::Alpha) {
        SpanAlpha(d, s, n, sEnd);
    } else if constexpr (kBlend == BlendMode::Opaque) {
        std::memcpy(d, s, static_cast<size_t>(n) * 4);
    } else {
        // The alpha test is more than a shortcut for Multiply: Put with alpha 0 would still add r
        // * d to the target.
        for (int i = 0; i < n; ++i, d += 4, s += 4)
            if (s[3]) Put<kBlend>(d, s[0], s[1], s[2], s[3]);
    }
}

// Chooses the mode at run time, once per row; Triangle uses it, while Quad chooses once per area.
void SpanOf(BlendMode blend, std::uint8_t* d, const std::uint8_t* s, int n, const std::uint8_t* sEnd) {
    switch (blend) {
        case BlendMode::Alpha:
            Span<BlendMode::Alpha>(d, s, n, sEnd);
            break;
        case BlendMode::Additive:
            Span<BlendMode::Additive>(d, s, n, sEnd);
            break;
        case BlendMode::Multiply:
            Span<BlendMode::Multiply>(d, s, n, sEnd);
            break;
        case BlendMode::Opaque:
            Span<BlendMode::Opaque>(d, s, n, sEnd);
            break;
    }
}

// out may be the same pixel as s, since a channel is read before it is written and not needed
// again; QuadRows tints its row in place this way.
inline void Tinted(std::uint8_t* out, const std::uint8_t* s, const Tint& t) {
    out[0] = static_cast<std::uint8_t>(Div255(s[0] * t.r));
    out[1] = static_cast<std::uint8_t>(Div255(s[1] * t.g));
    out[2] = static_cast<std::uint8_t>(Div255(s[2] * t.b));
    out[3] = static_cast<std::uint8_t>(Div255(s[3] * t.a));
}

// What a gathered row was read from: the same key gives the same bytes.
struct GatherKey {
    // Real texel rows start at 0, so the default row of -1 matches none and stands for nothing
    // gathered yet.
    std::int32_t fx = 0, stepX = 0, row = -1;
    int n = 0;
    bool operator==(const GatherKey&) const = default;
};

// Texels of one texel row at fixed-point columns fx + i * stepX, clamped to 0..maxX. Where
// the columns cannot leave the row the loop needs no clamps.
void GatherRow(std::uint8_t* out, const std::uint8_t* line, std::int32_t fx, std::int32_t stepX, std::int32_t maxX,
               int n) {
    // The run splits into clamped pixels up to inside, free ones up to past, and clamped ones
    // after. With fx at -1.5 texels, a step of 1, maxX 2 and n 6, inside is 2 and past is 5:
    // pixels 0 and 1 read column 0, pixels 2 to 4 read columns 0 to 2, and pixel 5 reads column 2.
    int i = 0, inside = n, past = n;  // going left or standing still: every column clamped
    if (stepX > 0) {
        auto firstAtLeast = [&](std::int64_t target) {  // the first i with fx + i * stepX >= target
            // 64 bits are needed because the right edge, (maxX + 1) << 16, does not fit 32 bits
            // from a width of 32768 on. The division rounds up to the first column at or past the
            // target.
            std::int64_t need = target - fx;
            return need <= 0 ? 0 : static_cast<int>(std::min<std::int64_t>(n, (need + stepX - 1) / stepX));
        };
        inside = firstAtLeast(0);
        past = std::max(inside, firstAtLeast((static_cast<std::int64_t>(maxX) + 1) << 16));
    }
    std::int32_t f = fx;
    auto clamped = [&] {
        // One loop serves both ends: the first call stops at inside, the second starts at past. i
        // and f carry on through all three stretches.
        for (; i < n && (i < inside || i >= past); ++i, f += stepX)
            std::memcpy(out + i * 4, line + std::min(std::max(f >> 16, 0), maxX) * 4, 4);
    };
    clamped();
    for (; i < past; ++i, f += stepX) std::memcpy(out + i * 4, line + (f >> 16) * 4, 4);
    clamped();
}

// Narrows [lo, hi) to the x where start + step * x lies in [0, 1).
inline void Limit(float start, float step, float& lo, float& hi) {
    // With no slope the value is the same along the row, so start alone decides between everything
    // and nothing.
    if (std::fabs(step) < 1e-12f) {
        if (start < 0 || start >= 1) hi = lo;
        return;
    }
    // The x where the line reaches 0 and 1. Start -0.5 and step 0.25 give 2 and 6, so columns 2 to
    // 5 remain. A falling line meets 1 first, hence the swap.
    float a = -start / step, b = (1 - start) / step;
    if (step < 0) std::swap(a, b);
    lo = std::max(lo, a);
    hi = std::min(hi, b);
}

// Each row of the area is cut to where the quad covers it; its texels are read straight from
// the picture when they run one to a pixel, else gathered (and tinted) into row, then blended.
template <BlendMode kBlend>
void QuadRows(std::uint8_t* target, int tw, const Area& area, const Matrix2D& inv, const Texture* texture, Rect src,
              const Tint& tint, std::uint8_t* row, const std::uint8_t* rowEnd) {
    // inv takes a target pixel back to the unit square; du and dv are how far u and v move for one
    // pixel to the right.
    const float du = inv.a, dv = inv.b;
    const int texW = texture ? texture->Width() : 0, texH = texture ? texture->Height() : 0;
    const float top = texH - src.y - src.height;  // texel rows run from the top
    // Texels moved per pixel to the right. sy has its sign turned because v runs up while texel
    // rows run down.
    const float sx = src.width * du, sy = -src.height * dv;
    const std::uint8_t* texels = texture ? texture->Pixels().data() : nullptr;
    const std::uint8_t* texEnd = texture ? texels + texture->Pixels().size() : nullptr;
    // One texel per pixel along the row and no drift into another texel row, so a run can be read
    // straight from the picture. A mirrored picture has sx near -1 and does not qualify.
    const bool unitStep = texture && std::fabs(sx - 1) < 1e-4f && std::fabs(sy) < 1e-4f;
    if (!texture) {
        const std::uint8_t c[4] = {static_cast<std::uint8_t>(tint.r), static_cast<std::uint8_t>(tint.g),
                                   static_cast<std::uint8_t>(tint.b), static_cast<std::uint8_t>(tint.a)};
        // A plain colour is written once at the area's full width; the spans below read it from
        // the start, whatever their column.
        for (int x = 0; x < area.x1 - area.x0; ++x) std::memcpy(row + x * 4, c, 4);
    }
    // Upright quads cover the same columns on every row: cut once, not per row.
    const bool upright = std::fabs(inv.c) < 1e-12f && std::fabs(inv.b) < 1e-12f;
    int uprightXs = 0, uprightXe = 0;
    int y0 = area.y0, y1 = area.y1;
    if (upright) {
        float lo = static_cast<float>(area.x0), hi = static_cast<float>(area.x1);
        // The 0.5 samples at pixel centres: this is u at the centre of column 0.
        Limit(inv.a * 0.5f + inv.tx, du, lo, hi);
        // Rounding both ends up keeps the run half-open: limits of 2.3 and 6 give columns 3 to 5.
        uprightXs = std::max(area.x0, CeilInt(lo));
        uprightXe = std::min(area.x1, CeilInt(hi));
        float ylo = static_cast<float>(area.y0), yhi = static_cast<float>(area.y1);
        Limit(inv.d * 0.5f + inv.ty, inv.d, ylo, yhi);
        y0 = std::max(area.y0, CeilInt(ylo));
        y1 = std::min(area.y1, CeilInt(yhi));
        if (uprightXe <= uprightXs) return;
        // The height may run either way here, as the row step below keeps its sign. The tint must
        // be white because texels are blended without passing through the row buffer.
        if (unitStep && tint.white && std::fabs(std::fabs(src.height * inv.d) - 1) < 1e-4f) {
            // An upright picture at its own size: fixed columns, one texel row a pixel row.
            float tx = src.x + src.width * (inv.a * (uprightXs + 0.5f) + inv.tx);
            // v is 1 at the quad's top edge, which makes ty equal to top there.
            float ty = top + src.height * (1 - (inv.d * (y0 + 0.5f) + inv.ty));
            const float tyStep = -src.height * inv.d;
            // Float rounding can put the first texel just outside the picture, so it is clamped,
            // and the length is then cut so the run does not pass the end of the texel row.
            int cx = std::clamp(FloorInt(tx), 0, texW - 1);
            int n = std::min(uprightXe - uprightXs, texW - cx);
            std::uint8_t* d = target + (static_cast<size_t>(y0) * tw + uprightXs) * 4;
            for (int y = y0; y < y1; ++y, ty += tyStep, d += static_cast<size_t>(tw) * 4) {
                int ry = std::clamp(FloorInt(ty), 0, texH - 1);
                Span<kBlend>(d, texels + (static_cast<size_t>(ry) * texW + cx) * 4, n, texEnd);
            }
            return;
        }
    }
    GatherKey last{};
    for (int y = y0; y < y1; ++y) {
        float py = y + 0.5f;
        // u and v at the centre of column 0 on this row; adding du and dv times xs later gives the
        // run's first pixel.
        float u0 = inv.a * 0.5f + inv.c * py + inv.tx;
        float v0 = inv.b * 0.5f + inv.d * py + inv.ty;
        int xs = uprightXs, xe = uprightXe;
        if (!upright) {
            float lo = static_cast<float>(area.x0), hi = static_cast<float>(area.x1);
            // A turned quad is bounded by both coordinates, so the run is where u and v both lie
            // in [0, 1).
            Limit(u0, du, lo, hi);
            Limit(v0, dv, lo, hi);
            xs = std::max(area.x0, CeilInt(lo));
            xe = std::min(area.x1, CeilInt(hi));
            if (xe <= xs) continue;
        }
        int n = xe - xs;
        std::uint8_t* d = target + (static_cast<size_t>(y) * tw + xs) * 4;
        if (!texture) {
            Span<kBlend>(d, row, n, rowEnd);
            continue;
        }
        float tx = src.x + src.width * (u0 + du * xs);
        float ty = top + src.height * (1 - (v0 + dv * xs));
        const std::uint8_t* s = row;
        if (unitStep) {
            int ry = std::clamp(FloorInt(ty), 0, texH - 1);
            int cx = std::clamp(FloorInt(tx), 0, texW - 1);
            // The source is the picture's own row, so the run must end with it.
            n = std::min(n, texW - cx);
            const std::uint8_t* from = texels + (static_cast<size_t>(ry) * texW + cx) * 4;
            if (tint.white)
                s = from;
            else
                for (int i = 0; i < n; ++i) Tinted(row + i * 4, from + i * 4, tint);
        } else {
            // Fixed point, 16 bits of fraction; clamped so rounding never reads outside.
            auto fx = static_cast<std::int32_t>(tx * 65536.0f), fy = static_cast<std::int32_t>(ty * 65536.0f);
            // At twice the size sx is 0.5 and stepX 32768, so each texel serves two pixels.
            auto stepX = static_cast<std::int32_t>(sx * 65536.0f), stepY = static_cast<std::int32_t>(sy * 65536.0f);
            const std::int32_t maxX = texW - 1, maxY = texH - 1;
            if (stepY == 0) {
                // One texel row for the whole span; a stretched picture repeats it on the next
                // pixel rows, whose gathered texels are then the same bytes.
                const std::int32_t cy = std::min(std::max(fy >> 16, 0), maxY);
                // The key holds what the gathered bytes depend on within this call; the tint and
                // the picture do not change during it.
                const GatherKey key{fx, stepX, cy, n};
                if (!(key == last)) {
                    GatherRow(row, texels + static_cast<size_t>(cy) * texW * 4, fx, stepX, maxX, n);
                    if (!tint.white)
                        for (int i = 0; i < n; ++i) Tinted(row + i * 4, row + i * 4, tint);
                    // Recorded after tinting, so a match means the row is ready to blend as it
                    // stands.
                    last = key;
                }
                Span<kBlend>(d, row, n, rowEnd);
                continue;
            }
            // The row is about to hold texels that no key describes.
            last = {};
            std::uint8_t* out = row;
            for (int i = 0; i < n; ++i, fx += stepX, fy += stepY, out += 4) {
                // A slanted path can leave the picture on either axis, so both coordinates are
                // clamped at each pixel.
                std::int32_t cx = std::min(std::max(fx >> 16, 0), maxX);
                std::int32_t cy = std::min(std::max(fy >> 16, 0), maxY);
                const std::uint8_t* t = texels + (static_cast<std::uint32_t>(cy * texW + cx) << 2);
                if (tint.white)
                    std::memcpy(out, t, 4);
                else
                    Tinted(out, t, tint);
            }
        }
        // The end passed must belong to the buffer being read, as SpanAlpha uses it to bound its
        // wide read.
        Span<kBlend>(d, s, n, s == row ? rowEnd : texEnd);
    }
}

}  // namespace

// A null presenter makes an off-screen device. Otherwise the device takes the renderer over and
// destroys it at the end.
SoftwareDevice::SoftwareDevice(int width, int height, SDL_Renderer* presenter)
    : Device(presenter ? "software" : "software (off-screen)", width, height, presenter == nullptr),
      pixels_(static_cast<size_t>(width) * height * 4 + kPadding, 0),
      row_(static_cast<size_t>(width) * 4 + kPadding),
      presenter_(presenter) {
    if (presenter_) {
        SDL_RenderSetLogicalSize(presenter_, width, height);
        frame_ = SDL_CreateTexture(presenter_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, width, height);
    }
}

SoftwareDevice::~SoftwareDevice() {
    // The texture goes first: destroying the renderer frees its textures, and frame_ would then be
    // freed twice.
    if (frame_) SDL_DestroyTexture(frame_);
    if (presenter_) SDL_DestroyRenderer(presenter_);
}

bool SoftwareDevice::Resize(int width, int height) {
    if (width <= 0 || height <= 0) return false;
    if (width == width_ && height == height_) return true;
    width_ = width;
    height_ = height;
    // The old picture is lost. Both buffers must follow the size, padding included, because a run
    // can be as wide as the frame.
    pixels_.assign(static_cast<size_t>(width) * height * 4 + kPadding, 0);
    row_.assign(static_cast<size_t>(width) * 4 + kPadding, 0);
    if (presenter_) {
        if (frame_) SDL_DestroyTexture(frame_);
        SDL_RenderSetLogicalSize(presenter_, width, height);
        frame_ = SDL_CreateTexture(presenter_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, width, height);
    }
    return true;
}

void SoftwareDevice::Begin(Color clear) {
    clips_ = {};
    SetSpace(Space::World);
    const std::uint8_t c[4] = {ToByte(clear.r), ToByte(clear.g), ToByte(clear.b), ToByte(clear.a)};
    std::uint8_t* p = pixels_.data();
    const size_t rowBytes = static_cast<size_t>(width_) * 4;
    // One row is filled pixel by pixel and copied to the rest. The clear colour replaces the old
    // bytes without blending.
    for (size_t i = 0; i < rowBytes; i += 4) std::memcpy(p + i, c, 4);
    for (int y = 1; y < height_; ++y) std::memcpy(p + y * rowBytes, p, rowBytes);
}

void SoftwareDevice::End() {
    clips_ = {};
    // Off-screen the finished frame simply stays in pixels_, where Read can fetch it.
    if (!presenter_ || !frame_) return;
    SDL_UpdateTexture(frame_, nullptr, pixels_.data(), width_ * 4);
    SDL_RenderClear(presenter_);
    SDL_RenderCopy(presenter_, frame_, nullptr, nullptr);
    SDL_RenderPresent(presenter_);
}

std::optional<Image> SoftwareDevice::Read() {
    Image image;
    image.width = width_;
    image.height = height_;
    // Stops short of the padding, so the image holds exactly width x height pixels.
    image.pixels.assign(pixels_.begin(), pixels_.begin() + static_cast<std::ptrdiff_t>(width_) * height_ * 4);
    return image;
}

// Calls f with non-empty areas inside the frame, which is what lets the row code index pixels_
// without checks. A clip at x -10 of width 50 becomes columns 0 to 40, the last excluded.
template <typename F>
void SoftwareDevice::ForEachArea(F&& f) const {
    if (clips_.empty()) {
        f(Area{0, 0, width_, height_});
        return;
    }
    for (const auto& c : clips_) {
        Area a{std::max(0, c.x), std::max(0, c.y), std::min(width_, c.x + c.w), std::min(height_, c.y + c.h)};
        if (a.x1 > a.x0 && a.y1 > a.y0) f(a);
    }
}

void SoftwareDevice::Quad(const Texture* texture, Rect src, const Matrix2D& quad, Color color, BlendMode blend) {
    Matrix2D m = ToTarget() * quad;
    // A quad squashed to a line or a point has no inverse and covers nothing.
    auto inv = m.Inverse();
    if (!inv) return;
    const Vector2 corners[4] = {m.Apply({0, 0}), m.Apply({1, 0}), m.Apply({0, 1}), m.Apply({1, 1})};
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const auto& p : corners) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    Tint tint = TintOf(color);
    ForEachArea([&](Area area) {
        // The box is rounded outwards, so no touched pixel is lost; QuadRows then decides by pixel
        // centres.
        area.x0 = std::max(area.x0, static_cast<int>(std::floor(x0)));
        area.y0 = std::max(area.y0, static_cast<int>(std::floor(y0)));
        area.x1 = std::min(area.x1, static_cast<int>(std::ceil(x1)));
        area.y1 = std::min(area.y1, static_cast<int>(std::ceil(y1)));
        if (area.x1 <= area.x0 || area.y1 <= area.y0) return;
        std::uint8_t* target = pixels_.data();
        std::uint8_t* row = row_.data();
        const std::uint8_t* rowEnd = row + row_.size();
        // Chosen once per area, so the row loops are compiled for a single mode.
        switch (blend) {
            case BlendMode::Alpha:
                QuadRows<BlendMode::Alpha>(target, width_, area, *inv, texture, src, tint, row, rowEnd);
                break;
            case BlendMode::Additive:
                QuadRows<BlendMode::Additive>(target, width_, area, *inv, texture, src, tint, row, rowEnd);
                break;
            case BlendMode::Multiply:
                QuadRows<BlendMode::Multiply>(target, width_, area, *inv, texture, src, tint, row, rowEnd);
                break;
            case BlendMode::Opaque:
                QuadRows<BlendMode::Opaque>(target, width_, area, *inv, texture, src, tint, row, rowEnd);
                break;
        }
    });
}

void SoftwareDevice::DrawTexture(const Texture& texture, Rect src, const Matrix2D& quad, Color tint, BlendMode blend) {
    // A clear tint draws nothing except in Opaque mode, where the transparent pixels themselves
    // are written.
    if (texture.Width() <= 0 || texture.Height() <= 0 || (tint.a <= 0 && blend != BlendMode::Opaque)) return;
    if (src.width <= 0 || src.height <= 0) return;
    Quad(&texture, src, quad, tint, blend);
}

void SoftwareDevice::FillQuad(const Matrix2D& quad, Color color, BlendMode blend) {
    if (color.a <= 0 && blend != BlendMode::Opaque) return;
    Quad(nullptr, {}, quad, color, blend);
}

void SoftwareDevice::DrawTriangles(const Texture* texture, std::span<const Vertex> vertices,
                                   std::span<const int> indices, BlendMode blend) {
    if (texture && (texture->Width() <= 0 || texture->Height() <= 0)) return;
    for (int i : indices)
        if (i < 0 || static_cast<size_t>(i) >= vertices.size()) {
            Log::Warning("DrawTriangles: index out of range; nothing drawn");
            return;
        }
    // Without indices the vertices are taken in order.
    size_t count = indices.empty() ? vertices.size() : indices.size();
    auto at = [&](size_t k) -> const Vertex& {
        return vertices[indices.empty() ? k : static_cast<size_t>(indices[k])];
    };
    // One or two left over at the end are ignored: seven vertices make two triangles.
    for (size_t k = 0; k + 2 < count; k += 3) Triangle(texture, at(k), at(k + 1), at(k + 2), blend);
}

void SoftwareDevice::Triangle(const Texture* texture, const Vertex& va, const Vertex& vb, const Vertex& vc,
                              BlendMode blend) {
    Matrix2D m = ToTarget();
    Vector2 p[3] = {m.Apply(va.position), m.Apply(vb.position), m.Apply(vc.position)};
    // Twice the signed area. The weights are divided by it, so the sign cancels and both windings
    // are drawn.
    float area2 = (p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[1].y - p[0].y) * (p[2].x - p[0].x);
    if (!std::isfinite(area2) || std::fabs(area2) < 1e-8f) return;  // degenerate, or not a place at all
    const Vertex* v[3] = {&va, &vb, &vc};
    float minX = std::min({p[0].x, p[1].x, p[2].x}), maxX = std::max({p[0].x, p[1].x, p[2].x});
    float minY = std::min({p[0].y, p[1].y, p[2].y}), maxY = std::max({p[0].y, p[1].y, p[2].y});
    const int texW = texture ? texture->Width() : 0, texH = texture ? texture->Height() : 0;
    const std::uint8_t* texels = texture ? texture->Pixels().data() : nullptr;

    // A pixel is drawn when its centre has no negative weight: the weight of vertex i at a
    // point, as the exact test that decides the span's ends.
    auto weight = [&](int i, float cx, float cy) {
        // The weight comes from the edge opposite vertex i: 1 at the vertex, 0 on the edge. For
        // (0,0), (4,0), (0,4) the point (0.5, 0.5) gets 0.75, 0.125 and 0.125.
        const Vector2& a = p[(i + 1) % 3];
        const Vector2& b = p[(i + 2) % 3];
        return ((b.x - a.x) * (cy - a.y) - (b.y - a.y) * (cx - a.x)) / area2;
    };
    auto inside = [&](int x, float cy) {
        float cx = x + 0.5f;
        return weight(0, cx, cy) >= 0 && weight(1, cx, cy) >= 0 && weight(2, cx, cy) >= 0;
    };
    // Each weight changes by slope[i] a pixel to the right; so does every value it mixes.
    float slope[3];
    for (int i = 0; i < 3; ++i) slope[i] = -(p[(i + 2) % 3].y - p[(i + 1) % 3].y) / area2;
    enum { R, G, B, A, U, V, kValues };
    float values[3][kValues];
    for (int i = 0; i < 3; ++i) {
        const Vertex& x = *v[i];
        const float f[kValues] = {x.color.r, x.color.g, x.color.b, x.color.a, x.uv.x, x.uv.y};
        std::copy(f, f + kValues, values[i]);
    }
    float step[kValues];
    // Colours and texture coordinates are linear across the triangle, so one step per pixel holds
    // for the whole of it.
    for (int k = 0; k < kValues; ++k) step[k] = slope[0] * values[0][k] + slope[1] * values[1][k] + slope[2] * values[2][k];
    // One colour at all three corners needs no mixing and, without a texture, no per-pixel work.
    const bool flat = va.color == vb.color && va.color == vc.color;
    const std::uint8_t flatColor[4] = {ToByte(va.color.r), ToByte(va.color.g), ToByte(va.color.b), ToByte(va.color.a)};
    if (flat && flatColor[3] == 0 && blend != BlendMode::Opaque) return;

    std::uint8_t* row = row_.data();
    const std::uint8_t* rowEnd = row + row_.size();
    ForEachArea([&](Area area) {
        int x0 = std::max(area.x0, static_cast<int>(std::floor(minX))),
            x1 = std::min(area.x1, static_cast<int>(std::ceil(maxX)));
        int y0 = std::max(area.y0, static_cast<int>(std::floor(minY))),
            y1 = std::min(area.y1, static_cast<int>(std::ceil(maxY)));
        if (x1 <= x0) return;
        if (flat && !texels)
            for (int i = 0; i < x1 - x0; ++i) std::memcpy(row + i * 4, flatColor, 4);
        for (int y = y0; y < y1; ++y) {
            const float cy = y + 0.5f;
            // Where the three weights are non-negative along this row, then its ends settled
            // by the exact test, so the pixels drawn are those the test passes.
            float lo = static_cast<float>(x0), hi = static_cast<float>(x1);
            bool empty = false;
            for (int i = 0; i < 3 && !empty; ++i) {
                // In the triangle above, row 0 gives vertex 0 a weight of 0.75 and a slope of
                // -0.25, so hi becomes 3. Column 3 has weight exactly 0 and is still drawn.
                float at0 = weight(i, 0.5f, cy);  // the weight at the centre of column 0
                if (slope[i] > 0) lo = std::max(lo, -at0 / slope[i]);
                else if (slope[i] < 0) hi = std::min(hi, -at0 / slope[i]);
                else empty = at0 < 0;
            }
            // The slack of one pixel leaves doubtful rows to the exact test, and the negated
            // comparison also drops a row whose limits are NaN.
            if (empty || !(lo <= hi + 1)) continue;
            // The limits are held to the area before the cast, since a nearly level edge can put
            // them far outside the range of an int.
            int xs = std::max(x0, static_cast<int>(std::ceil(std::min(lo, static_cast<float>(x1)))));
            int xe = std::min(x1, static_cast<int>(std::floor(std::max(hi, static_cast<float>(x0)))) + 1);
            while (xs > x0 && inside(xs - 1, cy)) --xs;
            while (xs < xe && !inside(xs, cy)) ++xs;
            while (xe < x1 && inside(xe, cy)) ++xe;
            while (xe > xs && !inside(xe - 1, cy)) --xe;
            const int n = xe - xs;
            if (n <= 0) continue;
            std::uint8_t* d = &pixels_[(static_cast<size_t>(y) * width_ + xs) * 4];
            if (flat && !texels) {
                SpanOf(blend, d, row, n, rowEnd);
                continue;
            }
            float start[kValues];
            const float w[3] = {weight(0, xs + 0.5f, cy), weight(1, xs + 0.5f, cy), weight(2, xs + 0.5f, cy)};
            // The values at the run's first pixel centre, mixed from the corners by weight.
            for (int k = 0; k < kValues; ++k)
                start[k] = w[0] * values[0][k] + w[1] * values[1][k] + w[2] * values[2][k];
            std::uint8_t* out = row;
            for (int i = 0; i < n; ++i, out += 4) {
                const float fi = static_cast<float>(i);
                std::uint32_t r = flatColor[0], g = flatColor[1], b = flatColor[2], a = flatColor[3];
                if (!flat) {
                    // Computed from the start each time instead of added up, so rounding does not
                    // build up along a wide row; ToByte clamps what slips past 0 or 1.
                    r = ToByte(start[R] + fi * step[R]);
                    g = ToByte(start[G] + fi * step[G]);
                    b = ToByte(start[B] + fi * step[B]);
                    a = ToByte(start[A] + fi * step[A]);
                }
                if (texels) {
                    // The vertical coordinate is turned over, as it runs up from the bottom while
                    // texel rows run down.
                    float fu = (start[U] + fi * step[U]) * texW, fv = (1 - (start[V] + fi * step[V])) * texH;
                    // Takes the nearest texel and holds it inside the picture; coordinates beyond
                    // the edge repeat the edge texel, and NaN reads column 0.
                    int tx = fu > 0 ? (fu < texW - 1 ? static_cast<int>(fu) : texW - 1) : 0;
                    int ty = fv > 0 ? (fv < texH - 1 ? static_cast<int>(fv) : texH - 1) : 0;
                    const std::uint8_t* s = texels + (static_cast<size_t>(ty) * texW + tx) * 4;
                    // The vertex colour tints the texel, alpha included.
                    r = Div255(r * s[0]);
                    g = Div255(g * s[1]);
                    b = Div255(b * s[2]);
                    a = Div255(a * s[3]);
                }
                out[0] = static_cast<std::uint8_t>(r);
                out[1] = static_cast<std::uint8_t>(g);
                out[2] = static_cast<std::uint8_t>(b);
                out[3] = static_cast<std::uint8_t>(a);
            }
            SpanOf(blend, d, row, n, rowEnd);
        }
    });
}

}  // namespace engine::detail
