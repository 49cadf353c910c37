// Pictures of macros: a 200-line macro drawn and coded as PNG in process, and the whole
// `glyphsmith-cli render` command from start to the written file, as a script runs it.

#include "cli/render.h"
#include "effects/generator.h"
#include "text/fileio.h"

#include "benchmain.h"

#include <benchmark/benchmark.h>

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

} // namespace

int main(int argc, char **argv)
{
    return glyphsmith::bench::runBenchmarks<QGuiApplication>(argc, argv, true);
}
