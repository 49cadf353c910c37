// Fit Monospace Art in the main window: Tools > Fit Monospace Art on the whole text or the
// selected lines as one step of Undo, and the status bar's offer when art is opened or
// pasted, which changes nothing until it is clicked.

#include "startmain.h"
#include "testmain.h"

#include "app/statusbar.h"
#include "commands/fitcommands.h"
#include "documents/documenteditor.h"
#include "documents/documentwindow.h"
#include "effects/monospacefit.h"
#include "render/linewidths.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QToolButton>

using namespace glyphsmith;

namespace {

using glyphsmith::testing::startMain;

const QByteArray kBanner = "  ____ _             _     \r\n"
                           " / ___| |_   _ _ __ | |__  \r\n"
                           "| |  _| | | | | '_ \\| '_ \\ \r\n"
                           "| |_| | | |_| | |_) | | | |\r\n"
                           " \\____|_|\\__, | .__/|_| |_|\r\n"
                           "          |___/|_|         ";

const QByteArray kProse = "Almost all text art in the world was drawn for a fixed-width font, and in a\r\n"
                          "proportional font it falls apart. Tried as a new user would, opening such art\r\n"
                          "gives a broken picture, and fixing it by hand takes an hour of adding spaces.";

QByteArray fitted(const QByteArray &art)
{
    return fitMonospaceArt(art, FitOptions(), LineMeasure()).text;
}

QString statusText(frmMain &main)
{
    return main.findChild<StatusBar *>(QStringLiteral("sbStatusBar"))->text();
}

bool offerShown(frmMain &main)
{
    auto *button = main.findChild<QToolButton *>(QStringLiteral("cmdFitToFont"));
    return button && button->isVisibleTo(&main);
}

DocumentEditor *openFile(frmMain &main, const QTemporaryDir &folder, const QByteArray &bytes)
{
    const QString path = folder.filePath(QStringLiteral("art.txt"));
    if (!glyphsmith::testing::writeFile(path, bytes))
        return nullptr;
    main.OpenFile(path);
    frmDocument *document = main.documents().isEmpty() ? nullptr : main.documents().constLast();
    return document ? document->rtfText() : nullptr;
}

} // namespace

class FitCommandsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { QSettings().clear(); }

    // The menu's command on the whole text, and on the lines the selection touches; Undo
    // gives the text back byte for byte.
    void fitThenUndo_data()
    {
        QTest::addColumn<bool>("selection");
        QTest::newRow("whole text") << false;
        QTest::newRow("selected lines") << true;
    }
    void fitThenUndo()
    {
        QFETCH(bool, selection);
        ScriptedPrompter prompter;
        auto main = startMain(prompter);
        const QByteArray text = "Before the banner.\r\n" + kBanner + "\r\nAfter\t it.";
        frmDocument *document = main->NewDocument();
        DocumentEditor *editor = document->rtfText();
        editor->setText(text);
        const qsizetype at = text.indexOf(kBanner);
        if (selection) // from inside the banner's first line to inside its last
            editor->SendScintilla(QsciScintillaBase::SCI_SETSEL, static_cast<unsigned long>(at + 3),
                                  at + kBanner.size() - 2);
        main->findChild<QAction *>(QStringLiteral("mnuToolsFitMonospaceArt"))->trigger();
        const QByteArray expected =
            selection ? text.left(at) + fitted(kBanner) + text.mid(at + kBanner.size()) : fitted(text);
        QCOMPARE(editor->Text(), expected);
        QVERIFY(editor->Text() != text);
        QVERIFY2(statusText(*main).startsWith(QStringLiteral("Fitted to cells of ")),
                 qPrintable(statusText(*main)));
        editor->undo();
        QCOMPARE(editor->Text(), text);
        QVERIFY(prompter.asked.isEmpty());
    }

    // Opening art offers the fit, opening prose does not; the offer changes nothing until
    // it is clicked, and the click fits the whole text as one step of Undo.
    void openingArtOffersTheFit()
    {
        ScriptedPrompter prompter;
        auto main = startMain(prompter);
        QTemporaryDir folder;
        DocumentEditor *prose = openFile(*main, folder, kProse);
        QVERIFY(prose);
        QVERIFY(!offerShown(*main));
        DocumentEditor *art = openFile(*main, folder, kBanner);
        QVERIFY(art && art != prose);
        const QByteArray opened = art->Text();
        QVERIFY(offerShown(*main));
        QCOMPARE(statusText(*main), FitCommands::offerText());
        auto *button = main->findChild<QToolButton *>(QStringLiteral("cmdFitToFont"));
        QCOMPARE(button->text(), QStringLiteral("Fit to the font"));
        QCOMPARE(art->Text(), opened);
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(art->Text(), fitted(opened));
        QVERIFY(!offerShown(*main));
        QVERIFY(statusText(*main).startsWith(QStringLiteral("Fitted to cells of ")));
        art->undo();
        QCOMPARE(art->Text(), opened);
    }

    // Pasted art is offered a fit of the lines it came in; typing takes the offer back.
    void pastingArtOffersTheFit()
    {
        ScriptedPrompter prompter;
        auto main = startMain(prompter);
        frmDocument *document = main->NewDocument();
        DocumentEditor *editor = document->rtfText();
        editor->setText("Here:\r\n");
        editor->SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
        QGuiApplication::clipboard()->setText(QString::fromLatin1(kBanner));
        editor->paste();
        QVERIFY(offerShown(*main));
        const QByteArray pasted = editor->Text();
        main->findChild<QToolButton *>(QStringLiteral("cmdFitToFont"))->click();
        QCOMPARE(editor->Text(), "Here:\r\n" + fitted(pasted.mid(7)));
        editor->undo();
        QCOMPARE(editor->Text(), pasted);
        // Pasted again, then typed over: no offer.
        editor->SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
        editor->paste();
        QVERIFY(offerShown(*main));
        editor->setFocus();
        QTest::keyClicks(editor, "x");
        QVERIFY(!offerShown(*main));
    }
};

GLYPHSMITH_TEST(FitCommandsTest)
#include "tst_fitcommands.moc"
