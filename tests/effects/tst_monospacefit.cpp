// Fit Monospace Art, measured from pictures drawn as a document window draws them: where each
// character starts is found in the picture of its line, not taken from the measure that
// placed it. Real art comes from the programs that scripts/setup-debian.sh installs (figlet,
// boxes, cowsay); without them those tests are skipped with a message.

#include "testmain.h"

#include "effects/monospacefit.h"
#include "render/linewidths.h"
#include "render/render.h"
#include "text/lines.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>

#include <cmath>
#include <limits>
#include <optional>
#include <vector>

using namespace glyphsmith;

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\xa0' || c == '\t';
}

// The ink of a picture of one line drawn without a margin, pixel by pixel (0 paper, 255 ink).
struct Ink
{
    int width = 0;
    int height = 0;
    int from = 0; // the columns before it were not read and count as paper
    std::vector<int> pixels;
};

// Only the columns from `from` on are read; those before it are left as paper.
Ink inkOf(QByteArrayView line, int from = 0)
{
    RenderStyle style;
    style.margin = 0;
    QString error;
    const QImage image = renderText(line, style, &error);
    Ink ink;
    if (image.isNull() || image.format() != QImage::Format_Indexed8)
        return ink;
    ink.width = image.width();
    ink.height = image.height();
    ink.pixels.resize(size_t(ink.width) * size_t(ink.height));
    ink.from = std::max(0, from);
    const QList<QRgb> colours = image.colorTable();
    for (int y = 0; y < ink.height; ++y) {
        const uchar *row = image.constScanLine(y);
        for (int x = ink.from; x < ink.width; ++x)
            ink.pixels[size_t(y) * size_t(ink.width) + size_t(x)] = 255 - qGray(colours.value(row[x]));
    }
    return ink;
}

// The x of the middle of the ink that `with` has and `without` lacks; nothing without any.
std::optional<double> middleOfAddedInk(const Ink &with, const Ink &without)
{
    double mass = 0, moment = 0;
    for (int y = 0; y < with.height; ++y) {
        for (int x = with.from; x < with.width; ++x) {
            int added = with.pixels[size_t(y) * size_t(with.width) + size_t(x)];
            if (x < without.width && y < without.height)
                added -= without.pixels[size_t(y) * size_t(without.width) + size_t(x)];
            if (added > 0) {
                mass += added;
                moment += added * (x + 0.5);
            }
        }
    }
    if (mass < 1)
        return std::nullopt;
    return moment / mass;
}

// Where each non-blank character of a line starts, found in pictures: the line drawn up to
// and including the character against drawn up to the one before, gives the character's own
// ink; the middle of that ink, less the middle of the character's ink drawn alone at the
// start of a line, is where its pen stood. Nothing for a character without ink.
std::vector<std::optional<double>> startsInPicture(QByteArrayView line)
{
    static std::optional<double> alone[256];
    static bool known[256] = {};
    std::vector<std::optional<double>> starts;
    Ink before;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const uchar c = uchar(line[i]);
        if (isBlank(char(c)))
            continue;
        if (!known[c]) {
            const char one = char(c);
            alone[c] = middleOfAddedInk(inkOf(QByteArrayView(&one, 1)), Ink());
            known[c] = true;
        }
        // The character's ink lies after the line before it, but for an overhang or a
        // kerning far smaller than this: only that end of the picture is read.
        constexpr int kReach = 24;
        const Ink with = inkOf(line.first(i + 1), before.width - kReach);
        const std::optional<double> middle = middleOfAddedInk(with, before);
        starts.push_back(middle && alone[c] ? std::optional<double>(*middle - *alone[c]) : std::nullopt);
        before = with;
    }
    return starts;
}

// The width of a blank in the picture: how far a bar after a hundred spaces stands from a
// bar alone, by a hundred (one space would be off by the quarter pixel a glyph is drawn on).
double blankInPicture()
{
    const Ink bar = inkOf("|");
    const QByteArray spaced = QByteArray(100, ' ') + '|';
    return (*middleOfAddedInk(inkOf(spaced), Ink()) - *middleOfAddedInk(bar, Ink())) / 100;
}

// Each non-blank character's column in art laid out in cells (tabs at every 8th).
std::vector<qsizetype> columnsOf(QByteArrayView line)
{
    std::vector<qsizetype> columns;
    qsizetype column = 0;
    for (const char c : line) {
        if (c == '\t') {
            column = (column / 8 + 1) * 8;
        } else {
            if (!isBlank(c))
                columns.push_back(column);
            ++column;
        }
    }
    return columns;
}

QList<QByteArray> linesOf(QByteArrayView text)
{
    QList<QByteArray> lines;
    forEachLine(text, [&](QByteArrayView body, QByteArrayView) { lines.append(body.toByteArray()); });
    return lines;
}

struct Share
{
    qint64 placed = 0;
    qint64 glyphs = 0;
    qint64 unseen = 0; // characters without ink of their own, left out
    Share &operator+=(const Share &o)
    {
        placed += o.placed;
        glyphs += o.glyphs;
        unseen += o.unseen;
        return *this;
    }
    double percent() const { return glyphs ? 100.0 * double(placed) / double(glyphs) : 100.0; }
};

// How many characters of `drawn` start within half a blank of their column in `art` times
// `cell`, in pictures of `drawn`; `drawn` is `art` itself or `art` fitted.
Share shareInPictures(QByteArrayView art, QByteArrayView drawn, double cell)
{
    static const double half = blankInPicture() / 2;
    const QList<QByteArray> artLines = linesOf(art);
    const QList<QByteArray> drawnLines = linesOf(drawn);
    Share share;
    if (artLines.size() != drawnLines.size())
        return {0, 1, 0};
    for (qsizetype l = 0; l < artLines.size(); ++l) {
        const std::vector<qsizetype> columns = columnsOf(artLines[l]);
        const std::vector<std::optional<double>> starts = startsInPicture(drawnLines[l]);
        if (columns.size() != starts.size())
            return {0, 1, 0};
        for (size_t i = 0; i < columns.size(); ++i) {
            if (!starts[i]) {
                ++share.unseen;
                continue;
            }
            ++share.glyphs;
            share.placed += std::abs(*starts[i] - double(columns[i]) * cell) <= half ? 1 : 0;
        }
    }
    return share;
}

QByteArray run(const QString &program, const QStringList &arguments, const QByteArray &input = {})
{
    QProcess process;
    process.start(program, arguments);
    process.write(input);
    process.closeWriteChannel();
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    return process.readAllStandardOutput();
}

// A corpus of art: each piece fitted, and the shares before and after, from pictures.
struct Corpus
{
    Share before, after;
    double leastCell = std::numeric_limits<double>::max();
    double mostCell = 0;
    QStringList worst;     // the pieces below the bar, with their share after
    QStringList unoffered; // the pieces that do not look like art

    void add(const QString &name, const QByteArray &art, const LineMeasure &measure, double bar)
    {
        const FittedText fitted = fitMonospaceArt(art, FitOptions(), measure);
        QVERIFY2(!fitted.refused && !fitted.text.isEmpty(), qPrintable(name));
        if (!looksLikeMonospaceArt(art))
            unoffered << name;
        leastCell = std::min(leastCell, fitted.cell);
        mostCell = std::max(mostCell, fitted.cell);
        before += shareInPictures(art, art, fitted.cell);
        const Share piece = shareInPictures(art, fitted.text, fitted.cell);
        after += piece;
        if (piece.percent() < bar)
            worst << QStringLiteral("%1 %2%").arg(name).arg(piece.percent(), 0, 'f', 1);
    }

    void report(const char *what, double bar) const
    {
        qInfo("%s: %lld characters, unfitted %.1f%%, fitted %.1f%% within half a blank (cells %.2f to %.2f "
              "px; %lld without ink left out)",
              what, qlonglong(after.glyphs), before.percent(), after.percent(), leastCell, mostCell,
              qlonglong(after.unseen));
        if (!unoffered.isEmpty())
            qInfo("  not offered a fit: %s", qPrintable(unoffered.join(QLatin1String(", "))));
        if (!worst.isEmpty())
            qInfo("  below %.0f%%: %s", bar, qPrintable(worst.join(QLatin1String(", "))));
        QVERIFY2(after.percent() >= bar,
                 qPrintable(QStringLiteral("%1: %2%").arg(QLatin1String(what)).arg(after.percent())));
        QVERIFY(leastCell >= 7.0 && mostCell <= 8.5);
        // Every character of this art has ink: one found without is a picture that failed.
        QCOMPARE(after.unseen, 0);
    }
};

const char kArtText[] = "Glyph Art!";
const char kBoxText[] = "Hello, World!\nGlyph art";
const char kCowText[] = "Hello, World! Glyph art keeps its shape.";

// Random art of the bytes art is made of: blanks, tabs, drawing characters, letters, the
// no-break space and bytes of the upper half, with every line end.
QByteArray randomArt(QRandomGenerator &random)
{
    static const QByteArray kBytes =
        QByteArrayLiteral("     \t\xa0_|/\\()<>-=+*#~^'`.,:;oOxXWMmiIl1@%&\xab\xbb\xb7\xad\x01");
    static const char *const kEnds[] = {"\r\n", "\n", "\r"};
    QByteArray art;
    const int lines = random.bounded(1, 12);
    for (int l = 0; l < lines; ++l) {
        const int length = random.bounded(0, 70);
        for (int i = 0; i < length; ++i)
            art.append(kBytes[random.bounded(int(kBytes.size()))]);
        if (l + 1 < lines || random.bounded(2))
            art.append(kEnds[random.bounded(3)]);
    }
    return art;
}

QByteArray withoutBlanks(QByteArrayView text)
{
    QByteArray out;
    for (const char c : text) {
        if (!isBlank(c))
            out.append(c);
    }
    return out;
}

} // namespace

class MonospaceFitTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // figlet's banners in every font of the figlet package.
    void figletFonts()
    {
        const QFileInfoList fonts = QDir(QStringLiteral("/usr/share/figlet"))
                                        .entryInfoList({QStringLiteral("*.flf")}, QDir::Files, QDir::Name);
        if (fonts.isEmpty() || !QFileInfo::exists(QStringLiteral("/usr/bin/figlet")))
            QSKIP("figlet is not installed (scripts/setup-debian.sh)");
        const LineMeasure measure;
        Corpus corpus;
        for (const QFileInfo &font : fonts) {
            const QByteArray art = run(QStringLiteral("/usr/bin/figlet"),
                                       {QStringLiteral("-w"), QStringLiteral("120"), QStringLiteral("-f"),
                                        font.filePath(), QLatin1String(kArtText)});
            QVERIFY2(!art.isEmpty(), qPrintable(font.fileName()));
            corpus.add(font.baseName(), art, measure, 98);
        }
        corpus.report("figlet", 98);
    }

    // Every design of boxes around a small text.
    void boxesDesigns()
    {
        if (!QFileInfo::exists(QStringLiteral("/usr/bin/boxes")))
            QSKIP("boxes is not installed (scripts/setup-debian.sh)");
        const QList<QByteArray> designs =
            run(QStringLiteral("/usr/bin/boxes"), {QStringLiteral("-q"), QStringLiteral("(all)")})
                .trimmed()
                .split('\n');
        QVERIFY(designs.size() > 10);
        const LineMeasure measure;
        Corpus corpus;
        for (const QByteArray &design : designs) {
            const QByteArray art =
                run(QStringLiteral("/usr/bin/boxes"),
                    {QStringLiteral("-d"), QString::fromLatin1(design.trimmed())}, kBoxText);
            QVERIFY2(!art.isEmpty(), design.constData());
            corpus.add(QString::fromLatin1(design), art, measure, 97);
        }
        corpus.report("boxes", 97);
    }

    // Every cow of cowsay, saying a sentence.
    void cowsayCows()
    {
        const QFileInfoList cows = QDir(QStringLiteral("/usr/share/cowsay/cows"))
                                       .entryInfoList({QStringLiteral("*.cow")}, QDir::Files, QDir::Name);
        if (cows.isEmpty() || !QFileInfo::exists(QStringLiteral("/usr/games/cowsay")))
            QSKIP("cowsay is not installed (scripts/setup-debian.sh)");
        const LineMeasure measure;
        Corpus corpus;
        for (const QFileInfo &cow : cows) {
            const QByteArray art = run(QStringLiteral("/usr/games/cowsay"),
                                       {QStringLiteral("-f"), cow.filePath(), QLatin1String(kCowText)});
            QVERIFY2(!art.isEmpty(), qPrintable(cow.fileName()));
            corpus.add(cow.baseName(), art, measure, 90);
        }
        corpus.report("cowsay", 90);
    }

    // Wide glyphs push the characters after them right, and the next gap takes the excess
    // back: the bars after a run of W's and after blanks only stand in one column.
    void wideGlyphsDoNotDrift()
    {
        const QByteArray art = "WWWWWW    |\r\n          |\r\n@@@@ mm   |\r\n";
        FitOptions options;
        options.cell = 7.8;
        const FittedText fitted = fitMonospaceArt(art, options, LineMeasure());
        const QList<QByteArray> lines = linesOf(fitted.text);
        QCOMPARE(lines.size(), 3);
        for (const QByteArray &line : lines) {
            const std::vector<std::optional<double>> starts = startsInPicture(line);
            QVERIFY(!starts.empty() && starts.back());
            QVERIFY2(std::abs(*starts.back() - 10 * 7.8) <= blankInPicture() / 2,
                     qPrintable(QString::number(*starts.back())));
        }
        // The W's themselves are pushed: each starts where the one before it ends.
        QCOMPARE(lines[0].left(6), QByteArray("WWWWWW"));
    }

    // Whatever the art, a fit changes blanks only: the rest of every line stays in order,
    // line ends and all, with the cell chosen or given.
    void changesNothingButBlanks()
    {
        const LineMeasure measure;
        QRandomGenerator random(28);
        for (int i = 0; i < 300; ++i) {
            const QByteArray art = randomArt(random);
            FitOptions options;
            options.cell = i % 3 == 0 ? 0.0 : 4.0 + random.bounded(12.0);
            const FittedText fitted = fitMonospaceArt(art, options, measure);
            QVERIFY(!fitted.refused);
            QCOMPARE(fitted.size, fitted.text.size());
            const QList<QByteArray> artLines = linesOf(art);
            const QList<QByteArray> fittedLines = linesOf(fitted.text);
            QCOMPARE(fittedLines.size(), artLines.size());
            for (qsizetype l = 0; l < artLines.size(); ++l)
                QCOMPARE(withoutBlanks(fittedLines[l]), withoutBlanks(artLines[l]));
            // The line ends are the art's, in order.
            QByteArray ends, fittedEnds;
            forEachLine(art, [&](QByteArrayView, QByteArrayView end) { ends.append(end); });
            forEachLine(fitted.text, [&](QByteArrayView, QByteArrayView end) { fittedEnds.append(end); });
            QCOMPARE(fittedEnds, ends);
            QVERIFY(fitted.cell > 0);
        }
    }

    // The offer of a fit: art drawn for a fixed-width font, and not prose.
    void looksLikeArt_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("art");
        QTest::newRow("figlet") << QByteArray("  ____ _             _     \n"
                                              " / ___| |_   _ _ __ | |__  \n"
                                              "| |  _| | | | | '_ \\| '_ \\ \n"
                                              "| |_| | | |_| | |_) | | | |\n"
                                              " \\____|_|\\__, | .__/|_| |_|\n"
                                              "          |___/|_|         \n")
                                << true;
        QTest::newRow("cow") << QByteArray(" _______\r\n< Moo. >\r\n -------\r\n        \\   ^__^\r\n"
                                           "         \\  (oo)\\_______\r\n            (__)\\       )\\/\\\r\n"
                                           "                ||----w |\r\n                ||     ||\r\n")
                             << true;
        QTest::newRow("box")
            << QByteArray("/**************/\n/* Hello      */\n/* Glyph art  */\n/**************/\n") << true;
        QTest::newRow("table in columns") << QByteArray("name      size   kind\nrabbit    12     art\n"
                                                        "cat       7      art\nframe     120    border\n")
                                          << true;
        QTest::newRow("art after a paragraph")
            << QByteArray("A picture follows.\n\n (\\_/)\n (='.'=)\n (\")_(\")\n") << true;
        QTest::newRow("prose")
            << QByteArray("Almost all text art in the world was drawn for a fixed-width font, and in a\n"
                          "proportional font it falls apart. Tried as a new user would, opening such art\n"
                          "gives a broken picture, and fixing it by hand takes an hour of adding spaces.\n")
            << false;
        QTest::newRow("prose with two spaces after full stops")
            << QByteArray("It was late.  The lamp burned low and the street was quiet.  Nobody came\n"
                          "by.  She waited, then wrote the letter again.  It said the same things,\n"
                          "in the same order.  At last she slept.  Morning came grey and wet, and\n"
                          "the letter lay where she had left it.\n")
            << false;
        QTest::newRow("indented quotation")
            << QByteArray("    We shall not cease from exploration, and the end of all our\n"
                          "    exploring will be to arrive where we started and know the place\n"
                          "    for the first time, as the poem has it, in its own good time.\n")
            << false;
        QTest::newRow("list") << QByteArray(
                                     "- open the file\n- choose the font\n- save it (twice)\n- close\n")
                              << false;
        QTest::newRow("two lines of art") << QByteArray("(\\_/)\n(='.'=)\n") << false;
        QTest::newRow("empty") << QByteArray() << false;
    }
    void looksLikeArt()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, art);
        QCOMPARE(looksLikeMonospaceArt(text), art);
    }

    // Prose that Debian ships, the licences, paragraph by paragraph, forms to fill in and
    // paragraphs in boxes of asterisks among them: none is taken for art.
    void licencesAreNotArt()
    {
        const QFileInfoList files =
            QDir(QStringLiteral("/usr/share/common-licenses")).entryInfoList(QDir::Files, QDir::Name);
        if (files.isEmpty())
            QSKIP("no licences in /usr/share/common-licenses");
        qint64 paragraphs = 0;
        QStringList art;
        for (const QFileInfo &file : files) {
            const QByteArray text = glyphsmith::testing::readFile(file.filePath());
            QList<QByteArray> block;
            auto check = [&] {
                if (block.isEmpty())
                    return;
                ++paragraphs;
                const QByteArray joined = block.join('\n');
                if (looksLikeMonospaceArt(joined))
                    art << file.fileName() + QLatin1Char('\n') + QString::fromLatin1(joined);
                block.clear();
            };
            for (const QByteArray &line : linesOf(text)) {
                if (line.trimmed().isEmpty())
                    check();
                else
                    block.append(line);
            }
            check();
        }
        qInfo("%lld paragraphs of %lld licences", paragraphs, qlonglong(files.size()));
        QVERIFY2(art.isEmpty(), qPrintable(art.join(QLatin1String("\n\n"))));
    }

    // A given cell is used as it is; a chosen one is within the range at every size.
    void cellChoice()
    {
        const QByteArray art = "  ____ \n / ___|\n| |  _ \n| |_| |\n \\____|\n";
        const LineMeasure measure;
        FitOptions options;
        options.cell = 10;
        QCOMPARE(fitMonospaceArt(art, options, measure).cell, 10.0);
        for (const double size : {9.75, 20.0}) {
            const LineMeasure sized(size);
            const FitCellRange range = fitCellRange(size);
            const double cell = chooseFitCell(art, size, sized);
            QVERIFY(cell >= range.least && cell <= range.most);
        }
        QCOMPARE(fitCellRange(9.75).preferred, 7.8);
        const FittedLines lines = fitMonospaceLines(linesOf(art), 9.75, measure);
        QCOMPARE(lines.lines.size(), 5);
        QCOMPARE(lines.lines, linesOf(fitMonospaceArt(art, {lines.cell, 9.75}, measure).text));
    }
};

GLYPHSMITH_TEST(MonospaceFitTest)
#include "tst_monospacefit.moc"
