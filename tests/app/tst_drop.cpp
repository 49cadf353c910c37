// Files dropped on the main window: documents open as Open opens them, projects as Open a
// Macro Project does, and folders and unreadable files are named in a message.

#include "startmain.h"
#include "testmain.h"

#include "app/mainwindow.h"
#include "documents/documenteditor.h"
#include "documents/documentwindow.h"
#include "text/programtext.h"
#include "widgets/prompter.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QListWidget>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

#include <memory>

using namespace glyphsmith;

namespace {

using glyphsmith::testing::writeFile;

using glyphsmith::testing::captions;
using glyphsmith::testing::startMain;

// Builds the data a file manager supplies, with one local-file URL per path in the order given.
// Callers pass .get() of the returned temporary, which lives until the end of the full expression,
// after dropOn has returned.
std::unique_ptr<QMimeData> filesData(const QStringList &paths)
{
    auto data = std::make_unique<QMimeData>();
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls.append(QUrl::fromLocalFile(path));
    data->setUrls(urls);
    return data;
}

// Drags `data` over the middle of `target` and lets go, as a file manager does. False
// when the drag was refused.
bool dropOn(QWidget &target, const QMimeData *data)
{
    // Both events carry the same point: the centre, in the target's own coordinates.
    const QPoint middle = target.rect().center();
    QDragEnterEvent enter(middle, Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, data, Qt::LeftButton,
                          Qt::NoModifier);
    // The drop is sent only after the enter event has been accepted, as in a real drag.
    QCoreApplication::sendEvent(&target, &enter);
    if (!enter.isAccepted())
        return false;
    // The drop carries whatever action the target chose while accepting the enter event.
    QDropEvent drop(QPointF(middle), enter.dropAction(), data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &drop);
    return drop.isAccepted();
}

// Collects each document's raw bytes in the order documents() gives, for comparison with the files
// written.
QList<QByteArray> texts(frmMain &main)
{
    QList<QByteArray> out;
    for (frmDocument *document : main.documents())
        out.append(document->rtfText()->Text());
    return out;
}

} // namespace

class DropTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { QVERIFY(m_dir.isValid()); }

    void twoFilesOpenTwoWindowsWithTheirBytes()
    {
        const QString a = m_dir.filePath(QStringLiteral("a.gly")),
                      b = m_dir.filePath(QStringLiteral("b name.txt"));
        // The explicit length of 19 keeps the bytes after the embedded zero, where the literal
        // alone would stop; the text also mixes CRLF, a lone LF and a lone CR.
        const QByteArray aBytes("\xab\xa4\xbb\r\nLF\nCR\r\x00\x81\xff end", 19);
        const QByteArray bBytes("\xb7\xb4\xaf\r\n");
        QVERIFY(writeFile(a, aBytes));
        QVERIFY(writeFile(b, bBytes));
        ScriptedPrompter prompter;
        auto main = startMain(prompter);

        QVERIFY(dropOn(*main, filesData({a, b}).get()));
        // The empty Macro 1 window made at start-up stays first, and the dropped files follow in
        // URL order, captioned with their full paths.
        QCOMPARE(captions(*main), (QStringList{QStringLiteral("Macro 1"), a, b}));
        // Bytes come through unchanged, line ends and the zero byte included, while the first
        // window stays empty.
        QCOMPARE(texts(*main), (QList<QByteArray>{QByteArray(), aBytes, bBytes}));
        // The last file opened is the active one.
        QCOMPARE(main->activeDocument(), main->documents().constLast());
        QVERIFY(prompter.messages.isEmpty());
        QVERIFY(prompter.dialogs.isEmpty());
    }

    // The text boxes cover most of the window: a file dropped on one opens as well, and the
    // text it was dropped on stays as it was.
    void fileDroppedOnATextOpens()
    {
        const QString path = m_dir.filePath(QStringLiteral("on text.gly"));
        QVERIFY(writeFile(path, "\xab dropped \xbb"));
        ScriptedPrompter prompter;
        auto main = startMain(prompter);
        DocumentEditor *text = main->documents().constFirst()->rtfText();
        // Gives the target text something to lose if the drop were taken as text to insert.
        text->setText(QByteArray("kept"));

        // The drop goes to the editor's viewport, the widget that gets the events inside the
        // editor, not to the main window.
        QVERIFY(dropOn(*text->viewport(), filesData({path}).get()));
        QCOMPARE(captions(*main), (QStringList{QStringLiteral("Macro 1"), path}));
        QCOMPARE(texts(*main), (QList<QByteArray>{"kept", "\xab dropped \xbb"}));
        QVERIFY(prompter.messages.isEmpty());
    }

    void projectOpensItsEntries_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("*.mrp") << QStringLiteral("set.mrp");
        // An upper-case extension is recognised as a project too.
        QTest::newRow("*.MRP") << QStringLiteral("SET.MRP");
    }
    void projectOpensItsEntries()
    {
        QFETCH(QString, name);
        const QString one = m_dir.filePath(QStringLiteral("one.gly")),
                      two = m_dir.filePath(QStringLiteral("two.gly"));
        QVERIFY(writeFile(one, "\x95 one\r\n"));
        QVERIFY(writeFile(two, "two\rlines"));
        const QString project = m_dir.filePath(name);
        // A project is a list of paths, each followed by a comma, written in the local 8-bit
        // encoding.
        QVERIFY(writeFile(project, (one + QLatin1Char(',') + two + QLatin1Char(',')).toLocal8Bit()));
        ScriptedPrompter prompter;
        auto main = startMain(prompter);

        QVERIFY(dropOn(*main, filesData({project}).get()));
        QCOMPARE(captions(*main), (QStringList{QStringLiteral("Macro 1"), one, two}));
        QCOMPARE(texts(*main), (QList<QByteArray>{QByteArray(), "\x95 one\r\n", "two\rlines"}));
        QStringList listed;
        // List2 shows the project's entries in the order they were listed.
        for (int i = 0; i < main->List2()->count(); ++i)
            listed.append(main->List2()->item(i)->text());
        QCOMPARE(listed, (QStringList{one, two}));
        QVERIFY(prompter.messages.isEmpty());
        // A drop shows no file dialog.
        QVERIFY(prompter.dialogs.isEmpty());
    }

    void notAProjectIsSaid()
    {
        const QString project = m_dir.filePath(QStringLiteral("plain.mrp"));
        // Text with no comma is not a project: nothing opens, and exactly one message is shown.
        QVERIFY(writeFile(project, "no commas here"));
        ScriptedPrompter prompter;
        auto main = startMain(prompter);

        QVERIFY(dropOn(*main, filesData({project}).get()));
        QCOMPARE(captions(*main), QStringList{QStringLiteral("Macro 1")});
        QCOMPARE(prompter.messages.size(), 1);
        QCOMPARE(prompter.messages[0].text, QString::fromUtf8(kInvalidProjectMessage));
    }

    // A folder opens nothing; a file that cannot be read gets its window as Open gives
    // it, and a message names it. The files beside them open all the same.
    void foldersAndUnreadableFilesAreNamed()
    {
        const QString folder = m_dir.filePath(QStringLiteral("macros"));
        QVERIFY(QDir().mkpath(folder));
        const QString missing = m_dir.filePath(QStringLiteral("gone.gly"));
        const QString good = m_dir.filePath(QStringLiteral("good.gly"));
        QVERIFY(writeFile(good, "ok"));
        ScriptedPrompter prompter;
        auto main = startMain(prompter);

        QVERIFY(dropOn(*main, filesData({folder, missing, good}).get()));
        // Two messages come in the order of the drop: first the folder, then the missing file; the
        // readable file adds none.
        QCOMPARE(prompter.messages.size(), 2);
        // Paths are looked for in native separators, as the user sees them.
        QVERIFY2(prompter.messages[0].text.contains(QDir::toNativeSeparators(folder)) &&
                     prompter.messages[0].text.contains(QLatin1String("folder")),
                 qPrintable(prompter.messages[0].text));
        QCOMPARE(prompter.messages[0].icon, Prompter::Icon::Warning);
        QVERIFY2(prompter.messages[1].text.contains(QDir::toNativeSeparators(missing)),
                 qPrintable(prompter.messages[1].text));
        // The missing file still gets its window, between Macro 1 and good.gly.
        QCOMPARE(captions(*main), (QStringList{QStringLiteral("Macro 1"), missing, good}));
        QCOMPARE(main->documents().constLast()->rtfText()->Text(), QByteArray("ok"));
    }

    // Only local files are taken: anything else dragged over the window is refused.
    void refusesWhatIsNotAFile_data()
    {
        QTest::addColumn<QList<QUrl>>("urls");
        QTest::addColumn<QString>("text");
        // Rows: plain text alone, a web address alone, and a local file beside a web address. The
        // last shows the whole drag is refused when any URL is not local.
        QTest::newRow("plain text") << QList<QUrl>{} << QStringLiteral("some text");
        QTest::newRow("a web address")
            << QList<QUrl>{QUrl(QStringLiteral("https://example.org/a.gly"))} << QString();
        QTest::newRow("a file beside a web address")
            << QList<QUrl>{QUrl::fromLocalFile(QStringLiteral("/tmp/a.gly")),
                           QUrl(QStringLiteral("https://example.org/b.gly"))}
            << QString();
    }
    void refusesWhatIsNotAFile()
    {
        QFETCH(QList<QUrl>, urls);
        QFETCH(QString, text);
        QMimeData data;
        // Only the formats a row gives are set, so the plain-text row has no URL list at all.
        if (!urls.isEmpty())
            data.setUrls(urls);
        if (!text.isEmpty())
            data.setText(text);
        ScriptedPrompter prompter;
        auto main = startMain(prompter);

        // dropOn returns false at the enter event, so no drop event is even sent.
        QVERIFY(!dropOn(*main, &data));
        QCOMPARE(captions(*main), QStringList{QStringLiteral("Macro 1")});
        QVERIFY(prompter.messages.isEmpty());
    }

private:
    // One temporary folder for the whole test object, checked valid before each test; each test
    // writes files with its own names into it.
    QTemporaryDir m_dir;
};

GLYPHSMITH_TEST(DropTest)
#include "tst_drop.moc"
