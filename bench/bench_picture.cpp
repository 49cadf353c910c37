// Picture to Glyphs on a photograph of about a megapixel, 340 pixels wide (a chat column):
// the whole work of glyphsmith-cli picture in process (reading the file, making the glyph
// bank, converting), the glyph bank alone, and the conversion alone with the bank made
// beforehand, as the dialog's preview does it at every change of a slider. Each for the
// ASCII glyphs and for every glyph of Windows-1252.
//
// The photograph is gnome-backgrounds' wood-l.webp scaled down to a megapixel and written
// as JPEG, or, where that package is missing, a made-up picture of the same size.

#include "effects/pictureart.h"
#include "picture/glyphbank.h"
#include "picture/picturefile.h"
#include "render/linewidths.h"

#include "benchmain.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cmath>

using namespace glyphsmith;

namespace {

constexpr int kWidth = 340;
constexpr qint64 kPixels = 1'000'000;
const char *const kPhotograph = "/usr/share/backgrounds/gnome/wood-l.webp";

// Shading, shapes and grain, for a machine without the package.
QImage madeUpPicture()
{
    QImage image(1000, 1000, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 1000, 1000);
    gradient.setColorAt(0, QColor(40, 30, 20));
    gradient.setColorAt(1, QColor(230, 210, 180));
    painter.fillRect(image.rect(), gradient);
    painter.setRenderHint(QPainter::Antialiasing);
    QRandomGenerator random(29);
    for (int i = 0; i < 60; ++i) {
        painter.setBrush(QColor::fromRgb(random.generate()));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QPointF(random.bounded(1000), random.bounded(1000)), random.bounded(10, 120),
                            random.bounded(10, 120));
    }
    painter.end();
    for (int y = 0; y < image.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int d = int(random.bounded(21)) - 10;
            row[x] = qRgb(std::clamp(qRed(row[x]) + d, 0, 255), std::clamp(qGreen(row[x]) + d, 0, 255),
                          std::clamp(qBlue(row[x]) + d, 0, 255));
        }
    }
    return image;
}

// The photograph as a JPEG file of about a megapixel, written once for the whole run.
struct Photograph
{
    QTemporaryDir dir;
    QString path;
    QImage picture;

    Photograph()
    {
        QImageReader reader(QString::fromLatin1(kPhotograph));
        const QSize size = reader.size();
        if (size.isValid()) {
            const double s = std::sqrt(double(kPixels) / (double(size.width()) * size.height()));
            reader.setScaledSize(
                QSize(int(std::lround(size.width() * s)), int(std::lround(size.height() * s))));
            picture = reader.read();
        }
        if (picture.isNull())
            picture = madeUpPicture();
        path = dir.filePath(QStringLiteral("photograph.jpg"));
        picture.save(path, "JPEG", 90);
    }
};

const Photograph &photograph()
{
    static const Photograph p;
    return p;
}

PictureOptions optionsFor(const benchmark::State &state)
{
    PictureOptions options;
    options.width = kWidth;
    options.glyphs = state.range(0) == 0 ? GlyphSetKind::Ascii : GlyphSetKind::Windows1252;
    return options;
}

GlyphBank bankFor(const PictureOptions &options)
{
    QString error;
    return makeGlyphBank(pictureGlyphs(options, &error), options.fontSize, LineMeasure(options.fontSize));
}

void count(benchmark::State &state, const PictureArt &art, const PictureOptions &options)
{
    if (!art.error.isEmpty())
        state.SkipWithError(art.error.toUtf8().constData());
    state.counters["lines"] = double(art.lines.size());
    QString error;
    state.counters["glyphs"] = double(pictureGlyphs(options, &error).size());
    state.counters["picture_pixels"] = double(photograph().picture.width()) * photograph().picture.height();
}

// What glyphsmith-cli picture does between its arguments and its output.
void BM_ReadAndConvert(benchmark::State &state)
{
    const PictureOptions options = optionsFor(state);
    const QString path = photograph().path;
    PictureArt art;
    for (auto _ : state) {
        QImage picture;
        QString error;
        if (!readPicture(path, &picture, &error)) {
            state.SkipWithError(error.toUtf8().constData());
            return;
        }
        art = convertPicture(picture, options, bankFor(options));
        benchmark::DoNotOptimize(art.lines.constData());
    }
    count(state, art, options);
}
BENCHMARK(BM_ReadAndConvert)->Arg(0)->Arg(1)->ArgName("cp1252")->Unit(benchmark::kMillisecond);

// The glyph bank alone: every glyph drawn at every phase, and the kerning of every pair.
void BM_GlyphBank(benchmark::State &state)
{
    const PictureOptions options = optionsFor(state);
    for (auto _ : state) {
        const GlyphBank bank = bankFor(options);
        benchmark::DoNotOptimize(bank.glyphs.data());
    }
}
BENCHMARK(BM_GlyphBank)->Arg(0)->Arg(1)->ArgName("cp1252")->Unit(benchmark::kMillisecond);

// The conversion of the picture in memory with the bank made beforehand: what the preview
// waits for when a slider moves.
void BM_Convert(benchmark::State &state)
{
    const PictureOptions options = optionsFor(state);
    const GlyphBank bank = bankFor(options);
    const QImage &picture = photograph().picture;
    PictureArt art;
    for (auto _ : state) {
        art = convertPicture(picture, options, bank);
        benchmark::DoNotOptimize(art.lines.constData());
    }
    count(state, art, options);
}
BENCHMARK(BM_Convert)->Arg(0)->Arg(1)->ArgName("cp1252")->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return glyphsmith::bench::runBenchmarks<QGuiApplication>(argc, argv, true);
}
