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

// On x86 the Compress effect has a second, wider path for processors with AVX2, chosen
// when the program runs; the build itself assumes no more than the base instruction set.
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define GLYPHSMITH_COMPRESS_AVX2 1
#include <immintrin.h>
#endif

namespace glyphsmith {
namespace {

// What fn5198 does at a position, decided by the byte there and the next one.
// Rows 1 and 2 (three-character patterns " / " and " \ ") are tried first, then rows
// 3 to 12 in order; each replacement is as long as its pattern.
struct Rule2
{
    char first, second;
    char out[2];
};

constexpr std::array<Rule2, 10> kRules2 = {{
    {' ', '/', {';', '/'}},          // 3: " /"  -> ";/"
    {'\\', ' ', {'\\', ';'}},        // 4: "\ "  -> "\;"
    {' ', '<', {'\x8B', '<'}},       // 5: " <"  -> "‹<"
    {'>', ' ', {'>', '\x9B'}},       // 6: "> "  -> ">›"
    {'O', ' ', {'O', ')'}},          // 7: "O "  -> "O)"
    {' ', 'O', {'(', 'O'}},          // 8: " O"  -> "(O"
    {'0', ' ', {'0', ')'}},          // 9: "0 "  -> "0)"
    {' ', '0', {'(', '0'}},          // 10: " 0" -> "(0"
    {' ', '\xA6', {'\'', '\xA6'}},   // 11: " ¦" -> "'¦"
    {'\xA6', ' ', {'\xA6', '\''}},   // 12: "¦ " -> "¦'"
}};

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

constexpr const char *kFlameLines[5] = {
    "\xA0\x20\x20\x20\x20\xB7\x20\x20\x20\x20\x20\x20\x20\x20\x20\x20\x2C\x20\x20\xB8\x20\x20\x20\xB7\xB8\x20\x20\x20\x20\x20\x20\x20\x20\x20\x20\x20\x20\xB7\x20\x20\xB7\x20\x20\x2E\xB8\x20\x20\x20\x20\x2C\xB8\x20\x20\x27\x20\x20\x20\x20\x20\x20\xB7\x2C\xB8\x20",
    "\xA0\x20\x20\x20\x20\x20\x20\x27\x3B\xB8\x20\x20\xB8\x2E\xB7\xB4\x2C\x27\x20\x2C\x27\x20\x60\xB7\x2C\x2C\x27\x60\xB7\x2C\x20\x20\x20\x27\x20\x20\xB8\xB7\xB4\x27\x2C\x20\x20\x20\x20\x20\x20\x60\x2C\x60\xB7\x2C\x20\x27\x2C\x60\xB7\x2C\x20\x20\x20\x20\x20\x20\x60\x3B\x60\xB7\x2C",
    "\xA0\x20\x20\x20\x20\xB8\x2E\x27\x20\x27\xB7\xB4\x20\x20\x20\x20\x27\x2D\x2E\x2C\xB8\x2C\x2E\x2C\x27\x20\x3B\x3A\x3A\x20\x60\xB7\x2D\xB7\xB4\x20\x20\x20\x20\x60\xB7\x2C\xB8\x20\x2C\x2D\x27\x20\x20\x20\x27\x60\x2C\x3B\x20\x20\x20\x27\x2C\x2C\xB8\x2C\x2E\xB7\x27\x27\x20\x20\x20\x27\xB7\xB8",
    "\x20\xB8\xB7\xB4\x20\x3B\x3B\x3B\x20\x2C\x27\x27\x3B\x20\x20\x20\x20\x3B\x3B\x20\x2C\xB7\x27\x20\x20\x20\x20\x20\x3B\x3B\x3B\x2C\x27\xB7\x2C\x20\x20\x20\x20\x3B\x3B\x3B\x3B\x60\x27\x20\x20\x20\x20\x20\x2C\x20\x27\x20\x20\x20\x2C\x27\x5C\x20\x20\x20\x20\x20\x3B\xA6\x3B\xA6\x3B\x20\x20\x27\x3B",
    "\x2C\x27\x20\x20\x20\x20\x60\xB7\x2C\x20\x20\x20\x27\x2C\x20\x20\x20\x27\x3B\x3B\x3B\x3B\x27\x20\x20\x20\x20\x20\x3B\x3B\x3B\x20\x20\x20\x20\x20\x20\x20\x20\x20\x3B\x3B\x20\x20\x20\x20\x20\x20\x20\x20\x20\x20\xB8\xB7\xB4\x20\x20\x20\x60\xB7\x2C\xB8\x20\x20\x20\x20\x20\x27\xB8\xB7\xB4",
};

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
    const __m128i leftValue = any(any(value(strokes1, ';'), value(less1, '\x8B')),
                                  any(value(round1, '('), value(bar1, '\'')));

    // Matches that end with a space (rows 4, 6, 7, 9 and 12), decided by the byte before it.
    const __m128i backslash0 = is(x0, '\\'), greater0 = is(x0, '>');
    const __m128i round0 = any(is(x0, 'O'), is(x0, '0')), bar0 = is(x0, '\xA6');
    const __m128i right = both(space1, any(any(backslash0, greater0), any(round0, bar0)));
    const __m128i rightValue = any(any(value(backslash0, ';'), value(greater0, '\x9B')),
                                   any(value(round0, ')'), value(bar0, '\'')));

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

// Writes the bytes from `from` to `to` in reverse order at `d`, eight at a time
// through a byte swap; returns the end of what was written.
char *reverseCopy(const char *from, const char *to, char *d)
{
    while (to - from >= 8) {
        to -= 8;
        quint64 word;
        std::memcpy(&word, to, 8);
        word = qbswap(word);
        std::memcpy(d, &word, 8);
        d += 8;
    }
    while (to != from)
        *d++ = *--to;
    return d;
}

} // namespace

QByteArray fn5128(QByteArrayView text)
{
    QByteArray out(text.size(), Qt::Uninitialized);
    reverseCopy(text.data(), text.data() + text.size(), out.data());
    return out;
}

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

#if defined(GLYPHSMITH_COMPRESS_AVX2)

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

bool processorHasAvx2()
{
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt");
    }();
    return has;
}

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
    const __m256i begins = _mm256_andnot_si256(_mm256_andnot_si256(spaceE, is(dd, '\\')),
                                               _mm256_and_si256(spaceC, beginsAfter));
    const __m256i beginsValue = _mm256_shuffle_epi8(tables[1], slotD);
    // A space that an earlier match ends on: by the character before it, a slash only
    // with a space before that (row 1).
    const __m256i endsBefore = isMember(b, slotB, tables[2]);
    const __m256i ends = _mm256_andnot_si256(_mm256_andnot_si256(spaceA, is(b, '/')),
                                             _mm256_and_si256(spaceC, endsBefore));
    // The last space of row 2, which writes "\;" for rows 2 and 4 (see above).
    const __m256i rowTwoEnd = _mm256_and_si256(_mm256_and_si256(spaceA, is(b, '\\')), spaceC);
    const __m256i endsValue = _mm256_blendv_epi8(_mm256_shuffle_epi8(tables[3], slotB),
                                                 _mm256_set1_epi8('\\'), rowTwoEnd);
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
#endif
} // namespace

QByteArray fn5198(QByteArrayView text)
{
#if defined(GLYPHSMITH_COMPRESS_AVX2)
    if (processorHasAvx2())
        return compressWide(text);
#endif
    return compressNarrow(text);
}

namespace detail {

QByteArray fn5198WithoutAvx2(QByteArrayView text)
{
    return compressNarrow(text);
}

} // namespace detail

namespace {

// Every CR LF-separated line of `text` mirrored, joined again by CR LF. With
// `dropTopEmptyLines`, no separator is written while nothing has been written, which
// is what drops the empty lines at the top of a text.
QByteArray flipLines(QByteArrayView text, bool dropTopEmptyLines)
{
    const char *s = text.data();
    const qsizetype n = text.size();
    QByteArray out(n, Qt::Uninitialized);
    char *const begin = out.data();
    char *d = begin;
    bool first = true;
    // The end of the line before, which goes out in front of the next line once there
    // is something to separate.
    qsizetype endFrom = 0, endLength = 0;
    auto appendReversed = [&](qsizetype from, qsizetype to) {
        if (dropTopEmptyLines ? d != begin : !first) {
            std::memcpy(d, s + endFrom, size_t(endLength));
            d += endLength;
        }
        first = false;
        d = reverseCopy(s + from, s + to, d);
    };
    // A line ends at CR LF, at LF or at a lone CR. The next CR and the next LF are
    // each looked for once and kept until passed, so the text is scanned once.
    auto find = [&](char c, qsizetype from) {
        const void *hit = from < n ? std::memchr(s + from, c, size_t(n - from)) : nullptr;
        return hit ? static_cast<const char *>(hit) - s : n;
    };
    qsizetype nextCr = find('\r', 0), nextLf = find('\n', 0);
    qsizetype start = 0;
    while (true) {
        const qsizetype at = qMin(nextCr, nextLf);
        if (at == n)
            break;
        const qsizetype length = (at == nextCr && at + 1 < n && s[at + 1] == '\n') ? 2 : 1;
        appendReversed(start, at);
        endFrom = at;
        endLength = length;
        start = at + length;
        if (nextCr < start)
            nextCr = find('\r', start);
        if (nextLf < start)
            nextLf = find('\n', start);
    }
    appendReversed(start, n);
    out.resize(d - begin);
    return out;
}

} // namespace

QByteArray flipText(QByteArrayView text)
{
    return flipLines(text, true);
}

QByteArray flipFollowingText(QByteArrayView text)
{
    return flipLines(text, false);
}

QByteArray flameBlock()
{
    QByteArray block;
    block.reserve(359);
    for (const char *line : kFlameLines)
        block.append(line).append("\r\n");
    return block;
}

QByteArray applyFlame(QByteArrayView text)
{
    QByteArray out = flameBlock();
    out.append(text);
    return out;
}

} // namespace glyphsmith
