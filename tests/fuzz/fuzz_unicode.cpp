// Unicode files and best fit on any bytes: the form found decodes without reading past the
// end and agrees with the validity of the bytes; best fit of the text keeps every
// Windows-1252 character, counts what it replaced, and does work linear in the text (a
// character takes a bounded run of marks).

#include "fuzzcheck.h"

#include "text/bestfit.h"
#include "text/codec.h"
#include "text/unicodefile.h"

#include <QString>

using namespace glyphsmith;

namespace {

qsizetype codePoints(QStringView text)
{
    qsizetype n = 0;
    for (qsizetype i = 0; i < text.size(); ++i, ++n) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
    }
    return n;
}

void checkBestFit(QStringView text)
{
    const BestFit fit = bestFitEncode(text);
    FUZZ_CHECK(fit.fitted + fit.unknown <= codePoints(text));
    FUZZ_CHECK(fit.unknown <= fit.bytes.count('?'));
    // A character is normalised at most twice, with at most kMaxMarks marks of two units.
    const qint64 longest = 2 * (kMaxMarks + 1);
    FUZZ_CHECK(fit.normalizationWork <= 2 * longest * qint64(text.size()));
    // Text that Windows-1252 holds comes through as it was.
    const cp1252::Encoded plain = cp1252::encode(text);
    if (plain.unmappable == 0 && fit.fitted == 0)
        FUZZ_CHECK(fit.bytes == plain.bytes);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes = fuzzing::bytesOf(data, size);
    const unicodefile::Form form = unicodefile::detect(bytes);
    const unicodefile::Decoded decoded = unicodefile::decode(bytes, form);
    FUZZ_CHECK(decoded.firstInvalid < qsizetype(size));
    if (form == unicodefile::Form::Utf8)
        FUZZ_CHECK(unicodefile::firstInvalidUtf8(bytes) < 0 && decoded.firstInvalid < 0);
    if (form == unicodefile::Form::None) {
        FUZZ_CHECK(decoded.text.size() == bytes.size());
        FUZZ_CHECK(bestFitEncode(decoded.text).bytes == bytes);
    }
    checkBestFit(decoded.text);
    // The same bytes as UTF-8 whatever they are, invalid sequences as U+FFFD.
    checkBestFit(QString::fromUtf8(bytes));
    return 0;
}
