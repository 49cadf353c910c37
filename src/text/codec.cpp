#include "codec.h"

#include <QtAlgorithms>
#include <QtEndian>

#include <array>
#include <cstring>

namespace glyphsmith::cp1252 {
namespace {

// Bytes 80-9F of Windows-1252 (the WHATWG index). The five bytes the code page leaves
// unassigned (81, 8D, 8F, 90, 9D) map to the C1 control of the same value, so that every
// byte survives a trip through Unicode.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// UTF-8 form of every byte, built once: up to three bytes plus the length.
struct Utf8Table
{
    std::array<std::array<char, 4>, 256> bytes{};
    constexpr Utf8Table()
    {
        for (int b = 0; b < 256; ++b) {
            const char32_t u = (b >= 0x80 && b < 0xA0) ? kHigh[b - 0x80] : char32_t(b);
            auto &out = bytes[b];
            if (u < 0x80) {
                out = {char(u), 0, 0, 1};
            } else if (u < 0x800) {
                out = {char(0xC0 | (u >> 6)), char(0x80 | (u & 0x3F)), 0, 2};
            } else {
                out = {char(0xE0 | (u >> 12)), char(0x80 | ((u >> 6) & 0x3F)), char(0x80 | (u & 0x3F)), 3};
            }
        }
    }
};
constexpr Utf8Table kUtf8;

// The Windows-1252 byte of each character that UTF-8 writes in two bytes (U+0080 to
// U+02FF, which holds every such character of the code page) and of U+2000 to U+213F in
// three (which holds the rest), or -1 for a character the code page lacks.
template <char32_t First, char32_t Last> struct FromUnicodeTable
{
    std::array<short, Last - First + 1> bytes{};
    constexpr FromUnicodeTable()
    {
        for (char32_t u = First; u <= Last; ++u) {
            short b = -1;
            if ((u >= 0xA0 && u <= 0xFF) || u == 0x81 || u == 0x8D || u == 0x8F || u == 0x90 || u == 0x9D)
                b = short(u);
            for (int i = 0; i < 32 && b < 0; ++i) {
                if (kHigh[i] == u)
                    b = short(0x80 + i);
            }
            bytes[u - First] = b;
        }
    }
};
constexpr FromUnicodeTable<0x80, 0x2FF> kFromTwo;

constexpr FromUnicodeTable<0x2000, 0x213F> kFromThree;

// Of eight bytes read from memory as one word, how many come before the first byte above
// 7F: 8 when all of them are ASCII.
inline int asciiPrefix(quint64 word)
{
    const quint64 high = word & 0x8080808080808080ULL;
    if (high == 0)
        return 8;
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    return int(qCountTrailingZeroBits(high) / 8);
#else
    return int(qCountLeadingZeroBits(high) / 8);
#endif
}

} // namespace

char16_t toUnicode(uchar byte)
{
    return (byte >= 0x80 && byte < 0xA0) ? kHigh[byte - 0x80] : char16_t(byte);
}

int fromUnicode(char32_t ch)
{
    if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF))
        return int(ch);
    if (ch == 0x81 || ch == 0x8D || ch == 0x8F || ch == 0x90 || ch == 0x9D)
        return int(ch);
    // A switch rather than a search of kHigh: this runs once per character of a document.
    switch (ch) {
    case 0x20AC:
        return 0x80;
    case 0x201A:
        return 0x82;
    case 0x0192:
        return 0x83;
    case 0x201E:
        return 0x84;
    case 0x2026:
        return 0x85;
    case 0x2020:
        return 0x86;
    case 0x2021:
        return 0x87;
    case 0x02C6:
        return 0x88;
    case 0x2030:
        return 0x89;
    case 0x0160:
        return 0x8A;
    case 0x2039:
        return 0x8B;
    case 0x0152:
        return 0x8C;
    case 0x017D:
        return 0x8E;
    case 0x2018:
        return 0x91;
    case 0x2019:
        return 0x92;
    case 0x201C:
        return 0x93;
    case 0x201D:
        return 0x94;
    case 0x2022:
        return 0x95;
    case 0x2013:
        return 0x96;
    case 0x2014:
        return 0x97;
    case 0x02DC:
        return 0x98;
    case 0x2122:
        return 0x99;
    case 0x0161:
        return 0x9A;
    case 0x203A:
        return 0x9B;
    case 0x0153:
        return 0x9C;
    case 0x017E:
        return 0x9E;
    case 0x0178:
        return 0x9F;
    default:
        return -1;
    }
}

QString decode(QByteArrayView bytes)
{
    QString out(bytes.size(), Qt::Uninitialized);
    char16_t *dst = reinterpret_cast<char16_t *>(out.data());
    const auto *src = reinterpret_cast<const uchar *>(bytes.data());
    for (qsizetype i = 0, n = bytes.size(); i < n; ++i)
        dst[i] = toUnicode(src[i]);
    return out;
}

Encoded encode(QStringView text, char replacement)
{
    Encoded result;
    result.bytes.resize(text.size());
    char *dst = result.bytes.data();
    qsizetype out = 0;
    qsizetype chars = 0; // counts characters, a surrogate pair being one
    for (qsizetype i = 0, n = text.size(); i < n; ++i, ++chars) {
        char32_t ch = text[i].unicode();
        if (QChar::isHighSurrogate(ch) && i + 1 < n && QChar::isLowSurrogate(text[i + 1].unicode())) {
            ch = QChar::surrogateToUcs4(char16_t(ch), text[i + 1].unicode());
            ++i;
        }
        const int b = fromUnicode(ch);
        if (b < 0) {
            if (result.unmappable++ == 0)
                result.firstUnmappable = chars;
            dst[out++] = replacement;
        } else {
            dst[out++] = char(b);
        }
    }
    result.bytes.truncate(out);
    return result;
}

qsizetype utf8Length(QByteArrayView bytes)
{
    const auto *src = reinterpret_cast<const uchar *>(bytes.data());
    const qsizetype n = bytes.size();
    qsizetype length = 0;
    qsizetype i = 0;
    for (; i + 8 <= n; i += 8) {
        if (asciiPrefix(qFromUnaligned<quint64>(src + i)) == 8) {
            length += 8;
            continue;
        }
        for (qsizetype k = i; k < i + 8; ++k)
            length += kUtf8.bytes[src[k]][3];
    }
    for (; i < n; ++i)
        length += kUtf8.bytes[src[i]][3];
    return length;
}

qsizetype toUtf8(QByteArrayView bytes, char *out)
{
    const auto *src = reinterpret_cast<const uchar *>(bytes.data());
    const qsizetype n = bytes.size();
    char *dst = out;
    qsizetype i = 0;
    while (i < n) {
        // A run of ASCII goes eight bytes at a time: each word is copied whole and the
        // copy kept up to its first byte above 7F.
        while (i + 8 <= n) {
            const auto word = qFromUnaligned<quint64>(src + i);
            std::memcpy(dst, &word, 8);
            const int ascii = asciiPrefix(word);
            i += ascii;
            dst += ascii;
            if (ascii < 8)
                break;
        }
        if (i == n)
            break;
        // Each byte's form is copied as a whole table entry of four bytes; the slack
        // keeps the last copy inside the buffer.
        const auto &u = kUtf8.bytes[src[i]];
        std::memcpy(dst, u.data(), 4);
        dst += u[3];
        ++i;
    }
    return dst - out;
}

QByteArray toUtf8(QByteArrayView bytes)
{
    QByteArray out(bytes.size() * 3 + 8, Qt::Uninitialized);
    out.truncate(toUtf8(bytes, out.data()));
    return out;
}

namespace {

// fromUtf8 into `dst`, which has room for utf8.size() bytes; counts what was unmappable
// into `result` and returns how many bytes it wrote.
qsizetype convertFromUtf8(QByteArrayView utf8, char *dst, char replacement, Encoded &result)
{
    const qsizetype n = utf8.size();
    // Every character, mapped or not, gives one byte: the bytes are never longer than the
    // UTF-8, and `o` is also the number of characters read.
    qsizetype o = 0;
    const auto *s = reinterpret_cast<const uchar *>(utf8.data());
    auto bad = [&] {
        if (result.unmappable++ == 0)
            result.firstUnmappable = o;
        dst[o++] = replacement;
    };
    qsizetype i = 0;
    while (i < n) {
        const uchar c = s[i];
        if (c < 0x80) {
            // A run of ASCII goes eight bytes at a time, as in toUtf8; the output is never
            // ahead of the input, so each word's copy stays inside the buffer.
            if (i + 8 <= n) {
                const auto word = qFromUnaligned<quint64>(s + i);
                std::memcpy(dst + o, &word, 8);
                const int ascii = asciiPrefix(word);
                i += ascii;
                o += ascii;
            } else {
                dst[o++] = char(c);
                ++i;
            }
            continue;
        }
        // The characters of the code page, by table: two bytes from C2 to CB, three from
        // E2 80 to E2 84. Anything else, and a character the code page lacks, goes the
        // long way below.
        if (c <= 0xCB && c >= 0xC2 && i + 1 < n && (s[i + 1] & 0xC0) == 0x80) {
            const short b = kFromTwo.bytes[(((c & 0x1F) << 6) | (s[i + 1] & 0x3F)) - 0x80];
            if (b >= 0) {
                dst[o++] = char(b);
                i += 2;
                continue;
            }
        } else if (c == 0xE2 && i + 2 < n && s[i + 1] >= 0x80 && s[i + 1] <= 0x84 &&
                   (s[i + 2] & 0xC0) == 0x80) {
            const short b = kFromThree.bytes[((s[i + 1] & 0x3F) << 6) | (s[i + 2] & 0x3F)];
            if (b >= 0) {
                dst[o++] = char(b);
                i += 3;
                continue;
            }
        }
        char32_t cp = 0;
        int len = 0;
        char32_t min = 0;
        if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F, len = 2, min = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F, len = 3, min = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07, len = 4, min = 0x10000;
        } else {
            bad();
            ++i;
            continue;
        }
        int k = 1;
        for (; k < len && i + k < n && (s[i + k] & 0xC0) == 0x80; ++k)
            cp = (cp << 6) | (s[i + k] & 0x3F);
        if (k < len || cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            bad();
            i += k;
        } else {
            const int b = fromUnicode(cp);
            if (b < 0)
                bad();
            else
                dst[o++] = char(b);
            i += len;
        }
    }
    return o;
}

} // namespace

Encoded fromUtf8(QByteArrayView utf8, char replacement)
{
    Encoded result;
    result.bytes = QByteArray(utf8.size(), Qt::Uninitialized);
    result.bytes.truncate(convertFromUtf8(utf8, result.bytes.data(), replacement, result));
    return result;
}

qsizetype fromUtf8(QByteArrayView utf8, char *out, char replacement)
{
    Encoded counts;
    return convertFromUtf8(utf8, out, replacement, counts);
}

QString withCrLfLineBreaks(QStringView text)
{
    QString withCrLf;
    withCrLf.reserve(text.size() + text.size() / 16);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r' || c == u'\n') {
            withCrLf.append(u"\r\n");
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
        } else {
            withCrLf.append(c);
        }
    }
    return withCrLf;
}

Encoded fromClipboardText(QStringView text, char replacement)
{
    return encode(withCrLfLineBreaks(text), replacement);
}

} // namespace glyphsmith::cp1252
