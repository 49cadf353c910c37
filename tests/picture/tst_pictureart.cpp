// Picture to Glyphs on small pictures made here, where the best answer is known: the
// glyph art is drawn as a document window draws it and its ink is compared with the picture.

#include "testmain.h"

#include "effects/pictureart.h"
#include "picture/glyphbank.h"
#include "picture/picturefile.h"
#include "render/linewidths.h"
#include "render/render.h"

#include <QImage>
#include <QPainter>

#include <map>

using namespace glyphsmith;

namespace {

PictureOptions optionsFor(GlyphSetKind kind, const QByteArray &own = {})
{
    PictureOptions options;
    options.glyphs = kind;
    options.ownGlyphs = own;
    return options;
}

// The glyph bank of a set at the document window's size, made once per set.
const GlyphBank &bankFor(const PictureOptions &options)
{
    static std::map<QByteArray, GlyphBank> banks;
    QString error;
    const QByteArray glyphs = pictureGlyphs(options, &error);
    auto found = banks.find(glyphs);
    if (found == banks.end()) {
        static const LineMeasure measure(9.75);
        found = banks.emplace(glyphs, makeGlyphBank(glyphs, 9.75, measure)).first;
    }
    return found->second;
}

// A white picture `lines` lines high at 340 pixels wide, so that it is not scaled.
QImage whitePicture(int lines, const GlyphBank &bank)
{
    QImage image(340, lines * bank.lineHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// How much ink each column of the drawn art has, over all its lines (0 to 255 a pixel).
std::vector<int> inkColumns(const QList<QByteArray> &lines)
{
    RenderStyle style;
    style.margin = 0;
    QString error;
    const QImage image = renderText(pictureText(lines), style, &error);
    std::vector<int> columns(std::size_t(std::max(0, image.width())), 0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            columns[std::size_t(x)] += 255 - qGray(image.pixel(x, y));
    return columns;
}

int inkBetween(const std::vector<int> &columns, int from, int to)
{
    int sum = 0;
    for (int x = std::max(0, from); x < std::min<int>(int(columns.size()), to); ++x)
        sum += columns[std::size_t(x)];
    return sum;
}

} // namespace

class TestPictureArt : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void blackBarIsCoveredWhereItIs_data();
    void blackBarIsCoveredWhereItIs();
    void blankPicturesGiveBlankLines_data();
    void blankPicturesGiveBlankLines();
    void invertMirrorsTheTone();
    void toneFollowsTheGradient();
    void onlyTheSetsGlyphsAreUsed_data();
    void onlyTheSetsGlyphsAreUsed();
    void edgesDrawTheOutline();
    void aNewerRequestStopsTheWork();
    void badOptionsAreRefused_data();
    void badOptionsAreRefused();
};

// A black bar on white comes out as glyphs whose ink starts and ends within a few pixels of
// the bar's edges, and no ink outside it.
void TestPictureArt::blackBarIsCoveredWhereItIs_data()
{
    QTest::addColumn<int>("set");
    QTest::addColumn<QByteArray>("own");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("right");
    const int cp1252 = int(GlyphSetKind::Windows1252), ascii = int(GlyphSetKind::Ascii),
              own = int(GlyphSetKind::Own);
    QTest::newRow("Windows-1252, middle") << cp1252 << QByteArray() << 40 << 140;
    QTest::newRow("Windows-1252, at the left edge") << cp1252 << QByteArray() << 0 << 60;
    QTest::newRow("Windows-1252, to the right edge") << cp1252 << QByteArray() << 250 << 340;
    QTest::newRow("Windows-1252, narrow") << cp1252 << QByteArray() << 171 << 183;
    QTest::newRow("ASCII, middle") << ascii << QByteArray() << 97 << 213;
    QTest::newRow("own glyphs #") << own << QByteArray("#") << 40 << 140;
    QTest::newRow("own glyphs l and M") << own << QByteArray("lM") << 123 << 229;
}

void TestPictureArt::blackBarIsCoveredWhereItIs()
{
    QFETCH(int, set);
    QFETCH(QByteArray, own);
    QFETCH(int, left);
    QFETCH(int, right);
    const PictureOptions options = optionsFor(GlyphSetKind(set), own);
    const GlyphBank &bank = bankFor(options);
    QImage picture = whitePicture(4, bank);
    QPainter(&picture).fillRect(QRect(left, 0, right - left, picture.height()), Qt::black);

    const PictureArt art = convertPicture(picture, options, bank);
    QVERIFY2(art.error.isEmpty(), qPrintable(art.error));
    QCOMPARE(art.lines.size(), 4);
    const std::vector<int> ink = inkColumns(art.lines);
    // A column is inked when it has a quarter of the bar's mean ink a column: a glyph with a
    // little ink at the top (an accent) may stand before the bar, as the blurred picture
    // there is grey.
    const int strong = inkBetween(ink, left, right) / (right - left) / 4;
    QVERIFY(strong > 0);
    int first = -1, last = -1;
    for (int x = 0; x < int(ink.size()); ++x)
        if (ink[std::size_t(x)] >= strong) {
            if (first < 0)
                first = x;
            last = x;
        }
    constexpr int kFew = 4;
    QVERIFY2(std::abs(first - left) <= kFew, qPrintable(QStringLiteral("ink starts at %1").arg(first)));
    QVERIFY2(std::abs(last + 1 - right) <= kFew, qPrintable(QStringLiteral("ink ends at %1").arg(last + 1)));
    // The ink within the bar is spread along all of it: no stretch of a third of it is bare.
    const int third = (right - left) / 3;
    for (int x = left; x + third <= right; x += third)
        QVERIFY2(inkBetween(ink, x, x + third) > 0, qPrintable(QStringLiteral("no ink from %1").arg(x)));
}

// White, and a picture with nothing but transparent pixels, give lines without glyphs.
void TestPictureArt::blankPicturesGiveBlankLines_data()
{
    QTest::addColumn<QImage>("picture");
    QImage white(680, 140, QImage::Format_RGB32);
    white.fill(Qt::white);
    QImage clear(200, 100, QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    QTest::newRow("white, scaled down") << white;
    QTest::newRow("transparent") << clear;
}

void TestPictureArt::blankPicturesGiveBlankLines()
{
    QFETCH(QImage, picture);
    const PictureOptions options = optionsFor(GlyphSetKind::Windows1252);
    const GlyphBank &bank = bankFor(options);
    const PictureArt art = convertPicture(picture, options, bank);
    QVERIFY2(art.error.isEmpty(), qPrintable(art.error));
    QCOMPARE(art.lines.size(), pictureLineCount(picture.width(), picture.height(), 340, bank.lineHeight));
    for (const QByteArray &line : art.lines)
        QCOMPARE(line, QByteArray());
}

// Invert gives a picture the glyphs its negative gets, and puts the ink on the light side.
void TestPictureArt::invertMirrorsTheTone()
{
    PictureOptions options = optionsFor(GlyphSetKind::Windows1252);
    const GlyphBank &bank = bankFor(options);
    QImage picture = whitePicture(5, bank);
    {
        QPainter painter(&picture);
        painter.fillRect(QRect(0, 0, 170, picture.height()), Qt::black);
        painter.setBrush(QColor(90, 90, 90));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QPoint(170, picture.height() / 2), 60, 25);
    }
    QImage negative = picture;
    negative.invertPixels();

    const PictureArt plain = convertPicture(picture, options, bank);
    options.invert = true;
    const PictureArt inverted = convertPicture(picture, options, bank);
    options.invert = false;
    const PictureArt ofNegative = convertPicture(negative, options, bank);
    QCOMPARE(inverted.lines, ofNegative.lines);
    QVERIFY(plain.lines != inverted.lines);

    const std::vector<int> plainInk = inkColumns(plain.lines), invertedInk = inkColumns(inverted.lines);
    QVERIFY(inkBetween(plainInk, 0, 100) > 4 * inkBetween(plainInk, 240, 340));
    QVERIFY(inkBetween(invertedInk, 240, 340) > 4 * inkBetween(invertedInk, 0, 100));
}

// A gradient from black to white gives less ink from left to right, third by third.
void TestPictureArt::toneFollowsTheGradient()
{
    for (const GlyphSetKind kind : {GlyphSetKind::Ascii, GlyphSetKind::Windows1252}) {
        const PictureOptions options = optionsFor(kind);
        const GlyphBank &bank = bankFor(options);
        QImage picture = whitePicture(6, bank);
        for (int x = 0; x < picture.width(); ++x) {
            const int v = x * 255 / (picture.width() - 1);
            QPainter(&picture).fillRect(QRect(x, 0, 1, picture.height()), QColor(v, v, v));
        }
        const std::vector<int> ink = inkColumns(convertPicture(picture, options, bank).lines);
        const int first = inkBetween(ink, 0, 113), second = inkBetween(ink, 113, 226),
                  third = inkBetween(ink, 226, 340);
        QVERIFY2(first > second && second > third,
                 qPrintable(QStringLiteral("ink by thirds: %1, %2, %3").arg(first).arg(second).arg(third)));
    }
}

void TestPictureArt::onlyTheSetsGlyphsAreUsed_data()
{
    QTest::addColumn<int>("set");
    QTest::addColumn<QByteArray>("own");
    QTest::addColumn<QByteArray>("allowed");
    QByteArray ascii;
    for (int b = 0x20; b < 0x7F; ++b)
        ascii += char(b);
    QTest::newRow("ASCII") << int(GlyphSetKind::Ascii) << QByteArray() << ascii;
    // Control characters, the soft hyphen and the no-break space are not drawn with.
    QTest::newRow("own") << int(GlyphSetKind::Own) << QByteArray("o#\t\xAD\xA0\x81.") << QByteArray(" o#.");
}

void TestPictureArt::onlyTheSetsGlyphsAreUsed()
{
    QFETCH(int, set);
    QFETCH(QByteArray, own);
    QFETCH(QByteArray, allowed);
    const PictureOptions options = optionsFor(GlyphSetKind(set), own);
    const GlyphBank &bank = bankFor(options);
    QImage picture = whitePicture(4, bank);
    for (int x = 0; x < picture.width(); ++x) {
        const int v = (x * 7) % 256;
        QPainter(&picture).fillRect(QRect(x, x % 30, 1, picture.height() / 2), QColor(v, v, v));
    }
    const PictureArt art = convertPicture(picture, options, bank);
    QVERIFY(!pictureText(art.lines).trimmed().isEmpty());
    for (const QByteArray &line : art.lines)
        for (const char c : line)
            QVERIFY2(allowed.contains(c), qPrintable(QStringLiteral("byte %1").arg(uchar(c), 2, 16)));
}

// With the emphasis on edges, a large black square gets ink along its sides, not inside.
void TestPictureArt::edgesDrawTheOutline()
{
    PictureOptions options = optionsFor(GlyphSetKind::Ascii);
    options.emphasis = PictureEmphasis::Edges;
    const GlyphBank &bank = bankFor(options);
    QImage picture = whitePicture(8, bank);
    QPainter(&picture).fillRect(QRect(80, 0, 180, picture.height()), Qt::black);
    const std::vector<int> ink = inkColumns(convertPicture(picture, options, bank).lines);
    const int atEdges = inkBetween(ink, 70, 90) + inkBetween(ink, 250, 270);
    QVERIFY(atEdges > 3 * inkBetween(ink, 120, 220));
    QVERIFY(atEdges > 3 * (inkBetween(ink, 0, 60) + inkBetween(ink, 280, 340)));
}

// The preview's request stops between lines once a newer one is made.
void TestPictureArt::aNewerRequestStopsTheWork()
{
    const PictureOptions options = optionsFor(GlyphSetKind::Ascii);
    const GlyphBank &bank = bankFor(options);
    const QImage picture = whitePicture(3, bank);
    const std::atomic<unsigned> newest{8};
    const PictureArt stale = convertPicture(picture, options, bank, &newest, 7);
    QVERIFY(stale.cancelled);
    QVERIFY(stale.lines.isEmpty());
    const PictureArt current = convertPicture(picture, options, bank, &newest, 8);
    QVERIFY(!current.cancelled);
    QCOMPARE(current.lines.size(), 3);
}

void TestPictureArt::badOptionsAreRefused_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("message");
    QTest::newRow("width 0") << 0 << QSize(100, 100) << "The width must be from 8 to 4000 pixels, not 0.";
    QTest::newRow("width 100000") << 100000 << QSize(100, 100)
                                  << "The width must be from 8 to 4000 pixels, not 100000.";
    QTest::newRow("a tall picture")
        << 340 << QSize(10, 2000)
        << "At 340 pixels wide the picture would make 4857 lines of glyphs; the most "
           "is 1000 lines and 8 million pixels. Choose a smaller width.";
}

void TestPictureArt::badOptionsAreRefused()
{
    QFETCH(int, width);
    QFETCH(QSize, size);
    QFETCH(QString, message);
    PictureOptions options = optionsFor(GlyphSetKind::Ascii);
    const GlyphBank &bank = bankFor(options);
    options.width = width;
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::black);
    const PictureArt art = convertPicture(picture, options, bank);
    QCOMPARE(art.error, message);
    QVERIFY(art.lines.isEmpty());

    options = optionsFor(GlyphSetKind::Own, " \t\xA0");
    QString error;
    QCOMPARE(pictureGlyphs(options, &error), QByteArray());
    QVERIFY(error.startsWith(QStringLiteral("The glyph set has no glyph to draw with")));
}

GLYPHSMITH_TEST(TestPictureArt)
#include "tst_pictureart.moc"
