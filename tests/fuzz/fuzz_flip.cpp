// Flip on any bytes, against a plain line-by-line version: every line (ended by CR LF, LF
// or a lone CR) reversed in place with its own end, empty lines before the first non-empty
// one dropped; flipped piece by piece, cut after line ends, the text gives the same; and
// reversing twice gives the text back.

#include "fuzzcheck.h"

#include "effects/transforms.h"

#include <algorithm>

using namespace glyphsmith;

namespace {

// Where the line from `start` ends and how long its end is (0 for the last line).
qsizetype lineEnd(QByteArrayView text, qsizetype start, qsizetype *endLength)
{
    for (qsizetype i = start; i < text.size(); ++i) {
        if (text[i] == '\n') {
            *endLength = 1;
            return i;
        }
        if (text[i] == '\r') {
            *endLength = i + 1 < text.size() && text[i + 1] == '\n' ? 2 : 1;
            return i;
        }
    }
    *endLength = 0;
    return text.size();
}

QByteArray plainFlip(QByteArrayView text)
{
    QByteArray out;
    bool started = false;
    QByteArray endBefore;
    qsizetype start = 0;
    while (true) {
        qsizetype length = 0;
        const qsizetype end = lineEnd(text, start, &length);
        QByteArray line = text.sliced(start, end - start).toByteArray();
        std::reverse(line.begin(), line.end());
        if (!started) {
            out = line;
            started = !out.isEmpty();
        } else {
            out += endBefore;
            out += line;
        }
        if (length == 0)
            break;
        endBefore = text.sliced(end, length).toByteArray();
        start = end + length;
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

    // Piece by piece, as a long text is flipped: cut after every line end.
    QByteArray pieces;
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype length = 0;
        const qsizetype lineStop = lineEnd(bytes, start, &length);
        const qsizetype end = lineStop + length;
        const QByteArrayView piece = bytes.sliced(start, end - start);
        pieces += pieces.isEmpty() ? flipText(piece) : flipFollowingText(piece);
        start = end;
    }
    FUZZ_CHECK(pieces == whole);
    return 0;
}
