// Mirror and Align Lines on any text, measured in the document font (offscreen): every line
// keeps its own end and its glyphs (mirrored with their partners by Mirror, in order by Align
// Lines), a line of blanks keeps or drops only blanks, and the size told is the size made.

#include "fuzzcheck.h"

#include "effects/linelayout.h"
#include "render/linewidths.h"
#include "text/lines.h"

#include <QGuiApplication>

#include <algorithm>
#include <cstdlib>
#include <vector>

using namespace glyphsmith;

namespace {

QGuiApplication *theApplication = nullptr;
LineMeasure *theMeasure = nullptr;

void releaseMeasure()
{
    delete theMeasure;
    delete theApplication;
}

const LineMeasure &measure()
{
    if (!theMeasure) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "fuzz_layout";
        static char *argv[] = {name, nullptr};
        theApplication = new QGuiApplication(argc, argv);
        theMeasure = new LineMeasure;
        // Registered once the fonts are in use, so that the measure and the application go
        // at exit before Qt's own font cache does.
        std::atexit(releaseMeasure);
    }
    return *theMeasure;
}

bool isBlank(char c)
{
    return c == ' ' || c == '\xa0' || c == '\t';
}

struct Line
{
    QByteArray glyphs; // without blanks
    QByteArray end;
};

std::vector<Line> linesOf(QByteArrayView text)
{
    std::vector<Line> lines;
    forEachLine(text, [&](QByteArrayView body, QByteArrayView end) {
        QByteArray glyphs;
        for (const char c : body) {
            if (!isBlank(c))
                glyphs.append(c);
        }
        lines.push_back({glyphs, end.toByteArray()});
    });
    // A last line without an end and without glyphs may go.
    if (!lines.empty() && lines.back().end.isEmpty() && lines.back().glyphs.isEmpty())
        lines.pop_back();
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzing::InputReader input(fuzzing::bytesOf(data, size));
    const uint8_t choice = input.byte();
    const uint8_t width = input.byte();
    const QByteArray text = input.string(4000);
    const LineMeasure &widths = measure();
    const std::vector<Line> before = linesOf(text);

    if (choice % 4 == 3) {
        const LaidOutText mirrored = mirrorText(text, widths);
        FUZZ_CHECK(!mirrored.refused && mirrored.size == mirrored.text.size());
        const std::vector<Line> after = linesOf(mirrored.text);
        FUZZ_CHECK(after.size() == before.size());
        for (size_t i = 0; i < before.size(); ++i) {
            QByteArray expected = before[i].glyphs;
            std::reverse(expected.begin(), expected.end());
            for (char &c : expected)
                c = char(mirrorPartner(uchar(c)));
            FUZZ_CHECK(after[i].glyphs == expected && after[i].end == before[i].end);
        }
        return 0;
    }
    AlignOptions options;
    options.edge = AlignEdge(choice % 3);
    options.filler = choice & 0x80 ? '\xa0' : ' ';
    options.width = width * 8.0; // 0: the widest line
    const LaidOutText aligned = alignLines(text, options, widths);
    FUZZ_CHECK(!aligned.refused && aligned.size == aligned.text.size());
    const std::vector<Line> after = linesOf(aligned.text);
    FUZZ_CHECK(after.size() == before.size());
    for (size_t i = 0; i < before.size(); ++i)
        FUZZ_CHECK(after[i].glyphs == before[i].glyphs && after[i].end == before[i].end);
    return 0;
}
