// Pictures of macros: a 200-line macro drawn and coded as PNG in process, and the whole
// `glyphsmith-cli render` command from start to the written file, as a script runs it; the
// widths of the lines of a 10 MB macro, and Frame Lines of it beside those widths.

#include "effects/framelines.h"
#include "effects/generator.h"
#include "render/linewidths.h"
#include "render/render.h"
#include "text/codec.h"
#include "text/fileio.h"

#include "benchmain.h"

#include <benchmark/benchmark.h>

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>

using namespace glyphsmith;

namespace {

constexpr int kLines = 200;

// Decorated lines from the generator, CR LF after each, as a saved macro holds them.
QByteArray macro(int lines)
{
    std::uint64_t state = 2026;
    QByteArray text;
    for (int i = 0; i < lines; ++i)
        text.append(buildDecoratedLine(drawsFromSequence(state))).append("\r\n");
    return text;
}

void BM_RenderMacroToPng(benchmark::State &state)
{
    const QByteArray text = macro(kLines);
    RenderStyle style;
    style.scale = double(state.range(0));
    QString error;
    qint64 pngSize = 0;
    for (auto _ : state) {
        const QByteArray png = pngBytes(renderText(text, style, &error));
        pngSize = png.size();
        benchmark::DoNotOptimize(png.constData());
    }
    state.counters["png_bytes"] = double(pngSize);
    state.counters["text_bytes"] = double(text.size());
}
BENCHMARK(BM_RenderMacroToPng)->Arg(1)->Arg(2)->ArgName("scale")->Unit(benchmark::kMillisecond);

// The drawing alone, without the PNG coding.
void BM_DrawMacro(benchmark::State &state)
{
    const QByteArray text = macro(kLines);
    QString error;
    for (auto _ : state) {
        const QImage image = renderText(text, RenderStyle(), &error);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_DrawMacro)->Unit(benchmark::kMillisecond);

void BM_RenderCommand(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("macro.gly"));
    const QString out = dir.filePath(QStringLiteral("macro.png"));
    writeWholeFile(in, macro(kLines), nullptr);
    for (auto _ : state) {
        QProcess p;
        p.start(QStringLiteral(GLYPHSMITH_CLI), {QStringLiteral("render"), in, QStringLiteral("-o"), out});
        if (!p.waitForFinished(60000) || p.exitCode() != 0) {
            state.SkipWithError("glyphsmith-cli render failed");
            return;
        }
    }
}
BENCHMARK(BM_RenderCommand)->Unit(benchmark::kMillisecond)->UseRealTime();

// The width of every line of a 10 MB macro, as the width gutter, width and align measure
// it: each glyph's width and the kerning of each pair from tables.
void BM_LineWidths(benchmark::State &state)
{
    const QByteArray text = macro(kLines * 1000); // about 10 MB
    const LineMeasure measure;
    double widest = 0;
    for (auto _ : state) {
        for (const double width : measure.lineWidths(text))
            widest = std::max(widest, width);
        benchmark::DoNotOptimize(widest);
    }
    state.SetBytesProcessed(state.iterations() * text.size());
    state.counters["text_bytes"] = double(text.size());
}
BENCHMARK(BM_LineWidths)->Unit(benchmark::kMillisecond);

// The same widths from the font's own layout of each line, the peer that the tables agree
// with: on a tenth of the text.
void BM_LineWidthsByLayout(benchmark::State &state)
{
    const QByteArray text = macro(kLines * 100);
    const QFontMetricsF metrics(documentFont(RenderStyle().fontSize));
    double widest = 0;
    for (auto _ : state) {
        for (const QByteArray &line : text.split('\n'))
            widest = std::max(widest, metrics.horizontalAdvance(cp1252::decode(line.chopped(1))));
        benchmark::DoNotOptimize(widest);
    }
    state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_LineWidthsByLayout)->Unit(benchmark::kMillisecond);

// Frame Lines of a 10 MB macro, centred, beside the widths above: a few measures of each
// line and the result, whatever the widest line.
void BM_FrameLines(benchmark::State &state)
{
    const QByteArray text = macro(kLines * 1000); // about 10 MB
    const LineMeasure measure;
    FrameOptions options;
    options.align = AlignEdge::Centre;
    qint64 size = 0;
    for (auto _ : state) {
        size = frameLines(text, options, measure).size;
        benchmark::DoNotOptimize(size);
    }
    state.SetBytesProcessed(state.iterations() * text.size());
    state.counters["text_bytes"] = double(text.size());
    state.counters["framed_bytes"] = double(size);
}
BENCHMARK(BM_FrameLines)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return glyphsmith::bench::runBenchmarks<QGuiApplication>(argc, argv, true);
}
