// Best fit of a 10 MB paste into Windows-1252, beside the plain encode that makes "?" of
// every character outside the code page, in the same run, and best fit of 1 MB of one run of
// combining marks (U+0301 and U+0316 in turn after an "e"), which takes time linear in the
// run. Reports bytes per second of the UTF-8 form of the text.

#include "text/bestfit.h"
#include "text/codec.h"

#include <benchmark/benchmark.h>

#include <QString>

using namespace glyphsmith;

namespace {

constexpr qsizetype kPaste = 10 << 20;

// Text art as pasted from a web page: lines of a box with block elements, arrows, stars
// and letters inside, or plain Windows-1252 text.
QString makePaste(bool art)
{
    const QString line =
        art ? QStringLiteral("\u2502 \u2588\u2588\u2591\u2591 \u2192 caf\u00e9 \u2605 "
                             "\u2554\u2550\u2550\u2557 text, art and more \u2502\r\n")
            : QStringLiteral("\u00a6 ## .. -> caf\u00e9 * +==+ text, art and more \u00a6\r\n");
    QString text;
    const qsizetype lineBytes = line.toUtf8().size();
    text.reserve(kPaste / lineBytes * line.size() + line.size());
    for (qsizetype bytes = 0; bytes < kPaste; bytes += lineBytes)
        text.append(line);
    return text;
}

void report(benchmark::State &state, const QString &text)
{
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.toUtf8().size()));
}

void BM_BestFit(benchmark::State &state)
{
    const QString text = makePaste(state.range(0) != 0);
    for (auto _ : state)
        benchmark::DoNotOptimize(bestFitEncode(text));
    report(state, text);
}

void BM_PlainEncode(benchmark::State &state)
{
    const QString text = makePaste(state.range(0) != 0);
    for (auto _ : state)
        benchmark::DoNotOptimize(cp1252::encode(text));
    report(state, text);
}

// One "e" and a run of marks of `bytes` in UTF-8, each mark two bytes.
void BM_BestFitRunOfMarks(benchmark::State &state)
{
    const QString text = QStringLiteral("e") + QStringLiteral("\u0301\u0316").repeated(state.range(0) / 4);
    for (auto _ : state)
        benchmark::DoNotOptimize(bestFitEncode(text));
    report(state, text);
}

} // namespace

BENCHMARK(BM_BestFitRunOfMarks)->Arg(256 << 10)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

// Argument 1: text art with box drawing and blocks; 0: text already in Windows-1252.
BENCHMARK(BM_BestFit)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainEncode)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
