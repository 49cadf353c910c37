// Pictures that are not what they claim, read by glyphsmith-cli picture: each gets a message
// naming the file and the problem, before anything of the size a header claims is made.

#include "testmain.h"

#include "picture/glyphbank.h"
#include "picture/picturefile.h"
#include "render/linewidths.h"
#include "render/render.h"
#include "text/codec.h"

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

using namespace glyphsmith;
using glyphsmith::testing::writeFile;

namespace {

// Computes the CRC-32 that PNG chunks carry, one bit at a time: it starts from all ones and
// inverts the result at the end. The mask `0u - (crc & 1u)` is all ones when the low bit is set
// and zero otherwise, so the constant is XORed in only after shifting out a 1.
quint32 crc32(QByteArrayView bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        crc ^= uchar(c);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Writes `value` into four bytes starting at `at`, most significant byte first, as PNG stores its
// integers. For example, 30000 (0x7530) becomes 00 00 75 30. The caller must make sure `at + 3` is
// inside `bytes`.
void putBigEndian(QByteArray &bytes, qsizetype at, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char(value >> (24 - 8 * i));
}

// A small real PNG whose header claims `width` x `height` pixels, its checksum right, so that
// only the size gives it away: what a decompression bomb shows before it is decoded.
QByteArray pngClaiming(quint32 width, quint32 height)
{
    // Encodes a real 16 x 16 image first, so every byte after the header is valid and only the
    // claimed size is false.
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::white);
    QByteArray png = pngBytes(image);
    // A PNG starts with an 8-byte signature and then the IHDR chunk: its length at 8, its type at
    // 12 and its data at 16. The width is at 16 and the height at 20.
    putBigEndian(png, 16, width);
    putBigEndian(png, 20, height);
    // The IHDR checksum covers the 4-byte type and the 13 bytes of data, offsets 12 to 28, and is
    // stored at 29. Without recomputing it, a reader could refuse the file for a bad checksum
    // instead of for its size.
    putBigEndian(png, 29, crc32(QByteArrayView(png).sliced(12, 17)));
    return png;
}

// The result of one run of the command-line tool. An exit code of -1 means it did not finish
// within the wait, and -2 means it did not exit normally.
struct Run
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

Run runCli(const QStringList &args, const QString &folder)
{
    QProcess p;
    p.setWorkingDirectory(folder);
    p.start(QStringLiteral(GLYPHSMITH_CLI), args);
    Run r;
    // On a timeout the run is returned with exit code -1 and empty output, which makes every
    // caller's exit-code comparison fail.
    if (!p.waitForFinished(60000))
        return r;
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

} // namespace

class TestPictureFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void hostilePicturesAreRefused_data();
    void hostilePicturesAreRefused();
    void badOptionsAreUsageErrors_data();
    void badOptionsAreUsageErrors();
    void thePictureIsPrintedInTheChosenEncoding();
};

// Each row pairs file bytes with text that the error must contain. The same rows are checked
// against the in-process reader and against the command-line tool.
void TestPictureFile::hostilePicturesAreRefused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("message");
    QImage photo(300, 200, QImage::Format_RGB32);
    photo.fill(QColor(40, 90, 160));
    const QByteArray png = pngBytes(photo);
    QTest::newRow("not a picture") << QByteArray("just some text\r\n")
                                   << "is not a picture that can be read here";
    QTest::newRow("empty") << QByteArray() << "is not a picture that can be read here";
    // Cutting the PNG in half keeps a valid header, so the failure has to come from decoding and
    // not from recognising the format.
    QTest::newRow("truncated PNG") << png.left(png.size() / 2) << "cannot be read";
    // The first 33 bytes are exactly the signature plus the whole IHDR chunk: the size is known,
    // but there is no image data.
    QTest::newRow("PNG header only") << png.left(33) << "cannot be read";
    // 30000 x 30000 is 900 million pixels, which breaks both limits named in the message.
    QTest::newRow("30000 x 30000")
        << pngClaiming(30000, 30000)
        << "is 30000 x 30000 pixels; the largest picture read has 50 million pixels and "
           "20000 pixels on a side.";
    // 40000 x 8 is only 320000 pixels, so this row is refused by the side limit of 20000 alone.
    QTest::newRow("a side too long") << pngClaiming(40000, 8) << "is 40000 x 8 pixels;";
    // 8000 x 8000 is 64 million pixels, with both sides under 20000, so only the 50-million pixel
    // limit refuses it.
    QTest::newRow("8000 x 8000, a bomb's size") << pngClaiming(8000, 8000) << "is 8000 x 8000 pixels;";
}

void TestPictureFile::hostilePicturesAreRefused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, message);
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath(QStringLiteral("art.png")), bytes));

    QImage picture;
    QString error;
    // The reader is given the bytes and a display name. The error must begin with that name, and
    // the output image must stay null.
    QVERIFY(!readPictureBytes(bytes, QStringLiteral("art.png"), &picture, &error));
    QVERIFY2(error.startsWith(QStringLiteral("art.png")) && error.contains(message), qPrintable(error));
    QVERIFY(picture.isNull());

    // The tool is run in the temporary folder so that the relative name art.png resolves to the
    // file just written.
    const Run r = runCli({QStringLiteral("picture"), QStringLiteral("art.png")}, dir.path());
    // Exit code 1 marks a picture that cannot be read, and nothing may reach standard output
    // before the refusal.
    QCOMPARE(r.exitCode, 1);
    QCOMPARE(r.out, QByteArray());
    QVERIFY2(r.err.contains("art.png") && r.err.contains(message.toUtf8()), r.err.constData());
}

// Every row passes a valid 40 x 40 picture with one bad option, so the option alone causes the
// failure.
void TestPictureFile::badOptionsAreUsageErrors_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QByteArray>("message");
    QTest::newRow("width 0") << QStringList{"--width", "0"}
                             << QByteArray("The width must be from 8 to 4000 pixels, not 0");
    QTest::newRow("width 100000") << QStringList{"--width", "100000"}
                                  << QByteArray("The width must be from 8 to 4000 pixels, not 100000");
    QTest::newRow("width not a number") << QStringList{"--width", "wide"} << QByteArray("not \"wide\"");
    QTest::newRow("no glyph") << QStringList{"--glyphs", " "}
                              << QByteArray("The glyph set has no glyph to draw with");
    QTest::newRow("glyphs outside Windows-1252 only")
        << QStringList{"--glyphs", QStringLiteral("\u2588\u2591")}
        << QByteArray("The glyph set has no glyph");
    QTest::newRow("font size 0") << QStringList{"--font-size", "0"} << QByteArray("--font-size");
}

void TestPictureFile::badOptionsAreUsageErrors()
{
    QFETCH(QStringList, args);
    QFETCH(QByteArray, message);
    QTemporaryDir dir;
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(Qt::black);
    QVERIFY(writeFile(dir.filePath(QStringLiteral("art.png")), pngBytes(image)));
    const Run r =
        runCli(QStringList{QStringLiteral("picture"), QStringLiteral("art.png")} + args, dir.path());
    // Exit code 2 separates usage errors from the code 1 given to unreadable pictures.
    QCOMPARE(r.exitCode, 2);
    QCOMPARE(r.out, QByteArray());
    QVERIFY2(r.err.contains(message), r.err.constData());
}

// The tool prints what the conversion makes in process, in Windows-1252 or UTF-8.
void TestPictureFile::thePictureIsPrintedInTheChosenEncoding()
{
    QTemporaryDir dir;
    // A 170 x 60 checkerboard of 20 x 15 squares: a pixel is black when `x / 20 + y / 15` is odd.
    // This gives enough contrast for the art to have visible glyphs.
    QImage image(170, 60, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int x = 0; x < 170; ++x)
        for (int y = 0; y < 60; ++y)
            if ((x / 20 + y / 15) % 2)
                image.setPixel(x, y, qRgb(0, 0, 0));
    QVERIFY(writeFile(dir.filePath(QStringLiteral("board.png")), pngBytes(image)));
    PictureOptions options;
    const LineMeasure measure(options.fontSize);
    QString error;
    // The expected art is built in process with default options, the same steps the tool should
    // take. The error from `pictureGlyphs` is not checked here.
    const GlyphBank bank = makeGlyphBank(pictureGlyphs(options, &error), options.fontSize, measure);
    const PictureArt art = convertPicture(image, options, bank);
    // 60 of 170 pixels high at 340 pixels wide: 120 pixels, in lines of the font's height.
    QCOMPARE(art.lines.size(), int(std::lround(120.0 / bank.lineHeight)));
    const QByteArray expected = pictureText(art.lines);
    // This guards against output that is nearly empty, which would match trivially.
    QVERIFY(expected.trimmed().size() > 100);

    const Run plain = runCli({QStringLiteral("picture"), QStringLiteral("board.png")}, dir.path());
    QCOMPARE(plain.err, QByteArray());
    QCOMPARE(plain.exitCode, 0);
    // With no options, the tool's output must equal the in-process art byte for byte.
    QCOMPARE(plain.out, expected);
    // `--encoding` is given before the subcommand and `--glyphs` after it. The comparison holds
    // only if the cp1252 glyph set draws the same art as the default options.
    const Run utf8 =
        runCli({QStringLiteral("--encoding"), QStringLiteral("utf-8"), QStringLiteral("picture"),
                QStringLiteral("board.png"), QStringLiteral("--glyphs"), QStringLiteral("cp1252")},
               dir.path());
    QCOMPARE(utf8.exitCode, 0);
    QCOMPARE(utf8.out, cp1252::toUtf8(expected));
}

GLYPHSMITH_TEST(TestPictureFile)
#include "tst_picturefile.moc"
