// Real text art as Debian ships it (figlet and toilet fonts, cowsay cows, boxes designs),
// in ASCII, Latin-1 and UTF-8 with block elements and box drawing: glyphsmith-cli converts
// every file to Windows-1252 by best fit, and the result is drawn as a document shows it.
// The files come with the packages that scripts/setup-debian.sh installs; without them the
// test is skipped with a message.

#include "testmain.h"

#include "render/render.h"
#include "text/bestfit.h"
#include "text/codec.h"
#include "text/unicodefile.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

using namespace glyphsmith;

namespace {

struct Source
{
    const char *package;
    const char *folder;
    const char *pattern;
};

const Source kSources[] = {
    {"figlet", "/usr/share/figlet", "*.flf"},
    {"toilet-fonts", "/usr/share/figlet", "*.tlf"},
    {"cowsay", "/usr/share/cowsay/cows", "*.cow"},
    {"boxes", "/etc/boxes", "boxes-config"},
};

// The shapes that must always find a fit: box drawing, block elements, and the
// characters of Latin-1.
bool mustFit(char32_t ch)
{
    return (ch >= 0x2500 && ch <= 0x259F) || (ch >= 0xA0 && ch <= 0xFF);
}

} // namespace

class TestTextArt : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void debianTextArt()
    {
        qsizetype files = 0, utf8Files = 0, latin = 0, kept = 0, fitted = 0, unknown = 0;
        QMap<char32_t, int> unknownCharacters;
        QStringList missing;
        for (const Source &source : kSources) {
            const QFileInfoList found =
                QDir(QLatin1String(source.folder))
                    .entryInfoList({QLatin1String(source.pattern)}, QDir::Files, QDir::Name);
            if (found.isEmpty()) {
                missing << QLatin1String(source.package);
                continue;
            }
            for (const QFileInfo &file : found) {
                const QByteArray bytes = testing::readFile(file.filePath());
                if (bytes.startsWith("PK\x03\x04")) // a zipped font, not text
                    continue;
                ++files;
                const unicodefile::Form form = unicodefile::detect(bytes);
                const QString name = file.filePath();
                const QString text = unicodefile::decode(bytes, form).text;

                QProcess cli;
                const QString to = form == unicodefile::Form::None ? QStringLiteral("utf-8")
                                                                   : QStringLiteral("windows-1252");
                cli.start(QStringLiteral(GLYPHSMITH_CLI), {"convert", "--to", to, "--best-fit", name});
                QVERIFY2(cli.waitForFinished(60000), qPrintable(name));
                QVERIFY2(cli.exitCode() == 0, qPrintable(name + cli.readAllStandardError()));
                const QByteArray out = cli.readAllStandardOutput();

                QByteArray art; // the Windows-1252 text a document would hold
                if (form == unicodefile::Form::None) {
                    // ASCII and Latin-1 files open as they are and go to UTF-8 exactly.
                    QCOMPARE(out, text.toUtf8());
                    art = bytes;
                } else {
                    ++utf8Files;
                    const BestFit fit = bestFitEncode(text);
                    QCOMPARE(out, fit.bytes);
                    art = out;
                }
                // Each character outside ASCII on its own, for the shares.
                for (const uint ch : text.toUcs4()) {
                    if (ch < 0x80)
                        continue;
                    if (form == unicodefile::Form::None) {
                        ++latin;
                        continue;
                    }
                    const BestFit one =
                        bestFitEncode(QString::fromUcs4(reinterpret_cast<const char32_t *>(&ch), 1));
                    kept += one.fitted == 0 && one.unknown == 0;
                    fitted += one.fitted;
                    unknown += one.unknown;
                    if (one.unknown) {
                        ++unknownCharacters[ch];
                        QVERIFY2(!mustFit(ch), qPrintable(QStringLiteral("%1: U+%2 became \"?\"")
                                                              .arg(name)
                                                              .arg(ch, 4, 16, QLatin1Char('0'))));
                    }
                }

                // Drawn as a document shows it: the first hundred lines.
                qsizetype end = 0;
                for (int lines = 0; lines < 100 && end >= 0; ++lines)
                    end = art.indexOf('\n', end == 0 ? 0 : end + 1);
                QString error;
                const QImage picture = renderText(end < 0 ? art : art.first(end), RenderStyle(), &error);
                QVERIFY2(!picture.isNull(), qPrintable(name + QStringLiteral(": ") + error));
            }
        }
        if (files == 0)
            QSKIP(qPrintable(QStringLiteral("No text art found: install %1 (scripts/setup-debian.sh)")
                                 .arg(missing.join(QLatin1String(", ")))));
        if (!missing.isEmpty())
            qInfo("Not installed, left out: %s", qPrintable(missing.join(QLatin1String(", "))));
        const double inUtf8 = double(qMax<qsizetype>(kept + fitted + unknown, 1));
        qInfo("%lld files, %lld of them UTF-8. Outside ASCII: %lld characters of Windows-1252 files, all "
              "kept; of UTF-8 files %lld kept (%.1f%%), %lld best fitted (%.1f%%), %lld \"?\" (%.1f%%)",
              qlonglong(files), qlonglong(utf8Files), qlonglong(latin), qlonglong(kept),
              100.0 * double(kept) / inUtf8, qlonglong(fitted), 100.0 * double(fitted) / inUtf8,
              qlonglong(unknown), 100.0 * double(unknown) / inUtf8);
        QStringList without;
        for (auto it = unknownCharacters.cbegin(); it != unknownCharacters.cend() && without.size() < 12;
             ++it)
            without
                << QStringLiteral("U+%1 x%2").arg(uint(it.key()), 4, 16, QLatin1Char('0')).arg(it.value());
        if (!without.isEmpty())
            qInfo("Without a fit: %s", qPrintable(without.join(QLatin1String(", "))));
    }
};

GLYPHSMITH_TEST(TestTextArt)
#include "tst_textart.moc"
