// The compressed macro file reader on any bytes: decoding and taking apart either give
// as many records as the count says, each a slice of the text, or a reason; and a name
// that is not a bare file name is always told apart.

#include "fuzzcheck.h"

#include "compression/archive.h"
#include "compression/coding.h"

using namespace glyphsmith;

namespace {

void checkTakenApart(QByteArrayView text, bool ok, const QList<ArchiveRecord> &records, const QString &error)
{
    if (!ok) {
        FUZZ_CHECK(!error.isEmpty());
        return;
    }
    const qsizetype close = text.indexOf(")^}^");
    FUZZ_CHECK(text.startsWith("^/^.") && close >= 4);
    FUZZ_CHECK(text.sliced(4, close - 4).toByteArray().toLongLong() == records.size());
    for (const ArchiveRecord &r : records) {
        FUZZ_CHECK(!r.content.contains(">~)"));
        FUZZ_CHECK(!r.name.contains("/.:"));
        // Whatever a record is called, a name that could leave the folder is refused.
        const bool refused = !unsafeNameProblem(r.name).isEmpty();
        if (!refused) {
            FUZZ_CHECK(!r.name.isEmpty() && r.name != "." && r.name != "..");
            FUZZ_CHECK(!r.name.contains('/') && !r.name.contains('\\') && !r.name.contains(':'));
            for (char c : r.name)
                FUZZ_CHECK(uchar(c) >= 0x20 && uchar(c) != 0x7F);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes = fuzzing::bytesOf(data, size);

    // As a file: decoded first.
    QList<ArchiveRecord> records;
    QString error;
    QByteArray decoded;
    const bool ok = decodeArchive(bytes, &records, &error, &decoded);
    FUZZ_CHECK(decoded == fn5208(bytes));
    checkTakenApart(decoded, ok, records, error);

    // As plain archive text: markers need not survive the coding to be found.
    records.clear();
    error.clear();
    checkTakenApart(bytes, takeApartArchiveText(bytes, &records, &error), records, error);
    return 0;
}
