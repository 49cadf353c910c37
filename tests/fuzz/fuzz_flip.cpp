// Flip on any bytes, against a plain line-by-line version: every CR LF line reversed in
// place, empty lines before the first non-empty one dropped; flipped piece by piece, cut
// after CR LF, the text gives the same; and reversing twice gives the text back.

#include "fuzzcheck.h"

#include "effects/transforms.h"

#include <algorithm>

using namespace glyphsmith;

namespace {

QByteArray plainFlip(QByteArrayView text)
{
    QByteArray out;
    bool started = false;
    qsizetype start = 0;
    while (true) {
        const qsizetype crlf = text.indexOf("\r\n", start);
        const qsizetype end = crlf < 0 ? text.size() : crlf;
        QByteArray line = text.sliced(start, end - start).toByteArray();
        std::reverse(line.begin(), line.end());
        if (!started) {
            out = line;
            started = !out.isEmpty();
        } else {
            out += "\r\n";
            out += line;
        }
        if (crlf < 0)
            break;
        start = crlf + 2;
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes = fuzzing::bytesOf(data, size);

    const QByteArray reversed = fn5128(bytes);
    QByteArray expected = bytes.toByteArray();
    std::reverse(expected.begin(), expected.end());
    FUZZ_CHECK(reversed == expected);
    FUZZ_CHECK(fn5128(reversed) == bytes);

    const QByteArray whole = flipText(bytes);
    FUZZ_CHECK(whole == plainFlip(bytes));

    // Piece by piece, as a long text is flipped: cut after every CR LF.
    QByteArray pieces;
    qsizetype start = 0;
    while (start < bytes.size()) {
        const qsizetype crlf = bytes.indexOf("\r\n", start);
        const qsizetype end = crlf < 0 ? bytes.size() : crlf + 2;
        const QByteArrayView piece = bytes.sliced(start, end - start);
        pieces += pieces.isEmpty() ? flipText(piece) : flipFollowingText(piece);
        start = end;
    }
    FUZZ_CHECK(pieces == whole);
    return 0;
}
