// Banners: a text of twelve characters laid out in a FIGlet font, fitted and drawn in the
// document font, as the Banner dialog's preview does at every key; and the same key typed
// into the dialog itself. A key must be answered within a frame, 16 ms.

#include "banner/banner.h"
#include "banner/bannerdialog.h"
#include "banner/bannerfonts.h"
#include "banner/figlayout.h"
#include "render/linewidths.h"
#include "render/render.h"

#include "benchmain.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>

using namespace glyphsmith;

namespace {

const char *const kFonts[] = {"standard", "big", "banner", "ivrit", "mono12"};
const QByteArray kTexts[] = {"Glyphsmith 1", "Glyphsmith 12"};

void BM_BannerLayoutAndDraw(benchmark::State &state)
{
    const QString name = QLatin1String(kFonts[state.range(0)]);
    state.SetLabel(name.toStdString());
    QString error;
    FigFont font;
    const QString path = findBannerFont(name, &error);
    if (path.isEmpty() || !loadBannerFont(path, &font, &error)) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    const LineMeasure measure;
    qint64 pixels = 0;
    int key = 0;
    for (auto _ : state) {
        const Banner banner = makeBanner(font, kTexts[key++ % 2], RightToLeftPadding::ToWidest);
        const QImage picture = renderText(fitBannerToFont(banner.text, measure), RenderStyle(), &error);
        pixels = qint64(picture.width()) * picture.height();
        benchmark::DoNotOptimize(picture.constBits());
    }
    state.counters["pixels"] = double(pixels);
}
BENCHMARK(BM_BannerLayoutAndDraw)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

// The most a text may ask of the layout: 4096 characters of a font of 256 rows, every glyph
// 64 columns wide with ink at both ends and blanks between, so that lines break at the width
// again and again until the banner reaches its limit and is refused.
void BM_BannerLargestLayout(benchmark::State &state)
{
    QByteArray bytes = "flf2a$ 256 1 70 15 0\n";
    for (int i = 0; i < 102; ++i) {
        for (int r = 0; r < 256; ++r)
            bytes += "|" + QByteArray(62, ' ') + (r == 255 ? "|@@\n" : "|@\n");
    }
    FigFont font;
    QString error;
    if (!font.parse(bytes, &error)) {
        state.SkipWithError(error.toStdString().c_str());
        return;
    }
    std::u32string text;
    for (int i = 0; i < int(kMaxBannerText); ++i)
        text.push_back(i % 7 == 6 ? U' ' : U'x');
    bool refused = false;
    for (auto _ : state) {
        const BannerLayout layout = layOutBanner(font, text);
        refused = !layout.error.isEmpty();
        benchmark::DoNotOptimize(layout.lines.constData());
    }
    state.counters["refused"] = refused;
}
BENCHMARK(BM_BannerLargestLayout)->Unit(benchmark::kMillisecond);

// A key typed into the dialog's text: the whole preview, from the text box to the picture.
void BM_BannerDialogKeystroke(benchmark::State &state)
{
    const LineMeasure measure;
    BannerDialog dialog(measure);
    if (!dialog.setFontName(QStringLiteral("standard"))) {
        state.SkipWithError("the font standard is not installed (scripts/setup-debian.sh installs figlet)");
        return;
    }
    auto *text = dialog.findChild<QLineEdit *>(QStringLiteral("txtText"));
    int key = 0;
    for (auto _ : state) {
        text->setText(QString::fromLatin1(kTexts[key++ % 2]));
        benchmark::DoNotOptimize(dialog.banner().constData());
    }
}
BENCHMARK(BM_BannerDialogKeystroke)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return glyphsmith::bench::runBenchmarks<QApplication>(argc, argv);
}
