// glyphsmith-cli render end to end: the real tool draws small texts, and the tests look at
// the pictures it writes, its exit status and its message on standard error.

#include "testmain.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace {

using glyphsmith::testing::writeFile;

// Outcome of one run of the tool; exitCode stays -1 when the tool does not start, runs past the
// timeout or crashes, so a later QCOMPARE against 0, 1 or 2 fails instead of passing on stale
// data.
struct Run
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Runs the tool with "render" put before the given arguments and feeds it `input` on standard
// input; out and err are only filled after a normal exit within 60 seconds, otherwise the process
// is killed and reaped and the empty Run is returned.
Run render(const QStringList &args, const QByteArray &input = {},
           const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
{
    Run r;
    QProcess p;
    p.setProcessEnvironment(environment);
    p.start(QStringLiteral(GLYPHSMITH_CLI), QStringList{QStringLiteral("render")} + args);
    if (!p.waitForStarted())
        return r;
    // Standard input is closed right after the write, so a tool reading "-" sees end of input;
    // left open, such a tool would wait until the timeout.
    p.write(input);
    p.closeWriteChannel();
    // A crash counts as failure too: its exit code means nothing, so it is not copied.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.exitCode = p.exitCode();
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

// Ink is any pixel clearly darker than white paper; antialiased edges are pale.
bool isInk(QRgb pixel)
{
    // Gray runs from 0 to 255: a pale edge pixel of gray 200 is not ink, a dark stroke of gray 40
    // is.
    return qGray(pixel) < 160;
}

// Where `a` has ink that `b` lacks within `reach` pixels, or "" when there is none.
QString strayInk(const QImage &a, const QImage &b, int reach)
{
    // Scans `a` row by row and stops at the first ink pixel with no ink in the (2·reach+1)² window
    // around the same spot in `b`; with reach 1 that is a 3×3 square of nine pixels.
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (!isInk(a.pixel(x, y)))
                continue;
            bool matched = false;
            for (int dy = -reach; dy <= reach && !matched; ++dy) {
                for (int dx = -reach; dx <= reach && !matched; ++dx) {
                    const int bx = x + dx, by = y + dy;
                    // valid() keeps the window inside `b` at the edges; a position outside counts
                    // as no ink there.
                    matched = b.valid(bx, by) && isInk(b.pixel(bx, by));
                }
            }
            // The coordinates end up in the QCOMPARE failure message, so a failing test names a
            // pixel to look at.
            if (!matched)
                return QStringLiteral("(%1, %2)").arg(x).arg(y);
        }
    }
    return {};
}

// Same size, and ink in the same places give or take a pixel of antialiasing.
void compareInk(const QImage &actual, const QImage &expected)
{
    // Null images are rejected first, since strayInk would find nothing to loop over and report
    // them as matching.
    QVERIFY(!actual.isNull());
    QVERIFY(!expected.isNull());
    QCOMPARE(actual.size(), expected.size());
    // Both directions are needed: the first only proves that every ink pixel of `actual` is near
    // ink in `expected`, so a picture missing strokes would still pass it.
    QCOMPARE(strayInk(actual, expected, 1), QString());
    QCOMPARE(strayInk(expected, actual, 1), QString());
}

// True when the image is valid and has at least one ink pixel: against all-white paper with reach
// 0 every ink pixel is stray.
bool hasInk(const QImage &image)
{
    QImage paper(image.size(), QImage::Format_RGB32);
    paper.fill(Qt::white);
    return !image.isNull() && !strayInk(image, paper, 0).isEmpty();
}

} // namespace

class RenderTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before each test function; the one directory is shared by all of them and all data
    // rows, so files from earlier runs stay in it.
    void init() { QVERIFY(m_dir.isValid()); }

    // Every line end, high characters, a tab and a control character against the
    // picture made once from the same file and looked at by eye.
    void matchesReferencePicture()
    {
        // Scale 2 makes the picture twice the default size, which the reference file must match
        // exactly in size and, within a pixel, in ink.
        const QString out = m_dir.filePath(QStringLiteral("render.png"));
        const Run r = render({glyphsmith::testing::fixturePath(QStringLiteral("render.gly")),
                              QStringLiteral("-o"), out, QStringLiteral("--scale"), QStringLiteral("2")});
        QCOMPARE(r.exitCode, 0);
        // An empty standard error is part of success: a warning printed alongside the picture
        // fails the test.
        QCOMPARE(r.err, QByteArray());
        compareInk(QImage(out),
                   QImage(glyphsmith::testing::fixturePath(QStringLiteral("render-reference.png"))));
    }

    // Texts that a document window shows alike give the same picture.
    void sameAsEditorShows_data()
    {
        // Each row renders `text` and `same` from standard input and expects the two pictures to
        // agree in size and ink.
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("same");
        QTest::newRow("LF ends a line as CR LF does") << QByteArray("ab\r\ncd") << QByteArray("ab\ncd");
        QTest::newRow("bare CR ends a line") << QByteArray("ab\rcd") << QByteArray("ab\ncd");
        QTest::newRow("CR CR is two line ends") << QByteArray("ab\r\rcd") << QByteArray("ab\n\ncd");
        QTest::newRow("LF CR is two line ends") << QByteArray("ab\n\rcd") << QByteArray("ab\n\ncd");
        QTest::newRow("a final line end adds no line") << QByteArray("ab\r\n") << QByteArray("ab");
        // The bar lands in column 8 counting from 0, where eight spaces put it.
        QTest::newRow("a tab reaches the eighth space") << QByteArray("\t|") << QByteArray("        |");
    }
    void sameAsEditorShows()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, same);
        const QString a = m_dir.filePath(QStringLiteral("a.png")),
                      b = m_dir.filePath(QStringLiteral("b.png"));
        // a.png and b.png are rewritten for each row, so a row never compares against an earlier
        // row's picture.
        QCOMPARE(render({QStringLiteral("-"), QStringLiteral("-o"), a}, text).exitCode, 0);
        QCOMPARE(render({QStringLiteral("-"), QStringLiteral("-o"), b}, same).exitCode, 0);
        compareInk(QImage(a), QImage(b));
    }

    // The document font has Arial's widths wherever the tool runs: a middle dot (B7, in
    // nearly every decoration) is as wide as a period, which a font of the same name but
    // other widths (Liberation Sans 2) would break.
    void middleDotAsWideAsPeriod()
    {
        // "-o -" sends the PNG to standard output; forty copies multiply any difference in advance
        // between the two glyphs by forty, so even a small one changes the width of the picture.
        const Run dots =
            render({QStringLiteral("-"), QStringLiteral("-o"), QStringLiteral("-")}, QByteArray(40, '\xB7'));
        const Run periods =
            render({QStringLiteral("-"), QStringLiteral("-o"), QStringLiteral("-")}, QByteArray(40, '.'));
        QCOMPARE(dots.exitCode, 0);
        QCOMPARE(periods.exitCode, 0);
        const QImage a = QImage::fromData(dots.out, "PNG"), b = QImage::fromData(periods.out, "PNG");
        // The ink check keeps the dots from passing by drawing nothing at the same width as the
        // periods.
        QVERIFY(hasInk(a));
        // Only the size is compared: both texts are one line, so equal size means equal total
        // advance.
        QCOMPARE(a.size(), b.size());
    }

    // Texts that look different draw differently: each byte has its own glyph.
    void differentTextsDifferentPictures_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("other");
        QTest::newRow("80 is the euro sign, not a control character")
            << QByteArray("\x80") << QByteArray("\x81");
        QTest::newRow("a high byte is not its Latin-1 neighbour") << QByteArray("\x8c") << QByteArray("\x9c");
        QTest::newRow("an escape shows as a box") << QByteArray("\x1b") << QByteArray(" ");
        QTest::newRow("a second line adds a row") << QByteArray("a\r\n.") << QByteArray("a.");
    }
    void differentTextsDifferentPictures()
    {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, other);
        const Run a = render({QStringLiteral("-"), QStringLiteral("-o"), QStringLiteral("-")}, text);
        const Run b = render({QStringLiteral("-"), QStringLiteral("-o"), QStringLiteral("-")}, other);
        QCOMPARE(a.exitCode, 0);
        QCOMPARE(b.exitCode, 0);
        const QImage ia = QImage::fromData(a.out, "PNG"), ib = QImage::fromData(b.out, "PNG");
        QVERIFY(!ia.isNull());
        // Both images are brought to one pixel format first, so only their pixels decide, not how
        // each PNG happened to be stored.
        QVERIFY(ia.size() != ib.size() ||
                ia.convertToFormat(QImage::Format_RGB32) != ib.convertToFormat(QImage::Format_RGB32));
    }

    void optionsChangeThePicture()
    {
        const QByteArray text("|||\r\n|||");
        // A failed run gives a null image, which the next size or ink check then fails on.
        auto draw = [&](const QStringList &options) {
            const Run r = render(
                QStringList{QStringLiteral("-"), QStringLiteral("-o"), QStringLiteral("-")} + options, text);
            return r.exitCode == 0 ? QImage::fromData(r.out, "PNG") : QImage();
        };
        const QImage plain = draw({});
        QVERIFY(hasInk(plain));
        // The corner lies in the margin, so with default colours it is white paper.
        QCOMPARE(plain.pixel(0, 0), qRgb(255, 255, 255));

        // Twice the scale is twice the picture, with the ink in the same places.
        const QImage doubled = draw({QStringLiteral("--scale"), QStringLiteral("2")});
        QCOMPARE(doubled.size(), plain.size() * 2);
        // The doubled picture is scaled smoothly back down and compared with the one-pixel
        // tolerance of compareInk.
        compareInk(doubled.scaled(plain.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation), plain);

        // The margin is paper on every side.
        const QImage wide = draw({QStringLiteral("--margin"), QStringLiteral("20")});
        const QImage none = draw({QStringLiteral("--margin"), QStringLiteral("0")});
        // Both sizes agree with a default margin of 8 per side: 2·(20−8) = 24 more, and 2·8 = 16
        // less with no margin.
        QCOMPARE(wide.size(), plain.size() + QSize(24, 24));
        QCOMPARE(none.size(), plain.size() - QSize(16, 16));
        // Cutting a 20-pixel border off the wide picture must leave the margin-less one.
        compareInk(wide.copy(20, 20, none.width(), none.height()), none);

        // Larger glyphs make a larger picture.
        const QImage large = draw({QStringLiteral("--font-size"), QStringLiteral("20")});
        QVERIFY(large.width() > plain.width() && large.height() > plain.height());

        // The colours are the paper's and the glyphs'.
        const QImage coloured = draw({QStringLiteral("--foreground"), QStringLiteral("#ff0000"),
                                      QStringLiteral("--background"), QStringLiteral("navy")});
        // Qt::darkBlue is 0x000080, the colour the name "navy" stands for, so the corner shows the
        // background was applied.
        QCOMPARE(coloured.pixel(0, 0), QColor(Qt::darkBlue).rgb());
        // Red glyphs and the navy paper both have no green, so every pixel with green 0 is one of
        // them or a blend; antialiasing dims edges, but some stroke pixel must keep a red above
        // 200.
        int reddest = 0;
        for (int y = 0; y < coloured.height(); ++y) {
            for (int x = 0; x < coloured.width(); ++x) {
                const QRgb p = coloured.pixel(x, y);
                if (qGreen(p) == 0)
                    reddest = std::max(reddest, qRed(p));
            }
        }
        // The failure message prints the reddest value found.
        QVERIFY2(reddest > 200, qPrintable(QString::number(reddest)));

        const QImage clear = draw({QStringLiteral("--background"), QStringLiteral("transparent")});
        // A transparent background must keep an alpha channel in the picture and leave the corner
        // fully see-through.
        QVERIFY(clear.hasAlphaChannel());
        QCOMPARE(qAlpha(clear.pixel(0, 0)), 0);
    }

    // Without a display, and whatever platform the environment asks for.
    void drawsWithoutDisplay()
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        // With both display variables gone, the requested xcb platform has nothing to connect to,
        // so the run passes only if the tool draws without it and prints nothing on standard
        // error.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        const Run r =
            render({QStringLiteral("-"), QStringLiteral("-o"), QStringLiteral("-")}, "|", environment);
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.err, QByteArray());
        QVERIFY(hasInk(QImage::fromData(r.out, "PNG")));
    }

    void failures_data()
    {
        // exitCode is 1 for a file that cannot be read and 2 for wrong arguments; message is a
        // part that standard error must contain.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing file")
            << QStringList{QStringLiteral("missing.gly"), QStringLiteral("-o"), QStringLiteral("out.png")}
            << 1 << QStringLiteral("\"missing.gly\"");
        QTest::newRow("a folder") << QStringList{QStringLiteral("."), QStringLiteral("-o"),
                                                 QStringLiteral("out.png")}
                                  << 1 << QStringLiteral("\".\"");
        QTest::newRow("no output") << QStringList{QStringLiteral("-")} << 2 << QStringLiteral("-o OUT.png");
        QTest::newRow("two files") << QStringList{QStringLiteral("a"), QStringLiteral("b"),
                                                  QStringLiteral("-o"), QStringLiteral("out.png")}
                                   << 2 << QStringLiteral("one file");
        // No input file is named here, so the row only passes if the bad colour is what gets
        // reported.
        QTest::newRow("bad colour") << QStringList{QStringLiteral("-o"), QStringLiteral("out.png"),
                                                   QStringLiteral("--foreground"), QStringLiteral("inky")}
                                    << 2 << QStringLiteral("\"inky\"");
        QTest::newRow("zero scale") << QStringList{QStringLiteral("-o"), QStringLiteral("out.png"),
                                                   QStringLiteral("--scale"), QStringLiteral("0")}
                                    << 2 << QStringLiteral("--scale");
        QTest::newRow("negative margin") << QStringList{QStringLiteral("-o"), QStringLiteral("out.png"),
                                                        QStringLiteral("--margin"), QStringLiteral("-1")}
                                         << 2 << QStringLiteral("--margin");
        QTest::newRow("font size in words")
            << QStringList{QStringLiteral("-o"), QStringLiteral("out.png"), QStringLiteral("--font-size"),
                           QStringLiteral("big")}
            << 2 << QStringLiteral("--font-size");
    }
    void failures()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        QProcess p;
        // Running in the temporary directory puts the relative out.png there, where the last check
        // looks for it.
        p.setWorkingDirectory(m_dir.path());
        p.start(QStringLiteral(GLYPHSMITH_CLI), QStringList{QStringLiteral("render")} + args);
        p.closeWriteChannel();
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), exitCode);
        const QString err = QString::fromUtf8(p.readAllStandardError());
        // The error must be exactly one line, starting with the tool's name.
        QVERIFY2(err.startsWith(QLatin1String("glyphsmith-cli: ")) && err.count(QLatin1Char('\n')) == 1,
                 qPrintable(err));
        QVERIFY2(err.contains(message), qPrintable(err));
        QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("out.png"))));
    }

    // Too large a picture is refused from the text's size before it is drawn, and what is
    // not a document-sized file is never read whole: each is refused at once.
    void refusedBeforeDrawing_data()
    {
        // A file of "@pipe" is replaced by a fresh FIFO in the temporary directory before the run;
        // an empty message list means the row must succeed.
        QTest::addColumn<QString>("file"); // "-": the input below on standard input
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("scale");
        QTest::addColumn<QStringList>("message");
        // One hundred lines of one hundred characters, about square on the page.
        QByteArray square;
        for (int i = 0; i < 100; ++i)
            square += QByteArray(100, 'x') + "\r\n";
        // The message only has to contain this number.
        QTest::newRow("too tall") << "-" << QByteArray(4000, '\n') << "16" << QStringList{"32767"};
        QTest::newRow("too many pixels")
            << "-" << square << "16"
            << QStringList{" million); the most a picture may have is 50 million pixels."};
        // The same square at a quarter of the scale stays under the limits and must be drawn, so
        // the refusal above depends on size, not on the text.
        QTest::newRow("the same text at scale 4 draws") << "-" << square << "4" << QStringList{};
        // 10 << 20 is 10 485 760 bytes on one line.
        QTest::newRow("10 MB of NUL") << "-" << QByteArray(10 << 20, '\0') << "1" << QStringList{"32767"};
        QTest::newRow("endless device") << "/dev/zero" << QByteArray() << "1"
                                        << QStringList{"\"/dev/zero\"", "a device or a pipe, not a file"};
        // Opening a FIFO for reading waits for a writer that never comes, so a tool that opened it
        // would hang until render() gives up after 60 seconds.
        QTest::newRow("pipe without a writer")
            << "@pipe" << QByteArray() << "1" << QStringList{"pipe\"", "a device or a pipe, not a file"};
    }
    void refusedBeforeDrawing()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, input);
        QFETCH(QString, scale);
        QFETCH(QStringList, message);
        if (file == QLatin1String("@pipe")) {
            file = m_dir.filePath(QStringLiteral("pipe"));
            // mkfifo fails on an existing name, and the directory lives on between rows and test
            // functions.
            QFile::remove(file);
            QCOMPARE(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
        }
        const QString out = m_dir.filePath(QStringLiteral("refused.png"));
        // Any picture left by an earlier row is removed, so the existence checks below speak for
        // this row alone.
        QFile::remove(out);
        const Run r = render({file, QStringLiteral("-o"), out, QStringLiteral("--scale"), scale}, input);
        // A row with no expected message must draw without complaint and leave the picture behind.
        if (message.isEmpty()) {
            QCOMPARE(r.err, QByteArray());
            QCOMPARE(r.exitCode, 0);
            QVERIFY(QFile::exists(out));
            return;
        }
        QCOMPARE(r.exitCode, 1);
        for (const QString &part : message)
            QVERIFY2(r.err.contains(part.toUtf8()), r.err.constData());
        QVERIFY(!QFile::exists(out));
    }

    // A device or a pipe named as the picture is written into, not replaced.
    void writesIntoDevicesAndPipes()
    {
        const QString text = m_dir.filePath(QStringLiteral("small.gly"));
        QVERIFY(writeFile(text, "|-|"));
        // Standard output as a name: a pipe to this test.
        Run r = render({text, QStringLiteral("-o"), QStringLiteral("/dev/stdout")});
        QCOMPARE(r.err, QByteArray());
        QCOMPARE(r.exitCode, 0);
        // A PNG file begins with byte 0x89 followed by "PNG".
        QVERIFY(r.out.startsWith("\x89PNG"));

        if (::geteuid() != 0)
            QSKIP("making a device node needs root");
        const QString null = m_dir.filePath(QStringLiteral("null"));
        // A character device node inside the temporary directory gives the tool a device to write
        // into.
        QCOMPARE(::mknod(QFile::encodeName(null).constData(), S_IFCHR | 0666, makedev(1, 3)), 0);
        r = render({text, QStringLiteral("-o"), null});
        QCOMPARE(r.err, QByteArray());
        QCOMPARE(r.exitCode, 0);
        struct stat st = {};
        // lstat looks at the name itself, so a regular file, symlink or other node put in place of
        // the device would show here.
        QCOMPARE(::lstat(QFile::encodeName(null).constData(), &st), 0);
        QVERIFY(S_ISCHR(st.st_mode));
        // The same device numbers prove the node was written into and not replaced.
        QCOMPARE(st.st_rdev, makedev(1, 3));
    }

private:
    // Created with the test object and removed with it; all test functions and data rows share
    // this one directory.
    QTemporaryDir m_dir;
};

GLYPHSMITH_TEST(RenderTest)
#include "tst_render.moc"
