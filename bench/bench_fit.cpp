// Fit Monospace Art on 10 MB of art (banners and cows, CR LF after each line), in process and
// as the whole `glyphsmith-cli fit` command, beside `cat` copying the same bytes in the same
// run; and on a single line of 16 MB, whose cost must stay that of any other 16 MB.

#include "effects/monospacefit.h"
#include "render/linewidths.h"
#include "text/fileio.h"

#include "benchmain.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>

using namespace glyphsmith;

namespace {

const char kBanner[] = "  ____ _             _          _         _   \r\n"
                       " / ___| |_   _ _ __ | |__      / \\   _ __| |_ \r\n"
                       "| |  _| | | | | '_ \\| '_ \\    / _ \\ | '__| __|\r\n"
                       "| |_| | | |_| | |_) | | | |  / ___ \\| |  | |_ \r\n"
                       " \\____|_|\\__, | .__/|_| |_| /_/   \\_\\_|   \\__|\r\n"
                       "          |___/|_|                            \r\n";

const char kCow[] = " ________________________________________\r\n"
                    "< Hello, World! Glyph art keeps its shape >\r\n"
                    " ----------------------------------------\r\n"
                    "        \\   ^__^\r\n"
                    "         \\  (oo)\\_______\r\n"
                    "            (__)\\       )\\/\\\r\n"
                    "                ||----w |\r\n"
                    "                ||     ||\r\n";

QByteArray art(qsizetype size)
{
    QByteArray text;
    text.reserve(size + 1024);
    while (text.size() < size)
        text.append(kBanner).append(kCow);
    return text;
}

constexpr qsizetype kArtSize = 10 * 1024 * 1024;

void BM_FitArt(benchmark::State &state)
{
    const QByteArray text = art(kArtSize);
    const LineMeasure measure;
    qint64 size = 0;
    double cell = 0;
    for (auto _ : state) {
        const FittedText fitted = fitMonospaceArt(text, FitOptions(), measure);
        size = fitted.size;
        cell = fitted.cell;
        benchmark::DoNotOptimize(fitted.text.constData());
    }
    state.SetBytesProcessed(state.iterations() * text.size());
    state.counters["text_bytes"] = double(text.size());
    state.counters["fitted_bytes"] = double(size);
    state.counters["cell_px"] = cell;
}
BENCHMARK(BM_FitArt)->Unit(benchmark::kMillisecond)->UseRealTime();

// One line of 16 MB: the art's lines joined by blanks.
void BM_FitOneLongLine(benchmark::State &state)
{
    QByteArray text = art(16 * 1024 * 1024);
    text.replace("\r\n", "  ");
    const LineMeasure measure;
    FitOptions options;
    options.cell = 7.8;
    for (auto _ : state) {
        const FittedText fitted = fitMonospaceArt(text, options, measure);
        benchmark::DoNotOptimize(fitted.text.constData());
    }
    state.SetBytesProcessed(state.iterations() * text.size());
}
BENCHMARK(BM_FitOneLongLine)->Unit(benchmark::kMillisecond)->UseRealTime();

// A whole process on the same 10 MB file, its output thrown away: glyphsmith-cli fit, and
// cat, the floor of reading the file and writing its bytes once.
void runOnArt(benchmark::State &state, const QString &program, const QStringList &arguments)
{
    QTemporaryDir dir;
    const QString in = dir.filePath(QStringLiteral("art.txt"));
    const QByteArray text = art(kArtSize);
    writeWholeFile(in, text, nullptr);
    for (auto _ : state) {
        QProcess p;
        p.setStandardOutputFile(QProcess::nullDevice());
        p.setStandardErrorFile(QProcess::nullDevice());
        p.start(program, arguments + QStringList{in});
        if (!p.waitForFinished(120000) || p.exitCode() != 0) {
            state.SkipWithError("the command failed");
            return;
        }
    }
    state.SetBytesProcessed(state.iterations() * text.size());
}

void BM_FitCommand(benchmark::State &state)
{
    runOnArt(state, QStringLiteral(GLYPHSMITH_CLI), {QStringLiteral("fit")});
}
BENCHMARK(BM_FitCommand)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CatCommand(benchmark::State &state)
{
    runOnArt(state, QStringLiteral("cat"), {});
}
BENCHMARK(BM_CatCommand)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    return glyphsmith::bench::runBenchmarks<QGuiApplication>(argc, argv, true);
}
