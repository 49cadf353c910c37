// Find and Replace All in a 10 MB glyph-art document: finding the one match at the end
// with the case matched and ignored (the upper half's letters too), and Replace All of
// 100,000 matches, which must grow with the text and not with its square: half the text
// takes half the time. Beside them, a needle that almost matches everywhere ("a" 10,000
// times and "x" in 1 MB of "a", and "\xE9" 1,000 times and "x" with the case ignored) against
// a plain one in the same text: the search is linear in the text, so they take alike.

#include "documents/documenteditor.h"
#include "documents/textsearch.h"

#include "benchmain.h"

#include <benchmark/benchmark.h>

#include <QApplication>

using namespace glyphsmith;

namespace {

constexpr qsizetype kDocumentSize = 10 * 1000 * 1000;

// Lines of 100 bytes: strokes, dots and high characters, with "|-|" once a line.
QByteArray glyphArt(qsizetype size)
{
    static const QByteArray line =
        QByteArray("\xB7\xB4\xAF`\xB7.\xB8 /\\ \xA6 ").repeated(8).left(95) + "|-|\r\n";
    QByteArray text = line.repeated(size / line.size());
    return text;
}

void BM_FindAtTheEnd(benchmark::State &state)
{
    DocumentEditor editor;
    editor.setText(glyphArt(kDocumentSize) + "\xC9nd");
    SearchOptions options;
    options.matchCase = state.range(0) != 0;
    const QString needle = options.matchCase ? QStringLiteral("Énd") : QStringLiteral("énd");
    for (auto _ : state) {
        editor.SendScintilla(QsciScintillaBase::SCI_SETEMPTYSELECTION, 0UL);
        if (!findText(&editor, needle, options, SearchDirection::Forward))
            state.SkipWithError("not found");
    }
    state.SetBytesProcessed(state.iterations() * kDocumentSize);
    state.SetLabel(options.matchCase ? "case matched" : "case ignored, folded here");
}
BENCHMARK(BM_FindAtTheEnd)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Iterations(5);

// Argument 0: the plain needle "x"; 1: "a" 10,000 times and "x"; 2: "\xE9" 1,000 times and
// "x", case ignored, in a text of "\xC9".
void BM_FindPathologicalNeedle(benchmark::State &state)
{
    constexpr qsizetype kSize = 1000 * 1000;
    const int kind = int(state.range(0));
    DocumentEditor editor;
    editor.setText(QByteArray(kSize, kind == 2 ? '\xC9' : 'a'));
    SearchOptions options;
    options.matchCase = kind != 2;
    const QString needle = kind == 0   ? QStringLiteral("x")
                           : kind == 1 ? QString(10000, u'a') + u'x'
                                       : QString(1000, QChar(0xE9)) + u'x';
    for (auto _ : state) {
        editor.SendScintilla(QsciScintillaBase::SCI_SETEMPTYSELECTION, 0UL);
        if (findText(&editor, needle, options, SearchDirection::Forward))
            state.SkipWithError("found where there is no match");
    }
    state.SetBytesProcessed(state.iterations() * kSize);
    state.SetLabel(kind == 0 ? "plain needle" : kind == 1 ? "a x 10,000 + x" : "e-acute x 1,000 + x, folded");
}
BENCHMARK(BM_FindPathologicalNeedle)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ReplaceAll(benchmark::State &state)
{
    const QByteArray text = glyphArt(state.range(0));
    DocumentEditor editor;
    SearchOptions options;
    options.matchCase = state.range(1) != 0;
    qsizetype count = 0;
    for (auto _ : state) {
        state.PauseTiming();
        editor.setText(text);
        state.ResumeTiming();
        count = replaceAllMatches(&editor, QStringLiteral("|-|"), QStringLiteral("\xB7\xB0\xB7"), options);
    }
    state.counters["matches"] = double(count);
    state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_ReplaceAll)
    ->Args({kDocumentSize / 2, 1})
    ->Args({kDocumentSize, 1})
    ->Args({kDocumentSize, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    return glyphsmith::bench::runBenchmarks<QApplication>(argc, argv);
}
