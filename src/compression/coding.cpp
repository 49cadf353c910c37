/*
 * Codes and decodes compressed macro text byte for byte with the ten pairs of kCodingTable. Maps
 * builds the encode and decode lookups and the set of target bytes at compile time. translate runs
 * a text through one lookup, sixteen bytes at a time with SSE2 when that is available and byte by
 * byte for the rest. isCodingTarget and firstCodingTarget find bytes that would not read back the
 * same.
 */
#include "coding.h"

#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace glyphsmith {
namespace {

struct Maps
{
    std::array<uchar, 256> encode{};
    std::array<uchar, 256> decode{};
    std::array<bool, 256> target{};
    constexpr Maps()
    {
        // Every map starts as identity so that bytes outside the table pass through; decode
        // inverts encode only while no two pairs share a source or a target.
        for (int b = 0; b < 256; ++b)
            encode[b] = decode[b] = uchar(b);
        for (const CodingPair &p : kCodingTable) {
            encode[uchar(p.source)] = uchar(p.target);
            decode[uchar(p.target)] = uchar(p.source);
            target[uchar(p.target)] = true;
        }
    }
};
constexpr Maps kMaps;

#if defined(__SSE2__)
// Sixteen bytes at a time: each is compared with all ten pairs and flipped, by the
// mask of the one it equals, into that pair's other character.
template <bool decoding, size_t... k>
qsizetype translateSixteens(const uchar *s, uchar *d, qsizetype n, std::index_sequence<k...>)
{
    qsizetype i = 0;
    for (; i + 16 <= n; i += 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i *>(s + i));
        // Every pair is tested against the untouched input x, not r, so a byte that one pair has
        // already flipped cannot match another pair.
        __m128i r = x;
        ((r = _mm_xor_si128(
              r, _mm_and_si128(_mm_cmpeq_epi8(x, _mm_set1_epi8(decoding ? kCodingTable[k].target
                                                                        : kCodingTable[k].source)),
                               _mm_set1_epi8(char(kCodingTable[k].source ^ kCodingTable[k].target))))),
         ...);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(d + i), r);
    }
    // For n = 20 this returns 16, and translate then does the last four bytes through the map.
    return i;
}
#endif

template <bool decoding> QByteArray translate(QByteArrayView in)
{
    QByteArray out(in.size(), Qt::Uninitialized);
    const auto *s = reinterpret_cast<const uchar *>(in.data());
    auto *d = reinterpret_cast<uchar *>(out.data());
    const qsizetype n = in.size();
    qsizetype i = 0;
#if defined(__SSE2__)
    i = translateSixteens<decoding>(s, d, n, std::make_index_sequence<kCodingTable.size()>());
#endif
    const std::array<uchar, 256> &map = decoding ? kMaps.decode : kMaps.encode;
    for (; i < n; ++i)
        d[i] = map[s[i]];
    return out;
}

} // namespace

QByteArray fn5320(QByteArrayView text)
{
    return translate<false>(text);
}

QByteArray fn5208(QByteArrayView coded)
{
    return translate<true>(coded);
}

bool isCodingTarget(char byte)
{
    return kMaps.target[uchar(byte)];
}

qsizetype firstCodingTarget(QByteArrayView text)
{
    const auto *s = reinterpret_cast<const uchar *>(text.data());
    for (qsizetype i = 0, n = text.size(); i < n; ++i) {
        if (kMaps.target[s[i]])
            return i;
    }
    return -1;
}

} // namespace glyphsmith
