#include "compresspaths.h"

#if defined(GLYPHSMITH_COMPRESS_AVX2)

#include <immintrin.h>

#include <bit>
#include <cstdint>
#include <cstring>

namespace glyphsmith::detail {
namespace {

// ---- the wide path -------------------------------------------------------------------
// Here every position writes its own share of the result, so that positions do not
// depend on one another: a share is decided by the two bytes before the position and
// the two after it. A byte that no match covers writes itself; a byte that matches
// cover writes what each of them makes of it, in their order: the space of "O O" writes
// ")(" and the "O" of " O " writes "OO". Row 2 (" \ ") always has row 4 ("\ ") on its
// tail, and their ";\;" and "\;" would interleave, so they are shared out over the three
// positions as ";", "\;" and "\;". A position thus writes one or two bytes, and three
// only when another match begins on the last space of row 2 (" \ O"), which is rare.

// What a space becomes as the first character of a match, by the character after it
// (the backslash only when a space follows it, in row 2), and as the last, by the
// character before it (rows 4, 6, 7, 9 and 12); 0 for none.
constexpr std::array<uchar, 256> kSpaceBefore = [] {
    std::array<uchar, 256> t{};
    for (const Rule2 &r : kRules2) {
        if (r.first == ' ')
            t[uchar(r.second)] = uchar(r.out[0]);
    }
    t[uchar('\\')] = ';';
    return t;
}();

constexpr std::array<uchar, 256> kSpaceAfter = [] {
    std::array<uchar, 256> t{};
    for (const Rule2 &r : kRules2) {
        if (r.second == ' ')
            t[uchar(r.first)] = uchar(r.out[1]);
    }
    return t;
}();

// The share of the position holding `c`, with `a` and `b` the bytes before it and `d`
// and `e` the bytes after it (0 beyond the text); returns the end of what it wrote.
char *writeShare(uchar a, uchar b, uchar c, uchar d, uchar e, char *out)
{
    if (c != ' ') {
        // Kept, and twice when one match ends on it and another begins on it (" O ").
        // In row 2 the backslash's second byte is the last space of ";\;".
        *out++ = char(c);
        if (b == ' ' && d == ' ' && kSpaceBefore[c] && kSpaceAfter[c])
            *out++ = c == '\\' ? ';' : char(c);
        return out;
    }
    // A space: first what the matches that end on it make of it, then what the match
    // that begins on it does.
    const uchar begins = d == '\\' && e != ' ' ? 0 : kSpaceBefore[d];
    const bool endsThree = a == ' ' && (b == '/' || b == '\\');
    if (endsThree && b == '\\') {
        // Row 4's "\;" in full: the backslash before this space wrote the end of row 2.
        *out++ = '\\';
        *out++ = ';';
    } else if (endsThree) {
        *out++ = ';';
    } else if (kSpaceAfter[b]) {
        *out++ = char(kSpaceAfter[b]);
    } else if (!begins) {
        *out++ = ' ';
        return out;
    }
    if (begins)
        *out++ = char(begins);
    return out;
}

// A set of bytes looked up on vector registers by (x >> 2) & 15, which tells apart the
// bytes of each set used here: `members[h]` is the member whose slot is h (or a byte
// whose slot is another, for a free slot), `values[h]` what the wide path takes for it.
struct SlotTable
{
    alignas(16) std::array<uchar, 16> members;
    alignas(16) std::array<uchar, 16> values;
};

constexpr int slotOf(int x)
{
    return (x >> 2) & 15;
}

constexpr SlotTable slotTable(const std::array<uchar, 256> &values)
{
    SlotTable t{};
    for (int h = 0; h < 16; ++h)
        t.members[h] = uchar(((h + 1) & 15) << 2);
    for (int x = 0; x < 256; ++x) {
        if (!values[x])
            continue;
        if (slotOf(t.members[slotOf(x)]) == slotOf(x))
            throw "two members of the set share a slot";
        t.members[slotOf(x)] = uchar(x);
        t.values[slotOf(x)] = values[x];
    }
    return t;
}

// The character after a space that begins a match, and what the space becomes.
constexpr SlotTable kBeginsSlots = slotTable(kSpaceBefore);

// The character before a space that a match ends on, and what the space becomes; the
// slash only ends row 1, when a space stands before it.
constexpr SlotTable kEndsSlots = [] {
    std::array<uchar, 256> t = kSpaceAfter;
    t[uchar('/')] = ';';
    return slotTable(t);
}();

// The characters one match may end on and another begin on, and their second copy.
constexpr SlotTable kTwiceSlots = [] {
    std::array<uchar, 256> t{};
    for (int x = 0; x < 256; ++x) {
        if (kSpaceBefore[x] && kSpaceAfter[x])
            t[x] = x == '\\' ? uchar(';') : uchar(x);
    }
    return slotTable(t);
}();

// Byte shuffles that write eight positions' first bytes, each followed by its second
// byte where bit k of the index is set, from the two interleaved: the shares of eight
// positions laid out one after the other.
alignas(16) constexpr std::array<std::array<uint8_t, 16>, 256> kSpread = [] {
    std::array<std::array<uint8_t, 16>, 256> t{};
    for (int m = 0; m < 256; ++m) {
        int k = 0;
        for (int p = 0; p < 8; ++p) {
            t[m][k++] = uint8_t(2 * p);
            if (m >> p & 1)
                t[m][k++] = uint8_t(2 * p + 1);
        }
        while (k < 16)
            t[m][k++] = 0x80;
    }
    return t;
}();

#define GLYPHSMITH_AVX2 gnu::target("avx2,popcnt"), gnu::always_inline

[[GLYPHSMITH_AVX2]] inline __m256i loadTable(const std::array<uchar, 16> &t)
{
    return _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i *>(t.data())));
}

[[GLYPHSMITH_AVX2]] inline __m256i load32(const uchar *p)
{
    return _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p));
}

// The slot of each byte of `x` in a SlotTable.
[[GLYPHSMITH_AVX2]] inline __m256i slotsOf(__m256i x)
{
    return _mm256_and_si256(_mm256_srli_epi16(x, 2), _mm256_set1_epi8(15));
}

// Which bytes of `x` belong to the set of `members`, given their slots.
[[GLYPHSMITH_AVX2]] inline __m256i isMember(__m256i x, __m256i slot, __m256i members)
{
    return _mm256_cmpeq_epi8(_mm256_shuffle_epi8(members, slot), x);
}

[[GLYPHSMITH_AVX2]] inline __m256i is(__m256i x, char c)
{
    return _mm256_cmpeq_epi8(x, _mm256_set1_epi8(c));
}

// The shares of the 32 positions from `p` on, written at `d`; nullptr, with nothing
// written, when one of them is three bytes long. Reads from p[-2] to p[33].
[[GLYPHSMITH_AVX2]] inline char *compressThirtyTwo(const uchar *p, char *d, const __m256i tables[6])
{
    const __m256i a = load32(p - 2), b = load32(p - 1), c = load32(p), e = load32(p + 2);
    const __m256i dd = load32(p + 1);
    const __m256i spaceA = is(a, ' '), spaceB = is(b, ' '), spaceC = is(c, ' ');
    const __m256i spaceD = is(dd, ' '), spaceE = is(e, ' ');
    const __m256i slotB = slotsOf(b), slotC = slotsOf(c), slotD = slotsOf(dd);

    // A space that a match begins on: by the character after it, a backslash only with
    // a space after that (row 2).
    const __m256i beginsAfter = isMember(dd, slotD, tables[0]);
    const __m256i begins =
        _mm256_andnot_si256(_mm256_andnot_si256(spaceE, is(dd, '\\')), _mm256_and_si256(spaceC, beginsAfter));
    const __m256i beginsValue = _mm256_shuffle_epi8(tables[1], slotD);
    // A space that an earlier match ends on: by the character before it, a slash only
    // with a space before that (row 1).
    const __m256i endsBefore = isMember(b, slotB, tables[2]);
    const __m256i ends =
        _mm256_andnot_si256(_mm256_andnot_si256(spaceA, is(b, '/')), _mm256_and_si256(spaceC, endsBefore));
    // The last space of row 2, which writes "\;" for rows 2 and 4 (see above).
    const __m256i rowTwoEnd = _mm256_and_si256(_mm256_and_si256(spaceA, is(b, '\\')), spaceC);
    const __m256i endsValue =
        _mm256_blendv_epi8(_mm256_shuffle_epi8(tables[3], slotB), _mm256_set1_epi8('\\'), rowTwoEnd);
    __m256i first = _mm256_blendv_epi8(c, beginsValue, begins);
    first = _mm256_blendv_epi8(first, endsValue, ends);

    // Two bytes: a space that one match ends on and another begins on, the last space of
    // row 2, and a character between two spaces that both rows around it take.
    const __m256i twice = _mm256_and_si256(_mm256_and_si256(spaceB, spaceD), isMember(c, slotC, tables[4]));
    const __m256i twiceSpace = _mm256_or_si256(_mm256_and_si256(ends, begins), rowTwoEnd);
    if (_mm256_movemask_epi8(_mm256_and_si256(rowTwoEnd, begins)))
        return nullptr;
    const uint32_t two = uint32_t(_mm256_movemask_epi8(_mm256_or_si256(twice, twiceSpace)));
    if (two == 0) {
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(d), first);
        return d + 32;
    }
    __m256i second = _mm256_blendv_epi8(beginsValue, _mm256_shuffle_epi8(tables[5], slotC), twice);
    second = _mm256_blendv_epi8(second, _mm256_set1_epi8(';'), rowTwoEnd);

    // Positions 0-7 and 16-23 interleaved, then 8-15 and 24-31.
    const __m256i low = _mm256_unpacklo_epi8(first, second), high = _mm256_unpackhi_epi8(first, second);
    const __m128i groups[4] = {_mm256_castsi256_si128(low), _mm256_castsi256_si128(high),
                               _mm256_extracti128_si256(low, 1), _mm256_extracti128_si256(high, 1)};
    for (int g = 0; g < 4; ++g) {
        const uint32_t mask = two >> (8 * g) & 0xFF;
        const __m128i spread = _mm_load_si128(reinterpret_cast<const __m128i *>(kSpread[mask].data()));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(d), _mm_shuffle_epi8(groups[g], spread));
        d += 8 + _mm_popcnt_u32(mask);
    }
    return d;
}

} // namespace

bool processorHasAvx2()
{
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt");
    }();
    return has;
}

[[gnu::target("avx2,popcnt")]] QByteArray compressWide(QByteArrayView text)
{
    const auto *s = reinterpret_cast<const uchar *>(text.data());
    const qsizetype n = text.size();
    auto at = [s, n](qsizetype k) -> uchar { return k >= 0 && k < n ? s[k] : 0; };
    // A position writes at most three bytes, and a block of 32 stores at most 64; the
    // output is grown to always hold a whole chunk more.
    constexpr qsizetype kChunk = 4096;
    constexpr qsizetype kSlack = 32;
    QByteArray out;
    out.resize(n + n / 16 + 3 * std::min(n, kChunk) + kSlack);
    char *d = out.data();
    const __m256i tables[6] = {loadTable(kBeginsSlots.members), loadTable(kBeginsSlots.values),
                               loadTable(kEndsSlots.members),   loadTable(kEndsSlots.values),
                               loadTable(kTwiceSlots.members),  loadTable(kTwiceSlots.values)};

    // The first two positions have fewer than two bytes before them.
    qsizetype i = 0;
    for (; i < std::min<qsizetype>(n, 2); ++i)
        d = writeShare(at(i - 2), at(i - 1), s[i], at(i + 1), at(i + 2), d);
    // Blocks of 32 positions read from two before the block to two after it.
    const qsizetype lastBlock = n - 34;
    while (i < n) {
        const qsizetype end = std::min(n, i + kChunk);
        const qsizetype written = d - out.constData();
        if (written + 3 * (end - i) + kSlack > out.size()) {
            out.resize(std::max(out.size() * 2, written + 3 * (end - i) + kSlack));
            d = out.data() + written;
        }
        for (; i + 32 <= end && i <= lastBlock; i += 32) {
            if (char *next = compressThirtyTwo(s + i, d, tables)) {
                d = next;
                continue;
            }
            for (qsizetype k = i; k < i + 32; ++k)
                d = writeShare(s[k - 2], s[k - 1], s[k], s[k + 1], s[k + 2], d);
        }
        // The last positions of the text.
        for (; i < end; ++i)
            d = writeShare(at(i - 2), at(i - 1), s[i], at(i + 1), at(i + 2), d);
    }
    out.resize(d - out.constData());
    return out;
}

#undef GLYPHSMITH_AVX2
} // namespace glyphsmith::detail

#endif
