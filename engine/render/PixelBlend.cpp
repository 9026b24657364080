/*
 * Blends rows of 32-bit pixels over a frame, plain or tinted, with one implementation for each
 * instruction set. The first call picks the widest set the processor has and stores its two
 * functions in a static; Over and OverTinted then call through those pointers, and Use can swap
 * them. The AVX2 and SSE2 loops take whole blocks and hand the leftover pixels to the next
 * narrower version, down to the scalar one, while AVX-512 finishes with masks. One row can thus
 * pass through several versions, so a change to the arithmetic must be made in all of them alike.
 */
#include "render/internal/PixelBlend.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
// Guards the AVX-512 code as well as the AVX2 code. Both rely on per-function target attributes
// and on __builtin_cpu_supports, so the rest of the file still builds for the baseline processor.
#define BRICKS_BLEND_AVX2 1
#endif

namespace engine::PixelBlend {

void OverScalar(const uint32_t* s, uint32_t* d, int n) {
    for (int i = 0; i < n; ++i) {
        uint32_t sp = s[i], sa = sp >> 24;
        if (sa == 0) continue;
        // More than a shortcut: the shift by 8 below would turn an opaque 255 into 255 * 255 >> 8
        // = 254. The same loss would hit the frame under a clear pixel, so alpha 0 has to be
        // skipped too.
        if (sa == 255) {
            d[i] = sp;
            continue;
        }
        // Two channels a multiply, each product in its own 16 bits.
        uint32_t dp = d[i], ia = 255 - sa, sp2 = sp | 0xff000000;
        // Red and blue. With alpha 128, a red of 200 over 100 gives (200 * 128 >> 8) + (100 * 127
        // >> 8) = 100 + 49 = 149. The two weights add up to 255, so a sum is at most 254 and never
        // carries into the neighbouring channel.
        uint32_t rb =
            ((sp2 & 0xff00ff) * sa >> 8 & 0xff00ff) + ((dp & 0xff00ff) * ia >> 8 & 0xff00ff);
        // Green and alpha, moved down by 8 to get the same room and moved back up when stored. The
        // source alpha was set to 255 in sp2 so that it is weighted once: alpha 128 adds 255 * 128
        // >> 8 = 127, where its own value would add only 64.
        uint32_t ga = ((sp2 >> 8 & 0xff00ff) * sa >> 8 & 0xff00ff) +
                      ((dp >> 8 & 0xff00ff) * ia >> 8 & 0xff00ff);
        d[i] = rb | ga << 8;
    }
}

void OverTintedScalar(const uint32_t* s, uint32_t* d, int n, Tint tint) {
    const unsigned tr = tint.r, tg = tint.g, tb = tint.b, ta = tint.a;
    for (int i = 0; i < n; ++i) {
        uint32_t sp = s[i];
        // The tint can bring a faint pixel down to nothing: alpha 1 with a tint alpha of 128 gives
        // 128 / 255 = 0, and the pixel is skipped.
        unsigned sa = (sp >> 24) * ta / 255;
        if (sa == 0) continue;
        unsigned sr = (sp & 0xff) * tr / 255, sg = (sp >> 8 & 0xff) * tg / 255,
                 sb = (sp >> 16 & 0xff) * tb / 255;
        // At alpha 255 the premultiply would change nothing, as x * 255 / 255 is x. The vector
        // versions run it regardless and get the same values.
        if (sa < 255) {
            sr = sr * sa / 255;
            sg = sg * sa / 255;
            sb = sb * sa / 255;
        }
        uint32_t dp = d[i];
        unsigned dr = dp & 0xff, dg = dp >> 8 & 0xff, db = dp >> 16 & 0xff, da = dp >> 24;
        // Each division truncates on its own, and the vector versions truncate at the same points,
        // so the terms must not be merged. A premultiplied channel is at most sa and the frame's
        // share at most 255 - sa, so the sum fits a byte without a clamp.
        dr = sr + (255 - sa) * dr / 255;
        dg = sg + (255 - sa) * dg / 255;
        db = sb + (255 - sa) * db / 255;
        da = sa + (255 - sa) * da / 255;
        d[i] = dr | dg << 8 | db << 16 | da << 24;
    }
}

// The vector paths work on 16-bit lanes, one per channel: every product of two bytes fits, and
// x / 255 for any 16-bit x is the high half of x * 0x8081 shifted down by 7, exactly: one
// multiply and one shift. A whole block of pixels that is clear or opaque (most of a sprite's
// rows) is skipped or copied as it is.
#if defined(__SSE2__)
namespace {

// 0x8081 is 2^23 / 255 rounded up; the high half drops 16 bits and the shift the other 7. For
// 25600 that is 12850, then 100, as 25600 / 255 gives. The multiply has to be the unsigned one,
// since the constant has its top bit set.
inline __m128i Div255(__m128i x) {
    return _mm_srli_epi16(_mm_mulhi_epu16(x, _mm_set1_epi16(static_cast<short>(0x8081))), 7);
}

// Each pixel's alpha (the low byte of each 32-bit lane of `a32`) in all four of its channels.
inline void SpreadAlpha(__m128i a32, __m128i& lo, __m128i& hi) {
    // An alpha of 0x80 becomes 0x00800080, and doubling each 32-bit lane then fills the pixel's
    // four 16-bit lanes. lo holds pixels 0 and 1, hi pixels 2 and 3, the same split that unpacking
    // the colour bytes gives.
    __m128i a2 = _mm_or_si128(a32, _mm_slli_epi32(a32, 16));
    lo = _mm_unpacklo_epi32(a2, a2);
    hi = _mm_unpackhi_epi32(a2, a2);
}

void OverSse2(const uint32_t* s, uint32_t* d, int n) {
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi32(255),
                  opaque = _mm_set1_epi32(static_cast<int>(0xff000000u)),
                  c255 = _mm_set1_epi16(255);
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        __m128i sp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        __m128i a32 = _mm_srli_epi32(sp, 24);
        __m128i clear = _mm_cmpeq_epi32(a32, zero), solid = _mm_cmpeq_epi32(a32, full);
        // One bit for each byte, so 0xffff means that all four pixels match.
        int clearBits = _mm_movemask_epi8(clear), solidBits = _mm_movemask_epi8(solid);
        if (clearBits == 0xffff) continue;
        auto* out = reinterpret_cast<__m128i*>(d + i);
        if (solidBits == 0xffff) {
            _mm_storeu_si128(out, sp);
            continue;
        }
        __m128i dp = _mm_loadu_si128(out);
        __m128i sp2 = _mm_or_si128(sp, opaque);
        __m128i alo, ahi;
        SpreadAlpha(a32, alo, ahi);
        // The scalar formula with each byte widened to 16 bits: pixels 0 and 1 here, 2 and 3 in
        // hi. The largest product, 255 * 255 = 65025, still fits its lane, and the logical shift
        // reads it as unsigned.
        __m128i lo = _mm_add_epi16(
            _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(sp2, zero), alo), 8),
            _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(dp, zero), _mm_sub_epi16(c255, alo)),
                           8));
        __m128i hi = _mm_add_epi16(
            _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(sp2, zero), ahi), 8),
            _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(dp, zero), _mm_sub_epi16(c255, ahi)),
                           8));
        // Packing lo before hi restores the pixel order. Its saturation never acts, since no sum
        // is above 254.
        __m128i blended = _mm_packus_epi16(lo, hi);
        // In a mixed block the clear pixels take the frame back and the solid ones take the
        // source, because the arithmetic would lower a 255 to 254 in either case. This matches the
        // two early exits in OverScalar.
        blended = _mm_or_si128(_mm_and_si128(clear, dp), _mm_andnot_si128(clear, blended));
        blended = _mm_or_si128(_mm_and_si128(solid, sp), _mm_andnot_si128(solid, blended));
        _mm_storeu_si128(out, blended);
    }
    // At most three pixels are left, and with none the scalar loop does nothing.
    OverScalar(s + i, d + i, n - i);
}

// Two pixels, a channel a lane: tinted, premultiplied and blended over the frame's.
inline __m128i TintedHalf(__m128i s16, __m128i d16, __m128i t16, __m128i rgb, __m128i alphaOne) {
    const __m128i c255 = _mm_set1_epi16(255);
    // Dividing after each multiply brings the values back to a byte, so the next product fits 16
    // bits again. Tinting and premultiplying in one go would overflow the lane.
    __m128i c = Div255(_mm_mullo_epi16(s16, t16));
    // 0xff picks word 3 for all four places, which is the alpha of the pixel in that half. It is
    // the tinted alpha, as in the scalar code, not the source's own.
    __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(c, 0xff), 0xff);
    __m128i weight = _mm_or_si128(_mm_and_si128(a, rgb), alphaOne);
    // For a tinted red of 200 and alpha of 128 the weights are 128 and 255, giving 25600 / 255 =
    // 100 for red and an unchanged 128 for alpha.
    __m128i pre = Div255(_mm_mullo_epi16(c, weight));
    return _mm_add_epi16(pre, Div255(_mm_mullo_epi16(d16, _mm_sub_epi16(c255, a))));
}

void OverTintedSse2(const uint32_t* s, uint32_t* d, int n, Tint tint) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i t16 = _mm_setr_epi16(tint.r, tint.g, tint.b, tint.a, tint.r, tint.g, tint.b,
                                       tint.a);
    // The premultiplying weight: alpha in the colour channels, 255 in the alpha one, which
    // keeps the tinted alpha as it is.
    const __m128i rgb = _mm_setr_epi16(-1, -1, -1, 0, -1, -1, -1, 0);
    const __m128i alphaOne = _mm_setr_epi16(0, 0, 0, 255, 0, 0, 0, 255);
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        __m128i sp = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        // Only a block that is wholly clear needs a test. A single pixel with alpha 0 comes out of
        // the arithmetic unchanged, since it adds 0 and the frame's x * 255 / 255 is x, so no
        // masks are needed here as they are in OverSse2.
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_srli_epi32(sp, 24), zero)) == 0xffff) continue;
        auto* out = reinterpret_cast<__m128i*>(d + i);
        __m128i dp = _mm_loadu_si128(out);
        __m128i lo =
            TintedHalf(_mm_unpacklo_epi8(sp, zero), _mm_unpacklo_epi8(dp, zero), t16, rgb, alphaOne);
        __m128i hi =
            TintedHalf(_mm_unpackhi_epi8(sp, zero), _mm_unpackhi_epi8(dp, zero), t16, rgb, alphaOne);
        _mm_storeu_si128(out, _mm_packus_epi16(lo, hi));
    }
    OverTintedScalar(s + i, d + i, n - i, tint);
}

}  // namespace
#endif

#if defined(BRICKS_BLEND_AVX2)
namespace {

// Div255 on sixteen 16-bit lanes. The helpers carry the same target attribute as their callers,
// because the intrinsics compile only inside a function that has it.
__attribute__((target("avx2"))) inline __m256i Div255x8(__m256i x) {
    return _mm256_srli_epi16(_mm256_mulhi_epu16(x, _mm256_set1_epi16(static_cast<short>(0x8081))),
                             7);
}

// The overload for four pixels. The shuffles work within each 128-bit half, so every pixel still
// gets its own alpha.
__attribute__((target("avx2"))) inline __m256i TintedHalf(__m256i s16, __m256i d16, __m256i t16,
                                                         __m256i rgb, __m256i alphaOne) {
    const __m256i c255 = _mm256_set1_epi16(255);
    __m256i c = Div255x8(_mm256_mullo_epi16(s16, t16));
    __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(c, 0xff), 0xff);
    __m256i weight = _mm256_or_si256(_mm256_and_si256(a, rgb), alphaOne);
    __m256i pre = Div255x8(_mm256_mullo_epi16(c, weight));
    return _mm256_add_epi16(pre, Div255x8(_mm256_mullo_epi16(d16, _mm256_sub_epi16(c255, a))));
}

// The same as the SSE2 code, eight pixels at a time; the unpacks and packs stay inside each
// 128-bit half, so the pixels come back in their order.
__attribute__((target("avx2"))) void OverAvx2(const uint32_t* s, uint32_t* d, int n) {
    const __m256i zero = _mm256_setzero_si256(), full = _mm256_set1_epi32(255),
                  opaque = _mm256_set1_epi32(static_cast<int>(0xff000000u)),
                  c255 = _mm256_set1_epi16(255);
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        __m256i sp = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
        __m256i a32 = _mm256_srli_epi32(sp, 24);
        __m256i clear = _mm256_cmpeq_epi32(a32, zero), solid = _mm256_cmpeq_epi32(a32, full);
        // All 32 mask bits set would be -1 as an int; the cast makes it comparable with
        // 0xffffffff.
        unsigned clearBits = static_cast<unsigned>(_mm256_movemask_epi8(clear)),
                 solidBits = static_cast<unsigned>(_mm256_movemask_epi8(solid));
        if (clearBits == 0xffffffffu) continue;
        auto* out = reinterpret_cast<__m256i*>(d + i);
        if (solidBits == 0xffffffffu) {
            _mm256_storeu_si256(out, sp);
            continue;
        }
        __m256i dp = _mm256_loadu_si256(out);
        __m256i sp2 = _mm256_or_si256(sp, opaque);
        __m256i a2 = _mm256_or_si256(a32, _mm256_slli_epi32(a32, 16));
        // Within the halves, alo covers pixels 0, 1, 4 and 5, and ahi covers 2, 3, 6 and 7. The
        // byte unpacks below split the colours the same way, so each alpha meets its own pixel.
        __m256i alo = _mm256_unpacklo_epi32(a2, a2), ahi = _mm256_unpackhi_epi32(a2, a2);
        __m256i lo = _mm256_add_epi16(
            _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(sp2, zero), alo), 8),
            _mm256_srli_epi16(
                _mm256_mullo_epi16(_mm256_unpacklo_epi8(dp, zero), _mm256_sub_epi16(c255, alo)),
                8));
        __m256i hi = _mm256_add_epi16(
            _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(sp2, zero), ahi), 8),
            _mm256_srli_epi16(
                _mm256_mullo_epi16(_mm256_unpackhi_epi8(dp, zero), _mm256_sub_epi16(c255, ahi)),
                8));
        __m256i blended = _mm256_packus_epi16(lo, hi);
        // Takes the frame where clear is set, then the source where solid is set; a pixel cannot
        // be both.
        blended = _mm256_blendv_epi8(blended, dp, clear);
        blended = _mm256_blendv_epi8(blended, sp, solid);
        _mm256_storeu_si256(out, blended);
    }
    // Up to seven pixels are left: the SSE2 loop can take four of them and passes the rest to the
    // scalar code.
    OverSse2(s + i, d + i, n - i);
}

__attribute__((target("avx2"))) void OverTintedAvx2(const uint32_t* s, uint32_t* d, int n,
                                                    Tint tint) {
    const __m256i zero = _mm256_setzero_si256();
    // The tint repeats every four lanes in the order R, G, B, A, which is how the unpacked bytes
    // of a pixel lie.
    const __m256i t16 = _mm256_setr_epi16(tint.r, tint.g, tint.b, tint.a, tint.r, tint.g, tint.b,
                                          tint.a, tint.r, tint.g, tint.b, tint.a, tint.r, tint.g,
                                          tint.b, tint.a);
    const __m256i rgb = _mm256_setr_epi16(-1, -1, -1, 0, -1, -1, -1, 0, -1, -1, -1, 0, -1, -1, -1,
                                          0);
    const __m256i alphaOne =
        _mm256_setr_epi16(0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255);
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        __m256i sp = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
        if (static_cast<unsigned>(_mm256_movemask_epi8(
                _mm256_cmpeq_epi32(_mm256_srli_epi32(sp, 24), zero))) == 0xffffffffu)
            continue;
        auto* out = reinterpret_cast<__m256i*>(d + i);
        __m256i dp = _mm256_loadu_si256(out);
        __m256i lo = TintedHalf(_mm256_unpacklo_epi8(sp, zero), _mm256_unpacklo_epi8(dp, zero),
                                t16, rgb, alphaOne);
        __m256i hi = TintedHalf(_mm256_unpackhi_epi8(sp, zero), _mm256_unpackhi_epi8(dp, zero),
                                t16, rgb, alphaOne);
        _mm256_storeu_si256(out, _mm256_packus_epi16(lo, hi));
    }
    OverTintedSse2(s + i, d + i, n - i, tint);
}


// Sixteen pixels at a time where the processor has AVX-512 with byte and word lanes: the blend
// is bound by its arithmetic, not by memory, so the widest lanes pay.
#define BRICKS_AVX512 __attribute__((target("avx512f,avx512bw")))
// GCC 12's AVX-512 shifts start from an undefined register and warn that it may be used; it is
// not: every lane is written.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"

BRICKS_AVX512 inline __m512i Div255x16(__m512i x) {
    return _mm512_srli_epi16(_mm512_mulhi_epu16(x, _mm512_set1_epi16(static_cast<short>(0x8081))),
                             7);
}

// The caller passes the masks it has already worked out for its early exits; they must come from
// this same sp. They hold one bit for each pixel, not one for each byte.
BRICKS_AVX512 inline __m512i Blend16(__m512i sp, __m512i dp, __mmask16 clear, __mmask16 solid) {
    const __m512i zero = _mm512_setzero_si512(),
                  opaque = _mm512_set1_epi32(static_cast<int>(0xff000000u)),
                  c255 = _mm512_set1_epi16(255);
    __m512i a32 = _mm512_srli_epi32(sp, 24);
    __m512i sp2 = _mm512_or_si512(sp, opaque);
    __m512i a2 = _mm512_or_si512(a32, _mm512_slli_epi32(a32, 16));
    __m512i alo = _mm512_unpacklo_epi32(a2, a2), ahi = _mm512_unpackhi_epi32(a2, a2);
    __m512i lo = _mm512_add_epi16(
        _mm512_srli_epi16(_mm512_mullo_epi16(_mm512_unpacklo_epi8(sp2, zero), alo), 8),
        _mm512_srli_epi16(
            _mm512_mullo_epi16(_mm512_unpacklo_epi8(dp, zero), _mm512_sub_epi16(c255, alo)), 8));
    __m512i hi = _mm512_add_epi16(
        _mm512_srli_epi16(_mm512_mullo_epi16(_mm512_unpackhi_epi8(sp2, zero), ahi), 8),
        _mm512_srli_epi16(
            _mm512_mullo_epi16(_mm512_unpackhi_epi8(dp, zero), _mm512_sub_epi16(c255, ahi)), 8));
    __m512i blended = _mm512_packus_epi16(lo, hi);
    // A set bit picks the last argument: the frame for clear pixels, then the source for solid
    // ones.
    blended = _mm512_mask_blend_epi32(clear, blended, dp);
    return _mm512_mask_blend_epi32(solid, blended, sp);
}

// A sprite's rim is a few pixels a row, so the last part block is done with masked loads and
// stores, which never touch the pixels past the end.
BRICKS_AVX512 void OverAvx512(const uint32_t* s, uint32_t* d, int n) {
    const __m512i zero = _mm512_setzero_si512(), full = _mm512_set1_epi32(255);
    int i = 0;
    for (; i + 16 <= n; i += 16) {
        __m512i sp = _mm512_loadu_si512(s + i);
        __m512i a32 = _mm512_srli_epi32(sp, 24);
        __mmask16 clear = _mm512_cmpeq_epi32_mask(a32, zero),
                  solid = _mm512_cmpeq_epi32_mask(a32, full);
        if (clear == 0xffff) continue;
        if (solid == 0xffff) {
            _mm512_storeu_si512(d + i, sp);
            continue;
        }
        _mm512_storeu_si512(d + i, Blend16(sp, _mm512_loadu_si512(d + i), clear, solid));
    }
    if (i == n) return;
    // One bit for each of the 1 to 15 pixels left: five give (1 << 5) - 1 = 0x1f.
    const auto part = static_cast<__mmask16>((1u << (n - i)) - 1);
    __m512i sp = _mm512_maskz_loadu_epi32(part, s + i);
    __m512i a32 = _mm512_srli_epi32(sp, 24);
    __mmask16 clear = _mm512_cmpeq_epi32_mask(a32, zero),
              solid = _mm512_cmpeq_epi32_mask(a32, full);
    // Lanes outside part were loaded as zero and say nothing about the row, so only the bits
    // inside it are tested. An all-solid remainder has no exit of its own, as Blend16 already
    // copies solid pixels.
    if ((clear & part) == part) return;
    __m512i dp = _mm512_maskz_loadu_epi32(part, d + i);
    _mm512_mask_storeu_epi32(d + i, part, Blend16(sp, dp, clear, solid));
}

BRICKS_AVX512 inline __m512i TintedHalf16(__m512i s16, __m512i d16, __m512i t16, __m512i rgb,
                                          __m512i alphaOne) {
    const __m512i c255 = _mm512_set1_epi16(255);
    __m512i c = Div255x16(_mm512_mullo_epi16(s16, t16));
    __m512i a = _mm512_shufflehi_epi16(_mm512_shufflelo_epi16(c, 0xff), 0xff);
    __m512i weight = _mm512_or_si512(_mm512_and_si512(a, rgb), alphaOne);
    __m512i pre = Div255x16(_mm512_mullo_epi16(c, weight));
    return _mm512_add_epi16(pre, Div255x16(_mm512_mullo_epi16(d16, _mm512_sub_epi16(c255, a))));
}

BRICKS_AVX512 void OverTintedAvx512(const uint32_t* s, uint32_t* d, int n, Tint tint) {
    const __m512i zero = _mm512_setzero_si512();
    // Each 64-bit lane holds one pixel's four channels.
    const auto lane = [](uint16_t a, uint16_t b, uint16_t c, uint16_t e) {
        // The first value goes into the lowest 16 bits, where unpacking puts a pixel's red.
        // lane(0, 0, 0, 255) is therefore 255 << 48, which touches the alpha lane alone.
        return static_cast<long long>(uint64_t(a) | uint64_t(b) << 16 | uint64_t(c) << 32 |
                                      uint64_t(e) << 48);
    };
    const __m512i t16 = _mm512_set1_epi64(lane(tint.r, tint.g, tint.b, tint.a));
    const __m512i rgb = _mm512_set1_epi64(lane(0xffff, 0xffff, 0xffff, 0));
    const __m512i alphaOne = _mm512_set1_epi64(lane(0, 0, 0, 255));
    // The lambda is a function of its own and does not take on the target of the one around it, so
    // it needs the attribute too.
    auto blend = [&](__m512i sp, __m512i dp) BRICKS_AVX512 {
        __m512i lo = TintedHalf16(_mm512_unpacklo_epi8(sp, zero), _mm512_unpacklo_epi8(dp, zero),
                                  t16, rgb, alphaOne);
        __m512i hi = TintedHalf16(_mm512_unpackhi_epi8(sp, zero), _mm512_unpackhi_epi8(dp, zero),
                                  t16, rgb, alphaOne);
        return _mm512_packus_epi16(lo, hi);
    };
    int i = 0;
    // Whole blocks with plain loads and stores: a masked store costs far more on some
    // processors, so only the last part block takes one.
    for (; i + 16 <= n; i += 16) {
        __m512i sp = _mm512_loadu_si512(s + i);
        // A clear pixel leaves the frame as it is, so a block of them is skipped.
        if (_mm512_cmpeq_epi32_mask(_mm512_srli_epi32(sp, 24), zero) == 0xffff) continue;
        _mm512_storeu_si512(d + i, blend(sp, _mm512_loadu_si512(d + i)));
    }
    if (i == n) return;
    const auto part = static_cast<__mmask16>((1u << (n - i)) - 1);
    __m512i sp = _mm512_maskz_loadu_epi32(part, s + i);
    if ((_mm512_cmpeq_epi32_mask(_mm512_srli_epi32(sp, 24), zero) & part) == part) return;
    // The frame is read under the same mask as it is written, so nothing past the end of either
    // row is touched.
    _mm512_mask_storeu_epi32(d + i, part, blend(sp, _mm512_maskz_loadu_epi32(part, d + i)));
}
#pragma GCC diagnostic pop

}  // namespace
#endif

namespace {

using OverFn = void (*)(const uint32_t*, uint32_t*, int);
using OverTintedFn = void (*)(const uint32_t*, uint32_t*, int, Tint);

// The path and its two functions are replaced together, so that Active names the code that really
// runs. The defaults form the scalar set, which Make returns as {}.
struct Chosen {
    Path path = Path::Scalar;
    OverFn over = OverScalar;
    OverTintedFn overTinted = OverTintedScalar;
};

// Does not ask the processor: Best and Use check first, since running an unsupported path would
// stop on an illegal instruction. A path that was not compiled in falls to the default and is
// reported as Scalar.
Chosen Make(Path path) {
    switch (path) {
#if defined(BRICKS_BLEND_AVX2)
        case Path::Avx512:
            return {path, OverAvx512, OverTintedAvx512};
        case Path::Avx2:
            return {path, OverAvx2, OverTintedAvx2};
#endif
#if defined(__SSE2__)
        case Path::Sse2:
            return {path, OverSse2, OverTintedSse2};
#endif
        default:
            return {};
    }
}

// Goes from the widest down. AVX-512 needs both features, because the 8-bit and 16-bit lane
// operations belong to avx512bw. SSE2 needs no check at run time, as the build already assumes it.
Path Best() {
#if defined(BRICKS_BLEND_AVX2)
    if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw"))
        return Path::Avx512;
    if (__builtin_cpu_supports("avx2")) return Path::Avx2;
#endif
#if defined(__SSE2__)
    return Path::Sse2;
#else
    return Path::Scalar;
#endif
}

// Made on first use, so the processor is queried once and a call during static initialisation
// works too. The reference lets Use replace the choice in place.
Chosen& Current() {
    static Chosen chosen = Make(Best());
    return chosen;
}

}  // namespace

void Over(const uint32_t* src, uint32_t* dst, int n) {
    Current().over(src, dst, n);
}

void OverTinted(const uint32_t* src, uint32_t* dst, int n, Tint tint) {
    Current().overTinted(src, dst, n, tint);
}

Path Active() {
    return Current().path;
}

// The conditions mirror those in Best and Make. A path added to one has to be added to the others,
// or Use could accept a path that Make turns into Scalar.
bool Supported(Path path) {
    switch (path) {
        case Path::Scalar:
            return true;
        case Path::Sse2:
#if defined(__SSE2__)
            return true;
#else
            return false;
#endif
        case Path::Avx2:
#if defined(BRICKS_BLEND_AVX2)
            return __builtin_cpu_supports("avx2");
#else
            return false;
#endif
        case Path::Avx512:
#if defined(BRICKS_BLEND_AVX2)
            return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
#else
            return false;
#endif
    }
    return false;
}

bool Use(Path path) {
    if (!Supported(path)) return false;
    Current() = Make(path);
    return true;
}

// The views point at string literals, so they stay valid for the whole run.
std::string_view Name(Path path) {
    switch (path) {
        case Path::Scalar:
            return "scalar";
        case Path::Sse2:
            return "sse2";
        case Path::Avx2:
            return "avx2";
        case Path::Avx512:
            return "avx512";
    }
    return "?";
}

}  // namespace engine::PixelBlend
