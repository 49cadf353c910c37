// The project reader on any bytes: a text without a comma is no project; otherwise every
// entry is a piece between commas with its spaces trimmed, and writing the entries back
// reads back the same.

#include "fuzzcheck.h"

#include "projects/projectfile.h"

using namespace glyphsmith;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes = fuzzing::bytesOf(data, size);
    const auto entries = parseProjectText(bytes);
    FUZZ_CHECK(entries.has_value() == bytes.contains(','));
    if (!entries)
        return 0;

    qsizetype kept = 0;
    for (const QByteArray &e : *entries) {
        FUZZ_CHECK(!e.isEmpty() && !e.contains(','));
        FUZZ_CHECK(!e.startsWith(' ') && !e.endsWith(' '));
        kept += e.size();
    }
    FUZZ_CHECK(entries->size() <= bytes.count(',') + 1);
    FUZZ_CHECK(kept + bytes.count(',') <= bytes.size());

    // Only commas and the spaces beside them are lost.
    QByteArray squeezed;
    for (char c : bytes)
        if (c != ',' && c != ' ')
            squeezed += c;
    QByteArray joined;
    for (const QByteArray &e : *entries)
        joined += e;
    joined.replace(' ', QByteArray());
    FUZZ_CHECK(joined == squeezed);

    const QByteArray written = layoutProjectText(*entries);
    const auto again = parseProjectText(written);
    if (entries->isEmpty()) {
        FUZZ_CHECK(written.isEmpty() && !again);
    } else {
        FUZZ_CHECK(again && *again == *entries);
    }
    return 0;
}
