#include "codec.h"

#include <array>

namespace glyphsmith::cp1252 {
namespace {

// Bytes 80-9F of Windows-1252 (the WHATWG index). The five bytes the code page leaves
// unassigned (81, 8D, 8F, 90, 9D) map to the C1 control of the same value, so that every
// byte survives a trip through Unicode.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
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
    for (int i = 0; i < 32; ++i) {
        if (kHigh[i] == ch)
            return 0x80 + i;
    }
    return -1;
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

QByteArray toUtf8(QByteArrayView bytes)
{
    QByteArray out;
    out.resize(bytes.size() * 3);
    char *dst = out.data();
    qsizetype o = 0;
    const auto *src = reinterpret_cast<const uchar *>(bytes.data());
    for (qsizetype i = 0, n = bytes.size(); i < n; ++i) {
        const auto &u = kUtf8.bytes[src[i]];
        dst[o] = u[0];
        if (u[3] > 1) {
            dst[o + 1] = u[1];
            if (u[3] > 2)
                dst[o + 2] = u[2];
        }
        o += u[3];
    }
    out.truncate(o);
    return out;
}

Encoded fromUtf8(QByteArrayView utf8, char replacement)
{
    Encoded result;
    result.bytes.resize(utf8.size());
    char *dst = result.bytes.data();
    qsizetype o = 0;
    qsizetype chars = 0;
    const auto *s = reinterpret_cast<const uchar *>(utf8.data());
    const qsizetype n = utf8.size();
    auto bad = [&] {
        if (result.unmappable++ == 0)
            result.firstUnmappable = chars;
        dst[o++] = replacement;
    };
    qsizetype i = 0;
    while (i < n) {
        const uchar c = s[i];
        if (c < 0x80) {
            dst[o++] = char(c);
            ++i;
            ++chars;
            continue;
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
            ++chars;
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
        ++chars;
    }
    result.bytes.truncate(o);
    return result;
}

} // namespace glyphsmith::cp1252
