#include "testmain.h"

#include "hostiledocuments.h"

#include "app/mainwindow.h"
#include "documents/documenteditor.h"
#include "documents/documentwindow.h"
#include "text/fileio.h"
#include "text/unicodefile.h"
#include "widgets/prompter.h"

#include <QFile>
#include <QTemporaryDir>

using namespace glyphsmith;

namespace {

using glyphsmith::testing::readFile;

} // namespace

// Documents that are odd, huge or not files at all, opened and saved by the windows.
class TestHostileDocumentWindows : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString path(const QString &name) const { return m_dir.filePath(name); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QVERIFY(testing::makeThingsNotRead(m_dir.path()));
    }

    // Odd documents open into a window whole and save back with one more CR LF.
    void hostileDocumentsKeepEveryByte_data()
    {
        QTest::addColumn<QString>("fixture");
        for (const char *name : {"empty", "one-byte", "nul-only", "lone-cr-and-lf", "binary-garbage",
                                 "utf8-bom-and-text", "long-line"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void hostileDocumentsKeepEveryByte()
    {
        QFETCH(QString, fixture);
        const QString file = testing::fixturePath("hostile/" + fixture + ".gly");
        const QByteArray bytes = readFile(file);
        ScriptedPrompter prompter;
        frmMain main(&prompter);
        main.load(false);
        prompter.fileAnswers << file << path("saved.gly");
        // A Unicode file is opened as its bytes are; each row saves over the file of the row before.
        if (unicodefile::detect(bytes) != unicodefile::Form::None)
            prompter.askAnswers << false;
        prompter.askAnswers << true;
        main.mnuFileOpen_Click();
        QVERIFY(main.activeDocument());
        QCOMPARE(main.activeDocument()->windowTitle(), file);
        QCOMPARE(main.activeDocument()->rtfText()->Text(), bytes);
        main.mnuFileSave_Click();
        QCOMPARE(readFile(path("saved.gly")), bytes + "\r\n");
        QVERIFY(prompter.messages.isEmpty());
    }

    // Open of what is refused: the window stays empty, captioned with the path, and one
    // message says why.
    void refusedDocumentLeavesAnEmptyWindow_data() { testing::documentsNotReadRows(); }
    void refusedDocumentLeavesAnEmptyWindow()
    {
        QFETCH(QString, file);
        QFETCH(QString, reason);
        const QString document = file.startsWith('/') ? file : path(file);
        ScriptedPrompter prompter;
        frmMain main(&prompter);
        main.load(false);
        prompter.fileAnswers << document;
        main.mnuFileOpen_Click();
        QCOMPARE(main.activeDocument()->windowTitle(), document);
        QVERIFY(main.activeDocument()->rtfText()->Text().isEmpty());
        QCOMPARE(prompter.messages.size(), 1);
        QCOMPARE(prompter.messages[0].text,
                 QStringLiteral("Cannot read \"%1\": %2.").arg(displayPath(document), reason));
        QCOMPARE(prompter.messages[0].icon, Prompter::Icon::Warning);
    }
};

GLYPHSMITH_TEST(TestHostileDocumentWindows)
#include "tst_hostile_windows.moc"
