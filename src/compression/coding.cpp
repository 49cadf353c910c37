#include "coding.h"

#include <utility>

namespace glyphsmith {
namespace {

constexpr std::array<bool, 256> kTargets = [] {
    std::array<bool, 256> t{};
    for (const CodingPair &p : kCodingTable)
        t[uchar(p.target)] = true;
    return t;
}();

// Each byte is compared with all ten pairs and flipped, by a mask, into the partner of
// the one it equals. With no table lookup and no branch (the pairs spelled out by the
// fold), the loop runs on vector registers, many bytes at a time.
template <bool decoding, size_t... k>
void translate(const uchar *s, uchar *d, qsizetype n, std::index_sequence<k...>)
{
    constexpr uchar from[] = {uchar(decoding ? kCodingTable[k].target : kCodingTable[k].source)...};
    constexpr uchar flip[] = {uchar(kCodingTable[k].source ^ kCodingTable[k].target)...};
    for (qsizetype i = 0; i < n; ++i) {
        const uchar c = s[i];
        d[i] = c ^ (... ^ (uchar(-uchar(c == from[k])) & flip[k]));
    }
}

template <bool decoding>
QByteArray translate(QByteArrayView in)
{
    QByteArray out(in.size(), Qt::Uninitialized);
    translate<decoding>(reinterpret_cast<const uchar *>(in.data()), reinterpret_cast<uchar *>(out.data()),
                        in.size(), std::make_index_sequence<kCodingTable.size()>());
    return out;
}

} // namespace

QByteArray fn5320(QByteArrayView text) { return translate<false>(text); }

QByteArray fn5208(QByteArrayView coded) { return translate<true>(coded); }

bool isCodingTarget(char byte) { return kTargets[uchar(byte)]; }

} // namespace glyphsmith
