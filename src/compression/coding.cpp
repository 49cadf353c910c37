#include "coding.h"

namespace glyphsmith {
namespace {

struct Maps
{
    std::array<char, 256> encode{};
    std::array<char, 256> decode{};
    std::array<bool, 256> target{};
    constexpr Maps()
    {
        for (int b = 0; b < 256; ++b)
            encode[b] = decode[b] = char(b);
        for (const CodingPair &p : kCodingTable) {
            encode[uchar(p.source)] = p.target;
            decode[uchar(p.target)] = p.source;
            target[uchar(p.target)] = true;
        }
    }
};
constexpr Maps kMaps;

QByteArray translate(QByteArrayView in, const std::array<char, 256> &map)
{
    QByteArray out(in.size(), Qt::Uninitialized);
    const auto *s = reinterpret_cast<const uchar *>(in.data());
    char *d = out.data();
    for (qsizetype i = 0, n = in.size(); i < n; ++i)
        d[i] = map[s[i]];
    return out;
}

} // namespace

QByteArray fn5320(QByteArrayView text) { return translate(text, kMaps.encode); }

QByteArray fn5208(QByteArrayView coded) { return translate(coded, kMaps.decode); }

bool isCodingTarget(char byte) { return kMaps.target[uchar(byte)]; }

} // namespace glyphsmith
