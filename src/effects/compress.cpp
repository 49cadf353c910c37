#include "compresspaths.h"
#include "transforms.h"

#include <QtEndian>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace glyphsmith {
namespace {

using detail::kRules2;
using detail::Rule2;

// The rules compiled for a loop without branches on the text. Every pair of bytes
// has a code: 0 for no pattern, k + 1 for the rule kRules2[k] it matches, and 11 for
// " \", which has no rule of its own. When the third byte is a space, " /" and " \"
// become codes 12 and 13, rows 1 and 2, which are tried before every two-character rule.
constexpr uint8_t kSlashPair = 1; // " /" is kRules2[0]
constexpr uint8_t kBackslashPair = 11;
constexpr uint8_t kRow1 = 12;
constexpr uint8_t kRow2 = 13;
constexpr int kCodes = 14;
static_assert(kRules2[kSlashPair - 1].first == ' ' && kRules2[kSlashPair - 1].second == '/');

constexpr std::array<uint8_t, 65536> kPairCodes = [] {
    std::array<uint8_t, 65536> t{};
    for (size_t k = 0; k < kRules2.size(); ++k)
        t[uchar(kRules2[k].first) | uchar(kRules2[k].second) << 8] = uint8_t(k + 1);
    t[uchar(' ') | uchar('\\') << 8] = kBackslashPair;
    return t;
}();

// kCodeWithThird[code][third byte is a space]
constexpr std::array<std::array<uint8_t, 2>, kCodes> kCodeWithThird = [] {
    std::array<std::array<uint8_t, 2>, kCodes> t{};
    for (int c = 0; c < kCodes; ++c)
        t[c] = {uint8_t(c), uint8_t(c)};
    t[kSlashPair][1] = kRow1;
    t[kBackslashPair][1] = kRow2;
    return t;
}();

// What a code writes. A match writes its replacement and hides the characters it
// covered (one or two after it); with no match the byte itself is written, unless an
// earlier match covers it.
struct Emission
{
    uint32_t bytes;   // the replacement, first byte in the lowest bits
    uint8_t length;   // of the replacement; 0 for no match
    uint8_t byteMask; // 0xFF when the byte itself is written
    uint8_t noMatch;  // 1 when there is no match
    uint8_t covers;   // bit k: the match covers the character k + 1 places on
};

constexpr uint32_t pack(char a, char b, char c = '\0')
{
    return uint32_t(uchar(a)) | uint32_t(uchar(b)) << 8 | uint32_t(uchar(c)) << 16;
}

constexpr std::array<Emission, kCodes> kEmissions = [] {
    std::array<Emission, kCodes> e{};
    for (Emission &x : e)
        x = {0, 0, 0xFF, 1, 0};
    for (size_t k = 0; k < kRules2.size(); ++k)
        e[k + 1] = {pack(kRules2[k].out[0], kRules2[k].out[1]), 2, 0, 0, 0b01};
    e[kRow1] = {pack(';', '/', ';'), 3, 0, 0, 0b11};
    e[kRow2] = {pack(';', '\\', ';'), 3, 0, 0, 0b11};
    return e;
}();

#if defined(__SSE2__)
// Sixteen positions of fn5198 at once, for the usual case where matches do not
// overlap: each match then only turns its spaces into punctuation, in place. Stores
// sixteen bytes at `d` and returns how many positions they stand for: those before the
// first match that shares a character with another one or reaches past the sixteen
// (0 when that is the first position). Nothing before `s` may cover `s[0]`; the
// positions read reach `s[17]`.
qsizetype compressSixteen(const uchar *s, char *d)
{
    auto load = [](const uchar *p) { return _mm_loadu_si128(reinterpret_cast<const __m128i *>(p)); };
    auto is = [](__m128i x, char c) { return _mm_cmpeq_epi8(x, _mm_set1_epi8(c)); };
    auto any = [](__m128i a, __m128i b) { return _mm_or_si128(a, b); };
    auto both = [](__m128i a, __m128i b) { return _mm_and_si128(a, b); };
    auto value = [](__m128i m, char c) { return _mm_and_si128(m, _mm_set1_epi8(c)); };
    auto choose = [](__m128i m, __m128i a, __m128i b) {
        return _mm_or_si128(_mm_and_si128(m, a), _mm_andnot_si128(m, b));
    };
    const __m128i x0 = load(s), x1 = load(s + 1), x2 = load(s + 2);
    const __m128i space0 = is(x0, ' '), space1 = is(x1, ' '), space2 = is(x2, ' ');

    // Matches that begin with a space (rows 1, 2, 3, 5, 8, 10 and 11), decided by the
    // byte after it, which also decides what the space becomes.
    const __m128i slash1 = is(x1, '/'), backslash1 = is(x1, '\\'), less1 = is(x1, '<');
    const __m128i round1 = any(is(x1, 'O'), is(x1, '0')), bar1 = is(x1, '\xA6');
    const __m128i strokes1 = any(slash1, backslash1);
    const __m128i three = both(space0, both(strokes1, space2));
    const __m128i left = any(three, both(space0, any(any(slash1, less1), any(round1, bar1))));
    const __m128i leftValue =
        any(any(value(strokes1, ';'), value(less1, '\x8B')), any(value(round1, '('), value(bar1, '\'')));

    // Matches that end with a space (rows 4, 6, 7, 9 and 12), decided by the byte before it.
    const __m128i backslash0 = is(x0, '\\'), greater0 = is(x0, '>');
    const __m128i round0 = any(is(x0, 'O'), is(x0, '0')), bar0 = is(x0, '\xA6');
    const __m128i right = both(space1, any(any(backslash0, greater0), any(round0, bar0)));
    const __m128i rightValue =
        any(any(value(backslash0, ';'), value(greater0, '\x9B')), any(value(round0, ')'), value(bar0, '\'')));

    const uint32_t starts = uint32_t(_mm_movemask_epi8(any(left, right)));
    const uint32_t threes = uint32_t(_mm_movemask_epi8(three));
    qsizetype limit = 16;
    if (const uint32_t shared = starts & (starts << 1 | threes << 2)) {
        // The first match on a covered position: stop at the match that covers it.
        const int t = std::countr_zero(shared);
        limit = t >= 2 && (threes >> (t - 2) & 1) ? t - 2 : t - 1;
    }
    if (const uint32_t beyond = (starts & 0x8000) | (threes & 0xC000))
        limit = std::min<qsizetype>(limit, std::countr_zero(beyond));
    if (limit == 0)
        return 0;
    __m128i out = choose(left, leftValue, x0);
    out = choose(_mm_slli_si128(right, 1), _mm_slli_si128(rightValue, 1), out);
    out = choose(_mm_slli_si128(three, 2), _mm_set1_epi8(';'), out);
    _mm_storeu_si128(reinterpret_cast<__m128i *>(d), out);
    return limit;
}
#endif

} // namespace

namespace {

// fn5198 one position at a time where matches overlap, sixteen at a time with SSE2
// where they do not: for processors without AVX2 and for other processors.
QByteArray compressNarrow(QByteArrayView text)
{
    const auto *s = reinterpret_cast<const uchar *>(text.data());
    const qsizetype n = text.size();
    // A position writes at most three bytes, as part of a store of up to sixteen, so
    // the output is grown block by block to always hold a whole block more.
    constexpr qsizetype kBlock = 4096;
    constexpr qsizetype kSlack = 16;
    QByteArray out;
    out.resize(n + n / 16 + 3 * std::min(n, kBlock) + kSlack);
    qsizetype written = 0;

    // The characters that earlier matches cover, bit 0 being the current one. This is
    // the skip count of the rules: a match that lands on a covered character is still
    // replaced, so a character shared by two matches shows up in both replacements.
    uint32_t covered = 0;
    auto step = [&covered](char *d, uchar a, uchar b, uchar c) {
        const uint8_t code = kCodeWithThird[kPairCodes[a | b << 8]][c == ' '];
        const Emission e = kEmissions[code];
        const uint32_t word = e.bytes | (a & e.byteMask);
        const uint32_t advance = e.length | (e.noMatch & ~covered);
        covered = (covered >> 1) | e.covers;
        std::memcpy(d, &word, sizeof word);
        return advance;
    };

    qsizetype i = 0;
    while (i < n) {
        const qsizetype end = std::min(n, i + kBlock);
        if (written + 3 * (end - i) + kSlack > out.size())
            out.resize(std::max(out.size() * 2, written + 3 * (end - i) + kSlack));
        char *const base = out.data();
        char *d = base + written;
#if defined(__SSE2__)
        // Sixteen positions at a time where nothing covers the next one; one at a time
        // through overlapping matches.
        const qsizetype vectorEnd = std::min(end - 16, n - 18);
        while (i <= vectorEnd) {
            if (covered == 0) {
                if (const qsizetype done = compressSixteen(s + i, d)) {
                    d += done;
                    i += done;
                    continue;
                }
            }
            d += step(d, s[i], s[i + 1], s[i + 2]);
            ++i;
        }
#endif
        // Positions with two bytes after them read freely; the last two are guarded.
        const qsizetype freeEnd = std::min(end, n - 2);
        for (; i < freeEnd; ++i)
            d += step(d, s[i], s[i + 1], s[i + 2]);
        for (; i < end; ++i)
            d += step(d, s[i], i + 1 < n ? s[i + 1] : 0, 0);
        written = d - base;
    }
    out.resize(written);
    return out;
}

} // namespace

QByteArray fn5198(QByteArrayView text)
{
#if defined(GLYPHSMITH_COMPRESS_AVX2)
    if (detail::processorHasAvx2())
        return detail::compressWide(text);
#endif
    return compressNarrow(text);
}

namespace detail {

QByteArray fn5198WithoutAvx2(QByteArrayView text)
{
    return compressNarrow(text);
}

} // namespace detail

} // namespace glyphsmith
