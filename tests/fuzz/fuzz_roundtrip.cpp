// Packing and reading back: records made from the input are packed when the packer
// accepts every one of them, and the file then reads back as the same records, each
// name one that unpacking would write. A record the packer refuses makes the whole
// pack refuse.

#include "fuzzcheck.h"

#include "compression/archive.h"
#include "compression/coding.h"

using namespace glyphsmith;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzing::InputReader input(fuzzing::bytesOf(data, size));
    QList<ArchiveRecord> accepted;
    QList<ArchiveRecord> all;
    bool anyRefused = false;
    while (!input.atEnd() && all.size() < 64) {
        ArchiveRecord r;
        r.name = input.string(40);
        r.content = input.string(4096);
        const bool refused = !packingProblem(r).isEmpty();
        anyRefused = anyRefused || refused;
        if (!refused) {
            FUZZ_CHECK(unsafeNameProblem(r.name).isEmpty());
            accepted.append(r);
        }
        all.append(r);
    }

    QByteArray file;
    QString error;
    FUZZ_CHECK(encodeArchive(all, &file, &error) == (!all.isEmpty() && !anyRefused));
    if (accepted.isEmpty()) {
        FUZZ_CHECK(!encodeArchive(accepted, &file, &error) && !error.isEmpty());
        return 0;
    }
    FUZZ_CHECK(encodeArchive(accepted, &file, &error));
    // One line: the only line break is the last one.
    FUZZ_CHECK(file.endsWith("\r\n"));
    FUZZ_CHECK(file.indexOf('\r') == file.size() - 2 && file.indexOf('\n') == file.size() - 1);

    QList<ArchiveRecord> back;
    QByteArray decoded;
    FUZZ_CHECK(decodeArchive(file, &back, &error, &decoded));
    FUZZ_CHECK(decoded == layoutArchiveText(accepted) + "\r\n");
    FUZZ_CHECK(back == accepted);
    return 0;
}
