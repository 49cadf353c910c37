// Banners against FIGlet itself: glyphsmith-cli banner --monospace prints what figlet prints
// for every .flf font of Debian's figlet package, the fonts of toilet-fonts (zipped ones
// among them) are read and laid out as figlet lays them out, and lines break where figlet
// breaks them. figlet and the fonts come with scripts/setup-debian.sh; without them the
// tests that need them are skipped with a message.

#include "testmain.h"

#include "banner/banner.h"
#include "banner/bannerfonts.h"
#include "banner/figlayout.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace glyphsmith;
using glyphsmith::testing::writeFile;

namespace {

const QString kFiglet = QStringLiteral("/usr/bin/figlet");

// The files of a Debian package whose names end in `suffix`.
QStringList packageFiles(const QString &package, const QString &suffix)
{
    QProcess dpkg;
    dpkg.start(QStringLiteral("dpkg"), {QStringLiteral("-L"), package});
    if (!dpkg.waitForFinished(30000) || dpkg.exitCode() != 0)
        return {};
    QStringList files;
    for (const QString &line : QString::fromUtf8(dpkg.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        if (line.endsWith(suffix))
            files.append(line);
    }
    files.sort();
    return files;
}

struct Run
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

Run run(const QString &program, const QStringList &args, const QProcessEnvironment &env = {})
{
    QProcess p;
    QProcessEnvironment environment = env.isEmpty() ? QProcessEnvironment::systemEnvironment() : env;
    // figlet prints the glyphs of a .tlf font in the locale's encoding.
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    p.setProcessEnvironment(environment);
    p.start(program, args);
    Run r;
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
        return r;
    r.exitCode = p.exitCode();
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

QByteArray withoutCarriageReturns(QByteArray bytes)
{
    return bytes.replace("\r\n", "\n");
}

// The texts the fonts are tried with: letters, digits, punctuation, blanks, nothing.
const char *const kTexts[][2] = {
    {"sentence", "Hello, World"},
    {"capitals", "ABCDEFGHIJKLMNOPQRSTUVWXYZ"},
    {"small letters", "abcdefghijklmnopqrstuvwxyz"},
    {"digits", "0123456789"},
    {"punctuation", "!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~"},
    {"inner spaces", "a  b   c"},
    {"spaces around", "  lead and trail  "},
    {"empty", ""},
};

std::u32string ascii(const char *text)
{
    std::u32string s;
    for (const char *p = text; *p; ++p)
        s.push_back(char32_t(uchar(*p)));
    return s;
}

bool loadFont(const QString &path, FigFont *font)
{
    QString error;
    const bool ok = loadBannerFont(path, font, &error);
    if (!ok)
        qWarning("%s", qPrintable(error));
    return ok;
}

} // namespace

class TestBanner : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void monospaceIsFiglet_data()
    {
        QTest::addColumn<QString>("font");
        QTest::addColumn<QString>("text");
        const QStringList fonts = packageFiles(QStringLiteral("figlet"), QStringLiteral(".flf"));
        if (fonts.isEmpty())
            QTest::newRow("figlet not installed") << QString() << QString();
        for (const QString &font : fonts) {
            for (const auto &[name, text] : kTexts)
                QTest::addRow("%s, %s", qPrintable(QFileInfo(font).completeBaseName()), name)
                    << font << QString::fromLatin1(text);
        }
    }

    // The whole banner, byte for byte but for the line ends, for each font and text.
    void monospaceIsFiglet()
    {
        QFETCH(QString, font);
        QFETCH(QString, text);
        if (font.isEmpty() || !QFileInfo::exists(kFiglet))
            QSKIP("figlet is not installed (scripts/setup-debian.sh installs it)");
        const Run figlet = run(kFiglet, {QStringLiteral("-f"), font, QStringLiteral("-w"),
                                         QStringLiteral("32767"), QStringLiteral("--"), text});
        QCOMPARE(figlet.exitCode, 0);
        const Run banner =
            run(QStringLiteral(GLYPHSMITH_CLI), {QStringLiteral("banner"), QStringLiteral("--monospace"),
                                                 QStringLiteral("-f"), font, QStringLiteral("--"), text});
        QCOMPARE(banner.err, QByteArray());
        QCOMPARE(banner.exitCode, 0);
        QCOMPARE(withoutCarriageReturns(banner.out), figlet.out);
        // Every line ends in CR LF, as a document's lines do.
        QCOMPARE(banner.out.count("\r\n"), banner.out.count('\n'));
    }

    void toiletFontsAreFiglet_data()
    {
        QTest::addColumn<QString>("font");
        QTest::addColumn<QString>("text");
        const QStringList fonts = packageFiles(QStringLiteral("toilet-fonts"), QStringLiteral(".tlf"));
        if (fonts.isEmpty())
            QTest::newRow("toilet-fonts not installed") << QString() << QString();
        for (const QString &font : fonts) {
            const QByteArray name = QFileInfo(font).completeBaseName().toUtf8();
            QTest::addRow("%s, sentence", name.constData()) << font << QStringLiteral("Glyph art, 42!");
            QTest::addRow("%s, punctuation", name.constData()) << font << QStringLiteral("(x) [y] {z} /\\_|");
        }
    }

    // The .tlf fonts, zipped or not, give figlet's own Unicode glyphs before any best fit.
    void toiletFontsAreFiglet()
    {
        QFETCH(QString, font);
        QFETCH(QString, text);
        if (font.isEmpty() || !QFileInfo::exists(kFiglet))
            QSKIP("figlet and toilet-fonts are not installed (scripts/setup-debian.sh installs them)");
        const Run figlet = run(kFiglet, {QStringLiteral("-f"), font, QStringLiteral("-w"),
                                         QStringLiteral("32767"), QStringLiteral("--"), text});
        QCOMPARE(figlet.exitCode, 0);
        FigFont figFont;
        QVERIFY(loadFont(font, &figFont));
        QVERIFY(figFont.unicodeFont());
        const BannerLayout layout = layOutBanner(figFont, text.toStdU32String());
        QCOMPARE(layout.error, QString());
        QCOMPARE(layout.lines.join(QLatin1Char('\n')) + QLatin1Char('\n'), QString::fromUtf8(figlet.out));
    }

    void linesBreakAsFigletBreaksThem_data()
    {
        QTest::addColumn<QString>("font");
        for (const char *font : {"standard", "ivrit", "mini", "banner", "term", "script"})
            QTest::newRow(font) << QStringLiteral("/usr/share/figlet/%1.flf").arg(QLatin1String(font));
    }

    // At a width of 80, the blanks at a break go, and a word wider than a line is cut.
    void linesBreakAsFigletBreaksThem()
    {
        QFETCH(QString, font);
        if (!QFileInfo::exists(kFiglet) || !QFileInfo::exists(font))
            QSKIP("figlet is not installed (scripts/setup-debian.sh installs it)");
        const char *text = "The quick brown fox  jumps over the lazy dog;\tPneumonoultramicroscopic words "
                           "break inside, and a line\nbreak starts a new line   at once.";
        const Run figlet =
            run(kFiglet, {QStringLiteral("-f"), font, QStringLiteral("-w"), QStringLiteral("80"),
                          QStringLiteral("--"), QString::fromLatin1(text)});
        FigFont figFont;
        QVERIFY(loadFont(font, &figFont));
        const BannerLayout layout = layOutBanner(figFont, ascii(text), 80);
        QCOMPARE(layout.lines.join(QLatin1Char('\n')) + QLatin1Char('\n'), QString::fromUtf8(figlet.out));
    }

    // The user's folder holds fonts of its own, and one of an installed font's name takes its place.
    void userFontsFolder()
    {
        if (!QFileInfo::exists(QStringLiteral("/usr/share/figlet/term.flf")))
            QSKIP("figlet is not installed (scripts/setup-debian.sh installs it)");
        QTemporaryDir data;
        QVERIFY(data.isValid());
        QVERIFY(QDir().mkpath(data.filePath(QStringLiteral("glyphsmith/fonts"))));
        const QString fonts = data.filePath(QStringLiteral("glyphsmith/fonts/"));
        QVERIFY(
            QFile::copy(QStringLiteral("/usr/share/figlet/mini.flf"), fonts + QStringLiteral("my font.flf")));
        QVERIFY(QFile::copy(QStringLiteral("/usr/share/figlet/term.flf"),
                            fonts + QStringLiteral("standard.flf")));
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_DATA_HOME"), data.path());

        const Run list = run(QStringLiteral(GLYPHSMITH_CLI),
                             {QStringLiteral("banner"), QStringLiteral("--list-fonts")}, env);
        QCOMPARE(list.exitCode, 0);
        QVERIFY2(list.out.contains("my font\t" + fonts.toUtf8() + "my font.flf\n"), list.out.constData());
        QVERIFY(list.out.contains("standard\t" + fonts.toUtf8() + "standard.flf\n"));
        QVERIFY(list.out.contains("slant\t/usr/share/figlet/slant.flf\n"));
        QVERIFY(!list.out.contains("/usr/share/figlet/standard.flf"));

        const Run mine = run(QStringLiteral(GLYPHSMITH_CLI),
                             {QStringLiteral("banner"), QStringLiteral("--monospace"), QStringLiteral("-f"),
                              QStringLiteral("standard"), QStringLiteral("Hi")},
                             env);
        QCOMPARE(mine.out, QByteArray("Hi\r\n"));
        const Run unknown = run(
            QStringLiteral(GLYPHSMITH_CLI),
            {QStringLiteral("banner"), QStringLiteral("-f"), QStringLiteral("nosuch"), QStringLiteral("Hi")},
            env);
        QCOMPARE(unknown.exitCode, 1);
        QVERIFY2(unknown.err.startsWith("glyphsmith-cli: No banner font is named \"nosuch\""),
                 unknown.err.constData());
    }

    // Without --monospace the banner is the monospace one through Fit Monospace Art: the same
    // glyphs in the same order, only blanks changed, as glyphsmith-cli fit fits it.
    void fittedBannerIsTheMonospaceOneFitted_data()
    {
        QTest::addColumn<QString>("font");
        for (const char *font : {"standard", "big", "banner", "slant"})
            QTest::newRow(font) << QString::fromLatin1(font);
    }
    void fittedBannerIsTheMonospaceOneFitted()
    {
        QFETCH(QString, font);
        if (!QFileInfo::exists(QStringLiteral("/usr/share/figlet/%1.flf").arg(font)))
            QSKIP("figlet is not installed (scripts/setup-debian.sh installs it)");
        const QStringList args = {QStringLiteral("banner"), QStringLiteral("-f"), font,
                                  QStringLiteral("Glyph Art!")};
        const Run fitted = run(QStringLiteral(GLYPHSMITH_CLI), args);
        const Run monospace =
            run(QStringLiteral(GLYPHSMITH_CLI), args + QStringList{QStringLiteral("--monospace")});
        QCOMPARE(fitted.exitCode, 0);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("banner.gly"));
        QVERIFY(glyphsmith::testing::writeFile(path, monospace.out));
        const Run refit = run(QStringLiteral(GLYPHSMITH_CLI), {QStringLiteral("fit"), path});
        QCOMPARE(fitted.out, refit.out);
        QVERIFY(fitted.out != monospace.out);
        const auto glyphs = [](QByteArray text) {
            return text.replace(' ', "").replace("\r\n", "\n").trimmed();
        };
        QCOMPARE(glyphs(fitted.out), glyphs(monospace.out));
    }

    // The text comes from the command line as characters; --encoding chooses what is printed.
    void encodings()
    {
        const QString term = QStringLiteral("/usr/share/figlet/term.flf");
        if (!QFileInfo::exists(term))
            QSKIP("figlet is not installed (scripts/setup-debian.sh installs it)");
        const QStringList args = {QStringLiteral("banner"), QStringLiteral("--monospace"),
                                  QStringLiteral("-f"), term, QStringLiteral("\u00e9t\u00e9 \u2192")};
        const Run bytes = run(QStringLiteral(GLYPHSMITH_CLI), args);
        QCOMPARE(bytes.out, QByteArray("\xe9t\xe9 ->\r\n"));
        QCOMPARE(bytes.err, QByteArray("glyphsmith-cli: The text: 1 character replaced by a best fit\n"));
        const Run utf8 = run(QStringLiteral(GLYPHSMITH_CLI),
                             QStringList{QStringLiteral("--encoding"), QStringLiteral("utf-8")} + args);
        QCOMPARE(utf8.out, QByteArray("\xc3\xa9t\xc3\xa9 ->\r\n"));
    }

    // A .flf of Latin-1 bytes keeps its glyphs; a .tlf glyph outside Windows-1252 goes in by
    // best fit, and is counted.
    void charactersOutsideAscii()
    {
        if (!QFileInfo::exists(QStringLiteral("/usr/share/figlet/term.flf")) ||
            !QFileInfo::exists(QStringLiteral("/usr/share/figlet/circle.tlf")))
            QSKIP("figlet and toilet-fonts are not installed (scripts/setup-debian.sh installs them)");
        FigFont term;
        QVERIFY(loadFont(QStringLiteral("/usr/share/figlet/term.flf"), &term));
        QCOMPARE(makeBanner(term, "\xC4 \xE9\x80").text, QByteArray("\xC4 \xE9\r\n"));
        FigFont circle;
        QVERIFY(loadFont(QStringLiteral("/usr/share/figlet/circle.tlf"), &circle));
        const Banner banner = makeBanner(circle, "ab");
        QCOMPARE(banner.error, QString());
        QCOMPARE(banner.fit.fitted + banner.fit.unknown, 2);
        QCOMPARE(banner.text.size(), 4);
    }
};

GLYPHSMITH_TEST(TestBanner)
#include "tst_banner.moc"
