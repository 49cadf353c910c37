// The Compress transform on any bytes, against a plain position-by-position version of
// its twelve patterns; and cut after any LF, its pieces give the whole.

#include "fuzzcheck.h"

#include "effects/transforms.h"

#include <array>

using namespace glyphsmith;

namespace {

struct Row
{
    QByteArrayView pattern;
    QByteArrayView replacement;
};

// Tried in this order at every position; a match hides the characters it covered.
const std::array<Row, 12> kRows = {{
    {" / ", ";/;"},
    {" \\ ", ";\\;"},
    {" /", ";/"},
    {"\\ ", "\\;"},
    {" <", "\x8B<"},
    {"> ", ">\x9B"},
    {"O ", "O)"},
    {" O", "(O"},
    {"0 ", "0)"},
    {" 0", "(0"},
    {" \xA6", "'\xA6"},
    {"\xA6 ", "\xA6'"},
}};

QByteArray plainCompress(QByteArrayView text)
{
    QByteArray out;
    qsizetype skip = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QByteArrayView rest = text.sliced(i);
        bool matched = false;
        for (const Row &row : kRows) {
            if (rest.startsWith(row.pattern)) {
                out += row.replacement;
                skip = row.pattern.size() - 1;
                matched = true;
                break;
            }
        }
        if (matched)
            continue;
        if (skip > 0)
            --skip;
        else
            out += text[i];
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes = fuzzing::bytesOf(data, size);
    const QByteArray whole = fn5198(bytes);
    FUZZ_CHECK(whole == plainCompress(bytes));
    // The path for processors without AVX2 must agree too, wherever the fuzzer runs.
    FUZZ_CHECK(detail::fn5198WithoutAvx2(bytes) == whole);

    QByteArray pieces;
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype lf = bytes.indexOf('\n', start);
        const qsizetype end = lf < 0 ? bytes.size() : lf + 1;
        pieces += fn5198(bytes.sliced(start, end - start));
        start = end;
    }
    FUZZ_CHECK(pieces == whole);
    return 0;
}
