// The Picture to Glyphs dialog on a picture of a million pixels at 340 pixels wide: what a
// slider's step costs the window's thread (the conversion runs on a worker, so a step must
// stay far below a frame, 16 ms), the time from a step to the new preview, and the glyph
// banks that a change of the glyph set makes on the window's thread.

#include "picture/glyphbank.h"
#include "picture/picturedialog.h"
#include "render/linewidths.h"
#include "widgets/prompter.h"

#include "benchmain.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QRandomGenerator>
#include <QSlider>
#include <QTemporaryDir>

using namespace glyphsmith;

namespace {

// A picture of 1155 x 866 pixels with the texture of a photograph: soft light, shapes with
// edges, and grain.
QString drawPhotograph(const QTemporaryDir &dir)
{
    QImage image(1155, 866, QImage::Format_RGB32);
    QPainter painter(&image);
    QRadialGradient light(QPointF(300, 250), 900);
    light.setColorAt(0, QColor(240, 230, 210));
    light.setColorAt(1, QColor(30, 40, 60));
    painter.fillRect(image.rect(), light);
    QRandomGenerator random(29);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 60; ++i) {
        painter.setBrush(QColor::fromHsv(int(random.bounded(360)), 90, int(random.bounded(256))));
        painter.drawEllipse(QPointF(random.bounded(1155), random.bounded(866)), random.bounded(20, 160),
                            random.bounded(20, 160));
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
        const QString path = drawPhotograph(dir);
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
BENCHMARK(BM_PictureSliderStep)->Unit(benchmark::kMicrosecond);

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
BENCHMARK(BM_PictureSliderToPreview)->Unit(benchmark::kMillisecond)->UseRealTime();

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
