#include "unicodefile.h"

#include "codec.h"

namespace glyphsmith::unicodefile {
namespace {

// The length of the valid UTF-8 sequence that starts at `i`, or 0 when it is not one;
// `taken` is how many bytes an invalid one spans (its start and the continuation bytes
// that still fitted), so that one invalid sequence counts once.
int sequenceAt(const uchar *s, qsizetype n, qsizetype i, int *taken)
{
    const uchar c = s[i];
    *taken = 1;
    if (c < 0x80)
        return 1;
    int len = 0;
    char32_t cp = 0;
    if (c >= 0xC2 && c <= 0xDF)
        len = 2, cp = c & 0x1F;
    else if (c >= 0xE0 && c <= 0xEF)
        len = 3, cp = c & 0x0F;
    else if (c >= 0xF0 && c <= 0xF4)
        len = 4, cp = c & 0x07;
    else
        return 0;
    int k = 1;
    for (; k < len && i + k < n && (s[i + k] & 0xC0) == 0x80; ++k)
        cp = (cp << 6) | (s[i + k] & 0x3F);
    *taken = k;
    if (k < len)
        return 0;
    const char32_t min = len == 2 ? 0x80 : len == 3 ? 0x800 : 0x10000;
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return len;
}

// The valid UTF-8 at the start of a text: where the first byte that is not part of a valid
// sequence stands (-1 when there is none), and whether a sequence of two bytes or more came
// before it. One pass, which ends at that byte.
struct Utf8Scan
{
    qsizetype invalidAt = -1;
    bool multiByte = false;
};

Utf8Scan scanUtf8(QByteArrayView bytes)
{
    const auto *s = reinterpret_cast<const uchar *>(bytes.data());
    const qsizetype n = bytes.size();
    Utf8Scan scan;
    for (qsizetype i = 0; i < n;) {
        if (s[i] < 0x80) {
            ++i;
            continue;
        }
        int taken = 0;
        const int len = sequenceAt(s, n, i, &taken);
        if (len == 0) {
            scan.invalidAt = i;
            return scan;
        }
        scan.multiByte = true;
        i += len;
    }
    return scan;
}

// Whether the bytes are valid UTF-8 holding at least one character outside ASCII.
bool isMultiByteUtf8(QByteArrayView bytes)
{
    const Utf8Scan scan = scanUtf8(bytes);
    return scan.invalidAt < 0 && scan.multiByte;
}

Decoded decodeUtf8(QByteArrayView bytes, qsizetype offset)
{
    Decoded result;
    const qsizetype bad = firstInvalidUtf8(bytes);
    if (bad < 0) {
        result.text = QString::fromUtf8(bytes);
        return result;
    }
    result.firstInvalid = offset + bad;
    result.text.reserve(bytes.size());
    const auto *s = reinterpret_cast<const uchar *>(bytes.data());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        int taken = 0;
        const int len = sequenceAt(s, n, i, &taken);
        if (len == 0) {
            result.text.append(QChar::ReplacementCharacter);
            i += taken;
        } else {
            result.text.append(QString::fromUtf8(bytes.sliced(i, len)));
            i += len;
        }
    }
    return result;
}

Decoded decodeUtf16(QByteArrayView bytes, bool bigEndian)
{
    Decoded result;
    const auto *s = reinterpret_cast<const uchar *>(bytes.data());
    const qsizetype n = bytes.size();
    result.text.reserve(n / 2);
    auto unit = [&](qsizetype i) {
        return bigEndian ? char16_t((s[i] << 8) | s[i + 1]) : char16_t(s[i] | (s[i + 1] << 8));
    };
    auto invalid = [&](qsizetype at) {
        if (result.firstInvalid < 0)
            result.firstInvalid = at;
        result.text.append(QChar::ReplacementCharacter);
    };
    qsizetype i = 2; // after the byte-order mark
    for (; i + 1 < n; i += 2) {
        const char16_t u = unit(i);
        if (QChar::isHighSurrogate(u) && i + 3 < n && QChar::isLowSurrogate(unit(i + 2))) {
            result.text.append(QChar(u)).append(QChar(unit(i + 2)));
            i += 2;
        } else if (QChar::isSurrogate(u)) {
            invalid(i);
        } else {
            result.text.append(QChar(u));
        }
    }
    if (i < n) // an odd byte at the end
        invalid(i);
    return result;
}

} // namespace

Form detect(QByteArrayView bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return Form::Utf8WithBom;
    if (bytes.startsWith("\xFF\xFE"))
        return Form::Utf16Le;
    if (bytes.startsWith("\xFE\xFF"))
        return Form::Utf16Be;
    return isMultiByteUtf8(bytes) ? Form::Utf8 : Form::None;
}

qsizetype firstInvalidUtf8(QByteArrayView bytes)
{
    return scanUtf8(bytes).invalidAt;
}

Decoded decode(QByteArrayView bytes, Form form)
{
    switch (form) {
    case Form::Utf8WithBom:
        return decodeUtf8(bytes.sliced(3), 3);
    case Form::Utf8:
        return decodeUtf8(bytes, 0);
    case Form::Utf16Le:
    case Form::Utf16Be:
        return decodeUtf16(bytes, form == Form::Utf16Be);
    case Form::None:
        break;
    }
    return {cp1252::decode(bytes), -1};
}

QString formName(Form form)
{
    switch (form) {
    case Form::Utf8WithBom:
        return QStringLiteral("UTF-8 with a byte-order mark");
    case Form::Utf8:
        return QStringLiteral("UTF-8");
    case Form::Utf16Le:
        return QStringLiteral("UTF-16 LE");
    case Form::Utf16Be:
        return QStringLiteral("UTF-16 BE");
    case Form::None:
        break;
    }
    return QStringLiteral("Windows-1252");
}

} // namespace glyphsmith::unicodefile
