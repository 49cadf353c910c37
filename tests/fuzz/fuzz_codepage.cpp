// The Windows-1252 code page both ways on any input: every byte string comes back
// unchanged through Unicode and through UTF-8, the quick UTF-8 reader agrees with Qt's
// on valid UTF-8, and any UTF-8 or UTF-16 turns into bytes without reading past its end.

#include "fuzzcheck.h"

#include "text/codec.h"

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

void checkEncoded(const cp1252::Encoded &e, qsizetype characters)
{
    FUZZ_CHECK(e.bytes.size() == characters);
    FUZZ_CHECK((e.unmappable == 0) == (e.firstUnmappable < 0));
    FUZZ_CHECK(e.firstUnmappable < characters);
    FUZZ_CHECK(e.unmappable <= e.bytes.count('?'));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes = fuzzing::bytesOf(data, size);

    // Bytes to Unicode and back.
    const QString text = cp1252::decode(bytes);
    FUZZ_CHECK(text.size() == bytes.size());
    const cp1252::Encoded back = cp1252::encode(text);
    FUZZ_CHECK(back.unmappable == 0 && back.bytes == bytes);

    // Bytes to UTF-8 and back.
    const QByteArray utf8 = cp1252::toUtf8(bytes);
    FUZZ_CHECK(utf8 == text.toUtf8());
    const cp1252::Encoded fromUtf8 = cp1252::fromUtf8(utf8);
    FUZZ_CHECK(fromUtf8.unmappable == 0 && fromUtf8.bytes == bytes);

    // The same input read as UTF-8, malformed sequences and all.
    const cp1252::Encoded any = cp1252::fromUtf8(bytes);
    FUZZ_CHECK((any.unmappable == 0) == (any.firstUnmappable < 0));
    FUZZ_CHECK(any.bytes.size() <= bytes.size());
    if (bytes.isValidUtf8()) {
        const QString unicode = QString::fromUtf8(bytes);
        const cp1252::Encoded viaQt = cp1252::encode(unicode);
        FUZZ_CHECK(any.bytes == viaQt.bytes);
        FUZZ_CHECK(any.unmappable == viaQt.unmappable);
        FUZZ_CHECK(any.firstUnmappable == viaQt.firstUnmappable);
        checkEncoded(any, codePoints(unicode));
    }

    // The input read as UTF-16, lone surrogates and all.
    const QStringView units(reinterpret_cast<const char16_t *>(data), qsizetype(size / 2));
    if (size >= 2 && reinterpret_cast<uintptr_t>(data) % alignof(char16_t) == 0) {
        const cp1252::Encoded e = cp1252::encode(units);
        checkEncoded(e, codePoints(units));
        // Whatever was mappable decodes to the character it came from.
        const QString again = cp1252::decode(e.bytes);
        if (e.unmappable == 0 && codePoints(units) == units.size())
            FUZZ_CHECK(again == units);
    }
    return 0;
}
