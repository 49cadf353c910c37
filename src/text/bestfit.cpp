#include "bestfit.h"

#include "text/bestfittable.h"
#include "text/codec.h"

#include <QHash>
#include <QString>

#include <unicode/uchar.h>
#include <unicode/ucnv.h>
#include <unicode/unorm2.h>

#include <cstring>
#include <memory>

namespace glyphsmith {
namespace {

enum class Kind { Kept, Fitted, Unknown };

struct Fit
{
    QByteArray bytes;
    Kind kind = Kind::Unknown;
};

// A combining mark that belongs to the character before it.
bool isMark(char32_t ch)
{
    return ch >= 0x300 && u_hasBinaryProperty(UChar32(ch), UCHAR_GRAPHEME_EXTEND);
}

// Control characters (line breaks among them) stand alone: a mark after one is a
// character of its own.
bool takesMarks(char32_t ch)
{
    return !(ch < 0x20 || (ch >= 0x7F && ch <= 0x9F));
}

// The code point at `i` and its length in UTF-16 units; a lone surrogate is its own value.
char32_t codePointAt(const char16_t *p, qsizetype n, qsizetype i, int *length)
{
    const char16_t u = p[i];
    if (QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(p[i + 1])) {
        *length = 2;
        return QChar::surrogateToUcs4(u, p[i + 1]);
    }
    *length = 1;
    return u;
}

struct ConverterCloser
{
    void operator()(UConverter *c) const { ucnv_close(c); }
};

// What a text's characters outside the code page become. The converter is opened on
// first need, and each code point's fit is worked out once per text.
class Fitter
{
public:
    Fit fitCluster(QStringView cluster, char32_t base, bool hasMarks)
    {
        if (!hasMarks) {
            const auto known = m_single.constFind(base);
            if (known != m_single.cend())
                return *known;
            Fit fit = work(cluster, base, false);
            m_single.insert(base, fit);
            return fit;
        }
        return work(cluster, base, true);
    }

private:
    Fit work(QStringView cluster, char32_t base, bool hasMarks)
    {
        if (hasMarks) {
            // A base and marks that compose into a character of the code page are that character.
            const QString composed = normalize(cluster, unorm2_getNFCInstance);
            QByteArray bytes;
            if (allExact(composed, &bytes))
                return {bytes, Kind::Kept};
            const int b = cp1252::fromUnicode(base);
            if (b >= 0)
                return {QByteArray(1, char(b)), Kind::Fitted};
        }
        QByteArray bytes;
        if (fitCodePoint(base, &bytes))
            return {bytes, Kind::Fitted};
        if (decomposed(cluster, &bytes))
            return {bytes, Kind::Fitted};
        return {QByteArray(1, '?'), Kind::Unknown};
    }

    // The converter's fallback, then the table.
    bool fitCodePoint(char32_t ch, QByteArray *out)
    {
        if (converterFallback(ch, out))
            return true;
        if (const char16_t *fit = bestfit::tableFit(ch)) {
            *out = cp1252::encode(QStringView(fit)).bytes;
            return true;
        }
        return false;
    }

    bool converterFallback(char32_t ch, QByteArray *out)
    {
        UErrorCode status = U_ZERO_ERROR;
        if (!m_converter) {
            m_converter.reset(ucnv_open("windows-1252", &status));
            if (U_FAILURE(status) || !m_converter)
                return false;
            ucnv_setFallback(m_converter.get(), true);
            ucnv_setFromUCallBack(m_converter.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr,
                                  &status);
        }
        const QString source = QString::fromUcs4(&ch, 1);
        char buffer[16];
        status = U_ZERO_ERROR;
        ucnv_resetFromUnicode(m_converter.get());
        const int32_t length =
            ucnv_fromUChars(m_converter.get(), buffer, int32_t(sizeof buffer),
                            reinterpret_cast<const UChar *>(source.utf16()), int32_t(source.size()), &status);
        if (U_FAILURE(status) || length <= 0)
            return false;
        *out = QByteArray(buffer, length);
        return true;
    }

    // The compatibility decomposition: every piece held exactly or fitted; a mark goes
    // into the letter before it when they compose into a letter of the code page, else
    // it is left out.
    bool decomposed(QStringView cluster, QByteArray *out)
    {
        const QString pieces = normalize(cluster, unorm2_getNFKDInstance);
        if (pieces == cluster)
            return false;
        UErrorCode status = U_ZERO_ERROR;
        const UNormalizer2 *nfc = unorm2_getNFCInstance(&status);
        QByteArray bytes;
        char32_t last = 0; // the character of the last byte, when it was one exact character
        const auto *p = reinterpret_cast<const char16_t *>(pieces.utf16());
        for (qsizetype i = 0, n = pieces.size(); i < n;) {
            int length = 0;
            const char32_t ch = codePointAt(p, n, i, &length);
            i += length;
            if (isMark(ch)) {
                const UChar32 both =
                    U_SUCCESS(status) && last ? unorm2_composePair(nfc, UChar32(last), UChar32(ch)) : -1;
                const int b = both >= 0 ? cp1252::fromUnicode(char32_t(both)) : -1;
                if (b >= 0) {
                    bytes.back() = char(b);
                    last = char32_t(both);
                }
                continue;
            }
            const int b = cp1252::fromUnicode(ch);
            if (b >= 0) {
                bytes.append(char(b));
                last = ch;
                continue;
            }
            QByteArray fit;
            if (!fitCodePoint(ch, &fit))
                return false;
            bytes.append(fit);
            last = 0;
        }
        if (bytes.isEmpty())
            return false;
        *out = bytes;
        return true;
    }

    QString normalize(QStringView text, const UNormalizer2 *(*instance)(UErrorCode *))
    {
        m_work += qint64(text.size()) * text.size();
        UErrorCode status = U_ZERO_ERROR;
        const UNormalizer2 *normalizer = instance(&status);
        if (U_FAILURE(status))
            return text.toString();
        QString out(text.size() * 4 + 8, Qt::Uninitialized);
        const int32_t length =
            unorm2_normalize(normalizer, reinterpret_cast<const UChar *>(text.utf16()), int32_t(text.size()),
                             reinterpret_cast<UChar *>(out.data()), int32_t(out.size()), &status);
        if (U_FAILURE(status))
            return text.toString();
        out.truncate(length);
        return out;
    }

    static bool allExact(QStringView text, QByteArray *bytes)
    {
        const cp1252::Encoded encoded = cp1252::encode(text);
        if (encoded.unmappable > 0)
            return false;
        *bytes = encoded.bytes;
        return true;
    }

public:
    qint64 work() const { return m_work; }

private:
    std::unique_ptr<UConverter, ConverterCloser> m_converter;
    QHash<char32_t, Fit> m_single;
    qint64 m_work = 0;
};

} // namespace

BestFit bestFitEncode(QStringView text)
{
    BestFit result;
    const auto *p = reinterpret_cast<const char16_t *>(text.utf16());
    const qsizetype n = text.size();
    QByteArray &out = result.bytes;
    out.resize(n);
    char *dst = out.data();
    qsizetype o = 0;
    auto room = [&](qsizetype more) {
        if (o + more > out.size()) {
            out.resize(qMax(out.size() * 2, o + more));
            dst = out.data();
        }
    };
    Fitter fitter;
    for (qsizetype i = 0; i < n;) {
        // Most characters are in the code page and take no mark.
        const char16_t u = p[i];
        if (!QChar::isSurrogate(u)) {
            const int b = cp1252::fromUnicode(u);
            int nextLength = 0;
            if (b >= 0 && (i + 1 == n || p[i + 1] < 0x300 || !takesMarks(u) ||
                           !isMark(codePointAt(p, n, i + 1, &nextLength)))) {
                room(1);
                dst[o++] = char(b);
                ++i;
                continue;
            }
        }
        // One character: a code point and the marks after it.
        int length = 0;
        const char32_t base = codePointAt(p, n, i, &length);
        qsizetype end = i + length;
        qsizetype taken = end; // the end of the marks it takes
        if (takesMarks(base)) {
            for (int marks = 0; end < n; ++marks) {
                int markLength = 0;
                const char32_t next = codePointAt(p, n, end, &markLength);
                if (!isMark(next))
                    break;
                end += markLength;
                if (marks < kMaxMarks)
                    taken = end;
            }
        }
        const bool hasMarks = end > i + length;
        Fit fit = fitter.fitCluster(text.sliced(i, taken - i), base, hasMarks);
        if (taken < end && fit.kind == Kind::Kept)
            fit.kind = Kind::Fitted; // marks were left out
        room(fit.bytes.size());
        std::memcpy(dst + o, fit.bytes.constData(), size_t(fit.bytes.size()));
        o += fit.bytes.size();
        if (fit.kind == Kind::Fitted)
            ++result.fitted;
        else if (fit.kind == Kind::Unknown)
            ++result.unknown;
        i = end;
    }
    out.truncate(o);
    result.normalizationWork = fitter.work();
    return result;
}

BestFit bestFitClipboardText(QStringView text)
{
    return bestFitEncode(cp1252::withCrLfLineBreaks(text));
}

} // namespace glyphsmith
