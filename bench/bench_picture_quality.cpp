// How like its picture the glyph art of Picture to Glyphs looks, beside the converters of a
// fixed-width grid: chafa, jp2a and libcaca's img2txt. Every picture is first scaled down to
// about a megapixel; then each converter makes text of the same width in pixels and the same
// number of lines, the text is drawn black on white (ours by renderText in the document
// font, theirs in Liberation Mono 9.75 pt at 96 dpi), and the drawing is compared with the
// picture scaled to the drawing's size, both grey and blurred by a Gaussian of sigma 1.5 px
// (the eye at reading distance), by SSIM.
//
// It prints one row per picture, the mean, and on how many pictures ours scores highest;
// with --out DIR it also writes every drawing as PNG, and beside them one picture per
// source with the source and the four drawings side by side, to be checked by eye.
//
// The pictures are every PNG, JPEG and WebP file of at least a megapixel under
// /usr/share/backgrounds (the artwork of gnome-backgrounds and the photographs of
// ukui-wallpapers) and /usr/share/desktop-base (desktop-base), in the order of their paths, a file of the
// same bytes as one before it left out; or the files and folders named on the command line.
//
// Not a Google Benchmark: this measures likeness, not time.

#include "effects/pictureart.h"
#include "picture/glyphbank.h"
#include "picture/picturefile.h"
#include "render/documentfont.h"
#include "render/linewidths.h"
#include "render/render.h"

#include <QCommandLineParser>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

using namespace glyphsmith;

namespace {

constexpr int kDotsPerMeter = 3780; // 96 dpi, as renderText draws
constexpr double kFontSize = 9.75;
constexpr double kBlurSigma = 1.5;
constexpr qint64 kPixels = 1'000'000; // the pictures are scaled down to about this

// ---- grey planes and SSIM ---------------------------------------------------------------

struct Plane
{
    int width = 0;
    int height = 0;
    std::vector<double> v;

    double &at(int x, int y) { return v[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
    double at(int x, int y) const { return v[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
};

// Luma (Rec. 601) of the sRGB values, 0 black to 1 white, transparent pixels laid on white.
Plane grey(const QImage &image)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    Plane plane{argb.width(), argb.height(), std::vector<double>(std::size_t(argb.width()) * argb.height())};
    for (int y = 0; y < argb.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            const double a = qAlpha(row[x]) / 255.0;
            const double luma =
                (0.299 * qRed(row[x]) + 0.587 * qGreen(row[x]) + 0.114 * qBlue(row[x])) / 255.0;
            plane.at(x, y) = luma * a + (1 - a);
        }
    }
    return plane;
}

std::vector<double> gaussian(double sigma, int radius)
{
    std::vector<double> k(std::size_t(2 * radius + 1));
    double sum = 0;
    for (int i = -radius; i <= radius; ++i)
        sum += k[std::size_t(i + radius)] = std::exp(-(i * i) / (2 * sigma * sigma));
    for (double &w : k)
        w /= sum;
    return k;
}

// The plane blurred by a Gaussian of `sigma`, out to three sigma, the edge pixels repeated.
Plane blur(const Plane &in, double sigma)
{
    const int r = int(std::ceil(3 * sigma));
    const std::vector<double> k = gaussian(sigma, r);
    Plane across = in;
    for (int y = 0; y < in.height; ++y)
        for (int x = 0; x < in.width; ++x) {
            double s = 0;
            for (int i = -r; i <= r; ++i)
                s += k[std::size_t(i + r)] * in.at(std::clamp(x + i, 0, in.width - 1), y);
            across.at(x, y) = s;
        }
    Plane out = in;
    for (int y = 0; y < in.height; ++y)
        for (int x = 0; x < in.width; ++x) {
            double s = 0;
            for (int i = -r; i <= r; ++i)
                s += k[std::size_t(i + r)] * across.at(x, std::clamp(y + i, 0, in.height - 1));
            out.at(x, y) = s;
        }
    return out;
}

// The plane filtered by the 11 x 11 window where the window lies wholly inside it.
Plane windowed(const Plane &in, const std::vector<double> &k)
{
    const int n = int(k.size());
    Plane across{in.width - n + 1, in.height, {}};
    across.v.resize(std::size_t(across.width) * across.height);
    for (int y = 0; y < across.height; ++y)
        for (int x = 0; x < across.width; ++x) {
            double s = 0;
            for (int i = 0; i < n; ++i)
                s += k[std::size_t(i)] * in.at(x + i, y);
            across.at(x, y) = s;
        }
    Plane out{across.width, in.height - n + 1, {}};
    out.v.resize(std::size_t(out.width) * out.height);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            double s = 0;
            for (int i = 0; i < n; ++i)
                s += k[std::size_t(i)] * across.at(x, y + i);
            out.at(x, y) = s;
        }
    return out;
}

// SSIM as Wang, Bovik, Sheikh and Simoncelli define it (2004): an 11 x 11 Gaussian window
// of sigma 1.5, C1 = (0.01 L)^2, C2 = (0.03 L)^2 with L = 1, the mean over every window
// inside the pictures.
double ssim(const Plane &a, const Plane &b)
{
    const std::vector<double> k = gaussian(1.5, 5);
    if (a.width < int(k.size()) || a.height < int(k.size()))
        return 0;
    auto product = [](const Plane &p, const Plane &q) {
        Plane r = p;
        for (std::size_t i = 0; i < r.v.size(); ++i)
            r.v[i] = p.v[i] * q.v[i];
        return r;
    };
    const Plane muA = windowed(a, k), muB = windowed(b, k);
    const Plane aa = windowed(product(a, a), k), bb = windowed(product(b, b), k),
                ab = windowed(product(a, b), k);
    constexpr double c1 = 0.01 * 0.01, c2 = 0.03 * 0.03;
    double sum = 0;
    for (std::size_t i = 0; i < muA.v.size(); ++i) {
        const double ma = muA.v[i], mb = muB.v[i];
        const double va = aa.v[i] - ma * ma, vb = bb.v[i] - mb * mb, cov = ab.v[i] - ma * mb;
        sum += ((2 * ma * mb + c1) * (2 * cov + c2)) / ((ma * ma + mb * mb + c1) * (va + vb + c2));
    }
    return sum / double(muA.v.size());
}

// The likeness of a drawing to the picture: the picture scaled to the drawing's size.
double likeness(const QImage &picture, const QImage &drawing)
{
    const QImage scaled = picture.scaled(drawing.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return ssim(blur(grey(scaled), kBlurSigma), blur(grey(drawing), kBlurSigma));
}

// ---- the peers ------------------------------------------------------------------------

// Liberation Mono at 9.75 pt on a 96-dpi page, as a chat in a fixed-width font shows it.
struct Monospace
{
    QFont font;
    double cell = 0; // the advance of every glyph
    int ascent = 0;  // whole pixels above the baseline
    int lineHeight = 0;
};

QImage page(int width, int height)
{
    QImage image(std::max(1, width), std::max(1, height), QImage::Format_RGB32);
    image.setDotsPerMeterX(kDotsPerMeter);
    image.setDotsPerMeterY(kDotsPerMeter);
    image.fill(Qt::white);
    return image;
}

Monospace monospace()
{
    Monospace mono;
    mono.font = QFont(QStringLiteral("Liberation Mono"));
    mono.font.setPointSizeF(kFontSize);
    const QImage probe = page(1, 1);
    const QFontMetricsF metrics(mono.font, &probe);
    mono.cell = metrics.horizontalAdvance(QLatin1Char('M'));
    // The line height rule of renderText: whole pixels above the baseline (rounded down)
    // and below it (rounded up).
    mono.ascent = int(std::floor(metrics.ascent()));
    mono.lineHeight = mono.ascent + int(std::ceil(metrics.descent()));
    return mono;
}

QImage drawMonospace(const QStringList &lines, int columns, int lineCount, const Monospace &mono)
{
    QImage image = page(int(std::lround(columns * mono.cell)), lineCount * mono.lineHeight);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(mono.font);
    painter.setPen(Qt::black);
    for (int i = 0; i < lineCount && i < lines.size(); ++i)
        painter.drawText(QPointF(0, i * mono.lineHeight + mono.ascent), lines[i]);
    return image;
}

// One way of running a peer. In the arguments, %W is the number of columns, %H of lines and
// %F the picture's file (%N the same picture in negative, %G in grey negative).
struct Peer
{
    QString name;
    QString program;
    QStringList arguments;
};

// The options each peer is run with: those that suit black ink on white paper, its best
// symbols as the issue names them, and its most careful work. `--variants` scores the
// others that were tried.
QList<QList<Peer>> peerVariants()
{
    const QString chafa = QStringLiteral("chafa"), jp2a = QStringLiteral("jp2a"),
                  caca = QStringLiteral("img2txt");
    const QStringList chafaBase = {"--format=symbols", "--symbols=ascii", "--colors=none", "--size=%Wx%H",
                                   "--stretch"};
    return {
        {
            // --invert: dark symbols on a light page (chafa's own words for colour mode
            // none); --work 9: its most accurate search.
            {chafa, chafa, chafaBase + QStringList{"--invert", "--work=9", "%F"}},
            {"chafa (no --invert)", chafa, chafaBase + QStringList{"--work=9", "%F"}},
            {"chafa (--invert, --work 5)", chafa, chafaBase + QStringList{"--invert", "%F"}},
            {"chafa (--invert, --work 9, --preprocess off)", chafa,
             chafaBase + QStringList{"--invert", "--work=9", "--preprocess=off", "%F"}},
            {"chafa (--invert, --work 9, --dither diffusion)", chafa,
             chafaBase + QStringList{"--invert", "--work=9", "--dither=diffusion", "%F"}},
        },
        {
            // --background=light: its palette runs from dense for black to blank for white.
            {jp2a, jp2a, {"--size=%Wx%H", "--background=light", "%F"}},
            {"jp2a (--background=dark)", jp2a, {"--size=%Wx%H", "--background=dark", "%F"}},
        },
        {
            // libcaca picks a glyph and two of its sixteen colours for each cell; without
            // the colours, what is left is the glyph, whose density stands for the share of
            // one colour over the other rather than for the tone. Of the ways tried, the
            // picture in grey (the colours then black, greys and white) without dithering
            // (-d none, so that the glyphs follow the picture and not the dither's noise)
            // scores highest; its negative, where a dense glyph would be dark, nearly as
            // high.
            {caca, caca, {"-W", "%W", "-H", "%H", "-d", "none", "-f", "utf8", "%Y"}},
            {"img2txt (grey negative, -d none)",
             caca,
             {"-W", "%W", "-H", "%H", "-d", "none", "-f", "utf8", "%G"}},
            {"img2txt (grey negative, -d fstein)", caca, {"-W", "%W", "-H", "%H", "-f", "utf8", "%G"}},
            {"img2txt (colour, -d none)", caca, {"-W", "%W", "-H", "%H", "-d", "none", "-f", "utf8", "%F"}},
            {"img2txt (colour negative, -d none)",
             caca,
             {"-W", "%W", "-H", "%H", "-d", "none", "-f", "utf8", "%N"}},
            {"img2txt (colour negative, -d fstein)", caca, {"-W", "%W", "-H", "%H", "-f", "utf8", "%N"}},
            {"img2txt (colour negative, -d ordered4)",
             caca,
             {"-W", "%W", "-H", "%H", "-d", "ordered4", "-f", "utf8", "%N"}},
        },
    };
}

// The text a peer printed: its escape sequences (colours, the cursor) and carriage returns
// taken out, one string a line.
QStringList peerLines(const QByteArray &output)
{
    static const QRegularExpression escapes(
        QStringLiteral("\x1b(\\[[0-?]*[ -/]*[@-~]|\\][^\x07\x1b]*(\x07|\x1b\\\\)|.)"));
    QString text = QString::fromUtf8(output);
    text.remove(escapes);
    text.remove(QLatin1Char('\r'));
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// The files the peers read: the scaled picture as PNG, its negative and its grey negative.
struct Inputs
{
    QString picture, negative, grey, greyNegative;
};

QStringList runPeer(const Peer &peer, int columns, int lineCount, const Inputs &inputs, QString *error)
{
    QStringList arguments;
    for (QString a : peer.arguments)
        arguments << a.replace(QLatin1String("%W"), QString::number(columns))
                         .replace(QLatin1String("%H"), QString::number(lineCount))
                         .replace(QLatin1String("%F"), inputs.picture)
                         .replace(QLatin1String("%N"), inputs.negative)
                         .replace(QLatin1String("%Y"), inputs.grey)
                         .replace(QLatin1String("%G"), inputs.greyNegative);
    QProcess process;
    process.start(peer.program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        *error = QStringLiteral("%1 %2 failed: %3")
                     .arg(peer.program, arguments.join(QLatin1Char(' ')),
                          QString::fromLocal8Bit(process.readAllStandardError()));
        return {};
    }
    const QStringList lines = peerLines(process.readAllStandardOutput());
    if (lines.size() != lineCount)
        std::fprintf(stderr, "note: %s made %lld lines, not %d\n", qPrintable(peer.name),
                     qlonglong(lines.size()), lineCount);
    return lines;
}

// ---- ours -----------------------------------------------------------------------------

struct Ours
{
    PictureOptions options;
    GlyphBank bank;
};

// Our glyph art of the picture, drawn by renderText without a margin on a page of the
// text's full width (its lines carry no blanks at their ends); what reaches past that width
// is cut off, and `overshoot` says by how many pixels the widest line passed it.
QImage drawOurs(const Ours &ours, const QImage &picture, double *milliseconds, int *overshoot, QString *error)
{
    QElapsedTimer timer;
    timer.start();
    const PictureArt art = convertPicture(picture, ours.options, ours.bank);
    *milliseconds = double(timer.nsecsElapsed()) / 1e6;
    if (!art.error.isEmpty()) {
        *error = art.error;
        return {};
    }
    RenderStyle style;
    style.fontSize = ours.options.fontSize;
    style.margin = 0;
    const QImage text = renderText(pictureText(art.lines), style, error);
    if (text.isNull())
        return {};
    const int height = int(art.lines.size()) * ours.bank.lineHeight;
    *overshoot = text.width() - ours.options.width;
    if (text.height() != height)
        std::fprintf(stderr, "note: our text is drawn %d pixels high, %lld lines of %d pixels\n",
                     text.height(), qlonglong(art.lines.size()), ours.bank.lineHeight);
    QImage image = page(ours.options.width, height);
    QPainter painter(&image);
    painter.drawImage(0, 0, text);
    return image;
}

// ---- the pictures ---------------------------------------------------------------------

struct Source
{
    QString path;
    QString label; // the path under the folder it was found in
};

QList<Source> findPictures(const QStringList &places)
{
    static const QStringList suffixes = {QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                         QStringLiteral("webp")};
    QList<Source> found;
    for (const QString &place : places) {
        const QFileInfo info(place);
        if (info.isFile()) {
            found.append({info.absoluteFilePath(), info.fileName()});
            continue;
        }
        QList<Source> here;
        const QDir root(place);
        QDirIterator it(place, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (!suffixes.contains(QFileInfo(path).suffix().toLower()))
                continue;
            const QSize size = QImageReader(path).size();
            if (qint64(size.width()) * size.height() < kPixels)
                continue;
            here.append({path, root.relativeFilePath(path)});
        }
        std::sort(here.begin(), here.end(), [](const Source &a, const Source &b) { return a.path < b.path; });
        found += here;
    }
    // The same bytes under another name count once.
    QSet<QByteArray> seen;
    QList<Source> unique;
    for (const Source &s : found) {
        QFile file(s.path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        QCryptographicHash hash(QCryptographicHash::Sha256);
        hash.addData(&file);
        if (!seen.contains(hash.result())) {
            seen.insert(hash.result());
            unique.append(s);
        }
    }
    return unique;
}

// The picture scaled down to about a megapixel, its proportions kept.
QImage readScaled(const QString &path, QString *error)
{
    QSize size = QImageReader(path).size();
    const qint64 area = qint64(size.width()) * size.height();
    if (area > kPixels) {
        const double s = std::sqrt(double(kPixels) / double(area));
        size = QSize(int(std::lround(size.width() * s)), int(std::lround(size.height() * s)));
    }
    QImage picture;
    if (!readPicture(path, &picture, error, size))
        return {};
    if (picture.size() != size)
        picture = picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return picture;
}

QImage sideBySide(const QList<QImage> &images)
{
    constexpr int gap = 8;
    int width = 0, height = 0;
    for (const QImage &i : images) {
        width += i.width() + gap;
        height = std::max(height, i.height());
    }
    QImage all(width - gap, height, QImage::Format_RGB32);
    all.fill(QColor(0xc0, 0xc0, 0xc0));
    QPainter painter(&all);
    int x = 0;
    for (const QImage &i : images) {
        painter.drawImage(x, 0, i);
        x += i.width() + gap;
    }
    return all;
}

QString fileLabel(QString label)
{
    label.replace(QLatin1Char('/'), QLatin1Char('_'));
    return label.left(label.lastIndexOf(QLatin1Char('.')));
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Scores Picture to Glyphs against chafa, jp2a and "
                                                    "img2txt by SSIM of the drawn text and the picture."));
    parser.addHelpOption();
    const QCommandLineOption outOption(
        QStringLiteral("out"), QStringLiteral("Write the drawings as PNG into DIR."), QStringLiteral("DIR"));
    const QCommandLineOption widthOption(QStringLiteral("width"),
                                         QStringLiteral("The text's width in pixels."), QStringLiteral("PX"),
                                         QStringLiteral("340"));
    const QCommandLineOption variantsOption(
        QStringLiteral("variants"), QStringLiteral("Also score the other options tried for each peer."));
    const QCommandLineOption glyphsOption(QStringLiteral("glyphs"),
                                          QStringLiteral("Our glyphs: cp1252 (the default) or ascii, the "
                                                         "peers' set."),
                                          QStringLiteral("SET"), QStringLiteral("cp1252"));
    parser.addOptions({outOption, widthOption, glyphsOption, variantsOption});
    parser.addPositionalArgument(
        QStringLiteral("pictures"),
        QStringLiteral("Pictures or folders (default: those of gnome-backgrounds, ukui-wallpapers "
                       "and desktop-base)."),
        QStringLiteral("[PICTURE|FOLDER...]"));
    parser.process(app);

    Ours ours;
    ours.options.width = parser.value(widthOption).toInt();
    ours.options.fontSize = kFontSize;
    if (parser.value(glyphsOption) == QLatin1String("ascii"))
        ours.options.glyphs = GlyphSetKind::Ascii;
    else if (parser.value(glyphsOption) != QLatin1String("cp1252")) {
        std::fprintf(stderr, "--glyphs takes ascii or cp1252\n");
        return 2;
    }
    QString error;
    if (const QString wrong = checkPictureOptions(ours.options); !wrong.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(wrong));
        return 2;
    }
    const QByteArray glyphs = pictureGlyphs(ours.options, &error);
    ours.bank = makeGlyphBank(glyphs, ours.options.fontSize, LineMeasure(ours.options.fontSize));

    const Monospace mono = monospace();
    if (QFontInfo(mono.font).family() != QLatin1String("Liberation Mono")) {
        std::fprintf(stderr, "Liberation Mono is not installed (scripts/setup-debian.sh installs it)\n");
        return 1;
    }
    const int columns = int(std::lround(ours.options.width / mono.cell));

    QStringList places = parser.positionalArguments();
    if (places.isEmpty())
        places = {QStringLiteral("/usr/share/backgrounds"), QStringLiteral("/usr/share/desktop-base")};
    const QList<Source> sources = findPictures(places);
    if (sources.isEmpty()) {
        std::fprintf(stderr,
                     "no pictures found in %s (scripts/setup-debian.sh installs gnome-backgrounds, "
                     "ukui-wallpapers and desktop-base)\n",
                     qPrintable(places.join(QStringLiteral(", "))));
        return 1;
    }
    const QString out = parser.value(outOption);
    if (!out.isEmpty() && !QDir().mkpath(out)) {
        std::fprintf(stderr, "cannot make the folder %s\n", qPrintable(out));
        return 1;
    }

    QList<QList<Peer>> variants = peerVariants();
    if (!parser.isSet(variantsOption))
        for (QList<Peer> &v : variants)
            v = v.mid(0, 1);
    for (const QList<Peer> &v : variants)
        if (QStandardPaths::findExecutable(v.first().program).isEmpty()) {
            std::fprintf(stderr, "%s is not installed (scripts/setup-debian.sh installs it)\n",
                         qPrintable(v.first().program));
            return 1;
        }
    QTemporaryDir work;

    std::printf("%lld pictures scaled to about %lld pixels, at %d px wide.\n", qlonglong(sources.size()),
                qlonglong(kPixels), ours.options.width);
    std::printf("ours: %s %.2f pt (%lld glyphs, lines of %d px), drawn by renderText.\n",
                qPrintable(documentFontFamily()), kFontSize, qlonglong(glyphs.size()), ours.bank.lineHeight);
    std::printf(
        "peers: %d columns of Liberation Mono %.2f pt (a cell of %.2f px, lines of %d px), reading the\n"
        "picture as PNG (%%F), in grey (%%Y), in negative (%%N) or in grey negative (%%G):\n",
        columns, kFontSize, mono.cell, mono.lineHeight);
    for (const QList<Peer> &v : variants)
        std::printf("  %s %s\n", qPrintable(v.first().program), qPrintable(v.first().arguments.join(' ')));
    std::printf(
        "SSIM after a Gaussian blur of sigma %.1f px; * marks the best of a row. \"paper\" is a page left\n"
        "blank, the score of drawing nothing: on a flat picture SSIM gives a flat page more than a texture\n"
        "of the right tone.\n\n",
        kBlurSigma);

    // The columns: ours, then each peer's ways of running, the others than its first numbered
    // from 2 with a legend.
    QStringList columnsNames = {QStringLiteral("ours")};
    QStringList headings = {QStringLiteral("ours")};
    for (const QList<Peer> &v : variants)
        for (int i = 0; i < v.size(); ++i) {
            columnsNames << v[i].name;
            headings << (i == 0 ? v[i].name : v[i].program + QString::number(i + 1));
            if (i > 0)
                std::printf("%s: %s %s\n", qPrintable(headings.last()), qPrintable(v[i].program),
                            qPrintable(v[i].arguments.join(QLatin1Char(' '))));
        }
    if (headings.size() > 4)
        std::printf("\n");
    const int labelWidth = 42;
    std::printf("%-*s %5s %8s", labelWidth, "picture", "lines", "ours ms");
    for (const QString &heading : headings)
        std::printf(" %8s", qPrintable(heading));
    std::printf(" %8s\n", "paper");

    std::vector<double> sums(std::size_t(columnsNames.size()), 0.0);
    double paperSum = 0;
    int oursBest = 0, scored = 0;
    double slowest = 0, totalMs = 0;
    int widestOvershoot = 0;
    for (const Source &source : sources) {
        const QImage picture = readScaled(source.path, &error);
        if (picture.isNull()) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(source.path), qPrintable(error));
            return 1;
        }
        double ms = 0;
        int overshoot = 0;
        const QImage mine = drawOurs(ours, picture, &ms, &overshoot, &error);
        if (mine.isNull()) {
            std::fprintf(stderr, "%s: ours failed: %s\n", qPrintable(source.path), qPrintable(error));
            return 1;
        }
        slowest = std::max(slowest, ms);
        widestOvershoot = std::max(widestOvershoot, overshoot);
        totalMs += ms;
        const int lineCount = mine.height() / ours.bank.lineHeight;
        const Inputs inputs = {
            work.filePath(QStringLiteral("picture.png")), work.filePath(QStringLiteral("negative.png")),
            work.filePath(QStringLiteral("grey.png")), work.filePath(QStringLiteral("grey-negative.png"))};
        QImage negative = picture.convertToFormat(QImage::Format_RGB32);
        negative.invertPixels();
        if (!picture.save(inputs.picture) || !negative.save(inputs.negative) ||
            !picture.convertToFormat(QImage::Format_Grayscale8).save(inputs.grey) ||
            !negative.convertToFormat(QImage::Format_Grayscale8).save(inputs.greyNegative)) {
            std::fprintf(stderr, "cannot write the pictures into %s\n", qPrintable(work.path()));
            return 1;
        }

        QList<QImage> drawings = {mine};
        for (const QList<Peer> &v : variants)
            for (const Peer &peer : v) {
                const QStringList lines = runPeer(peer, columns, lineCount, inputs, &error);
                if (!error.isEmpty()) {
                    std::fprintf(stderr, "%s\n", qPrintable(error));
                    return 1;
                }
                drawings << drawMonospace(lines, columns, lineCount, mono);
            }
        std::vector<double> scores;
        for (const QImage &d : drawings)
            scores.push_back(likeness(picture, d));
        const double best = *std::max_element(scores.begin(), scores.end());
        std::printf("%-*s %5d %8.0f", labelWidth, qPrintable(source.label.right(labelWidth)), lineCount, ms);
        for (std::size_t i = 0; i < scores.size(); ++i) {
            std::printf(" %7.3f%c", scores[i], scores[i] == best ? '*' : ' ');
            sums[i] += scores[i];
        }
        const double paper = likeness(picture, page(mine.width(), mine.height()));
        paperSum += paper;
        std::printf(" %7.3f\n", paper);
        std::fflush(stdout);
        // Best of the peers as they are run by default (the first variant of each).
        bool wins = true;
        int column = 1;
        for (const QList<Peer> &v : variants) {
            wins = wins && scores[0] > scores[std::size_t(column)];
            column += int(v.size());
        }
        oursBest += wins ? 1 : 0;
        ++scored;

        if (!out.isEmpty()) {
            const QString base = QDir(out).filePath(fileLabel(source.label));
            const QImage shown = picture.scaled(mine.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            shown.save(base + QStringLiteral("-source.png"));
            QList<QImage> row = {shown};
            for (int i = 0; i < drawings.size(); ++i) {
                QString name = columnsNames[i];
                name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("-"));
                drawings[i].save(base + QLatin1Char('-') + name.toLower().remove(QRegularExpression("-$")) +
                                 QStringLiteral(".png"));
                row << drawings[i];
            }
            sideBySide(row).save(base + QStringLiteral(".png"));
        }
    }
    std::printf("%-*s %5s %8.0f", labelWidth, "mean", "", totalMs / scored);
    for (const double s : sums)
        std::printf(" %7.3f ", s / scored);
    std::printf(" %7.3f\n\nours scores highest on %d of %d pictures; the slowest conversion took %.0f ms.\n",
                paperSum / scored, oursBest, scored, slowest);
    if (widestOvershoot > 0)
        std::printf("Our widest line reached %d px past the width; the page cuts it off there.\n",
                    widestOvershoot);
    if (!out.isEmpty())
        std::printf(
            "The drawings are in %s: for each picture the source, ours, then the peers in the table's "
            "order.\n",
            qPrintable(QDir(out).absolutePath()));
    return 0;
}
