// The Picture to Glyphs dialog on pictures of a million and of 16 million pixels at 340
// pixels wide: what a slider's step costs the window's thread (the conversion runs on a
// worker, so a step must stay far below a frame, 16 ms), the time from a step to the new
// preview, the picture's reading, and the glyph banks that a change of the glyph set makes
// on the window's thread.

#include "picture/glyphbank.h"
#include "picture/picturedialog.h"
#include "render/linewidths.h"
#include "widgets/prompter.h"

#include "benchmain.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QRandomGenerator>
#include <QSlider>
#include <QTemporaryDir>

using namespace glyphsmith;

namespace {

// The pictures: a photograph of a million pixels, and one of a camera's 16 megapixels.
const QSize kSizes[] = {{1155, 866}, {4096, 4096}};

// A picture with the texture of a photograph: soft light, shapes with edges, and grain.
QString drawPhotograph(const QTemporaryDir &dir, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    QRadialGradient light(QPointF(size.width() / 4.0, size.height() / 4.0), size.width() * 0.8);
    light.setColorAt(0, QColor(240, 230, 210));
    light.setColorAt(1, QColor(30, 40, 60));
    painter.fillRect(image.rect(), light);
    QRandomGenerator random(29);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 60; ++i) {
        painter.setBrush(QColor::fromHsv(int(random.bounded(360)), 90, int(random.bounded(256))));
        painter.drawEllipse(QPointF(random.bounded(size.width()), random.bounded(size.height())),
                            random.bounded(20, 160) * size.width() / 1155.0,
                            random.bounded(20, 160) * size.width() / 1155.0);
    }
    painter.end();
    for (int y = 0; y < image.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int grain = int(random.bounded(31)) - 15;
            const QColor c(row[x]);
            row[x] = qRgb(std::clamp(c.red() + grain, 0, 255), std::clamp(c.green() + grain, 0, 255),
                          std::clamp(c.blue() + grain, 0, 255));
        }
    }
    const QString path = dir.filePath(QStringLiteral("photograph.png"));
    return image.save(path) ? path : QString();
}

struct OpenDialog
{
    QTemporaryDir dir;
    LineMeasure measure;
    ScriptedPrompter prompter;
    PictureDialog dialog{measure, prompter, true, QString()};
    QSlider *brightness = nullptr;

    bool open(benchmark::State &state)
    {
        const QSize size = kSizes[state.range(0)];
        state.SetLabel(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height()).toStdString());
        const QString path = drawPhotograph(dir, size);
        if (path.isEmpty() || !dialog.setPath(path)) {
            state.SkipWithError("the picture could not be made");
            return false;
        }
        brightness = dialog.findChild<QSlider *>(QStringLiteral("sldBrightness"));
        return settle();
    }

    // Handles events until the preview has the newest conversion.
    bool settle() const
    {
        QElapsedTimer waited;
        waited.start();
        while (dialog.converting()) {
            if (waited.elapsed() > 60000)
                return false;
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        return true;
    }
};

// A slider's step as the window's thread sees it: the change handed to the worker.
void BM_PictureSliderStep(benchmark::State &state)
{
    OpenDialog open;
    if (!open.open(state))
        return;
    int position = 0;
    for (auto _ : state)
        open.brightness->setValue(++position % 100);
    open.settle();
}
BENCHMARK(BM_PictureSliderStep)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// From a slider's step to the new preview drawn: the conversion on the worker, then the
// picture of the art.
void BM_PictureSliderToPreview(benchmark::State &state)
{
    OpenDialog open;
    if (!open.open(state))
        return;
    int position = 0;
    for (auto _ : state) {
        open.brightness->setValue(++position % 100);
        if (!open.settle())
            state.SkipWithError("the preview did not come");
    }
}
BENCHMARK(BM_PictureSliderToPreview)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// A picture chosen: read on the window's thread, once for each file (two copies of one
// picture take turns, each one's conversion let finish outside the time).
void BM_PictureRead(benchmark::State &state)
{
    OpenDialog open;
    if (!open.open(state))
        return;
    const QString copy = open.dir.filePath(QStringLiteral("copy.png"));
    const QString paths[] = {open.dialog.path(), copy};
    if (!QFile::copy(paths[0], copy)) {
        state.SkipWithError("the picture could not be copied");
        return;
    }
    int turn = 0;
    for (auto _ : state) {
        if (!open.dialog.setPath(paths[++turn % 2]))
            state.SkipWithError("the picture could not be read");
        state.PauseTiming();
        open.settle();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PictureRead)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The glyph bank of a set, made on the window's thread when the set changes to one not
// kept: ASCII, and every glyph of Windows-1252.
void BM_PictureGlyphBank(benchmark::State &state)
{
    const LineMeasure measure;
    PictureOptions options;
    options.glyphs = state.range(0) == 0 ? GlyphSetKind::Ascii : GlyphSetKind::Windows1252;
    state.SetLabel(state.range(0) == 0 ? "ascii" : "cp1252");
    QString error;
    const QByteArray glyphs = pictureGlyphs(options, &error);
    for (auto _ : state)
        benchmark::DoNotOptimize(makeGlyphBank(glyphs, options.fontSize, measure).glyphs.data());
    state.counters["glyphs"] = double(glyphs.size());
}
BENCHMARK(BM_PictureGlyphBank)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return glyphsmith::bench::runBenchmarks<QApplication>(argc, argv);
}
