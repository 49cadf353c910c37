/*
 * Exercises a Workspace shown on its own, with no main window around it. newDocument names each
 * document "Macro N" from a running count, and the helpers captions and titleBars read back the
 * document titles and the sub-window title bars in creation order, so the two can be compared. The
 * tests check that a closed window takes its document with it but not its number, and that a Batch
 * holds back title bars and the activeDocumentChanged signal until its scope ends. They also check
 * that the callback given to setCloseQuestion decides whether a changed document may close.
 */
#include "testmain.h"

#include "documents/documenteditor.h"
#include "documents/documentwindow.h"
#include "documents/workspace.h"

#include <QMdiSubWindow>
#include <QSignalSpy>

using namespace glyphsmith;

namespace {

// Collects each document's own window title, in the order documents() returns them.
QStringList captions(const Workspace &workspace)
{
    QStringList out;
    for (frmDocument *document : workspace.documents())
        out.append(document->windowTitle());
    return out;
}

// Reads what the QMdiSubWindow title bars show; inside a batch these differ from the captions,
// which the batch test relies on.
QStringList titleBars(const Workspace &workspace)
{
    QStringList out;
    for (QMdiSubWindow *window : workspace.subWindowList(QMdiArea::CreationOrder))
        out.append(window->windowTitle());
    return out;
}

} // namespace

// The workspace on its own, without a main window around it.
class TestWorkspace : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void makesAndCountsDocuments()
    {
        Workspace workspace;
        workspace.resize(640, 400);
        workspace.show();
        // Waiting for exposure lets the MDI area lay out and activate its sub-windows before the
        // count and the active document are checked.
        QVERIFY(QTest::qWaitForWindowExposed(&workspace));
        QCOMPARE(workspace.documentCount(), 0);
        QVERIFY(!workspace.activeDocument());

        frmDocument *first = workspace.newDocument();
        frmDocument *second = workspace.newDocument();
        QCOMPARE(captions(workspace), (QStringList{"Macro 1", "Macro 2"}));
        QCOMPARE(titleBars(workspace), (QStringList{"Macro 1", "Macro 2"}));
        QCOMPARE(workspace.activeDocument(), second);

        // Closing a window never lowers the count: numbers are not used twice.
        workspace.subWindowList(QMdiArea::CreationOrder).constLast()->close();
        // close() only schedules deletion; flushing DeferredDelete events makes the closed
        // document leave documents() before the comparison.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(workspace.documents(), QList<frmDocument *>{first});
        QCOMPARE(workspace.newDocument()->windowTitle(), QStringLiteral("Macro 3"));
        // documentCount is the running number, not the number of open documents: two are open
        // here, yet it reads 3.
        QCOMPARE(workspace.documentCount(), 3);

        workspace.activate(first);
        QCOMPARE(workspace.activeDocument(), first);
    }

    // Inside a batch the other windows keep empty title bars and the active-document
    // signal waits; at its end every title bar shows its caption, the newest window is
    // active and has the focus, and the signal comes once.
    void batchShowsEveryCaptionAtItsEnd()
    {
        Workspace workspace;
        workspace.resize(640, 400);
        workspace.show();
        QVERIFY(QTest::qWaitForWindowExposed(&workspace));
        workspace.activateWindow();
        // The focus check at the end needs the workspace window itself to be active first.
        QVERIFY(QTest::qWaitForWindowActive(&workspace));
        workspace.newDocument();
        // The spy is made after the first document exists, so that document's activation is not
        // counted and only the batch's own signal is.
        QSignalSpy changed(&workspace, &Workspace::activeDocumentChanged);
        frmDocument *last = nullptr;
        {
            const Workspace::Batch batch(workspace);
            QVERIFY(workspace.inBatch());
            for (int i = 0; i < 5; ++i) {
                last = workspace.newDocument();
                last->setWindowTitle(QStringLiteral("/macros/%1.gly").arg(i));
            }
            // Six windows: the one made before the batch and the first four made in it show blank
            // bars, and only the newest shows /macros/4.gly.
            QCOMPARE(titleBars(workspace), (QStringList{"", "", "", "", "", "/macros/4.gly"}));
            QCOMPARE(changed.count(), 0);
            // A batch inside a batch changes nothing.
            const Workspace::Batch inner(workspace);
        }
        QVERIFY(!workspace.inBatch());
        QCOMPARE(changed.count(), 1);
        QCOMPARE(titleBars(workspace), (QStringList{"Macro 1", "/macros/0.gly", "/macros/1.gly",
                                                    "/macros/2.gly", "/macros/3.gly", "/macros/4.gly"}));
        QCOMPARE(workspace.activeDocument(), last);
        // QTRY_VERIFY polls, because the focus arrives through the event loop after the batch
        // ends.
        QTRY_VERIFY(last->rtfText()->hasFocus());
        QCOMPARE(workspace.documentCount(), 6);
        for (QMdiSubWindow *window : workspace.subWindowList())
            QVERIFY(!(window->windowFlags() & Qt::WindowStaysOnTopHint));
    }

    // A changed document asks before it closes; the answer decides.
    void closeQuestionDecides()
    {
        Workspace workspace;
        workspace.show();
        QStringList asked;
        bool answer = false;
        // The callback records which document asked and returns the current answer; false keeps
        // the window open.
        workspace.setCloseQuestion([&](frmDocument *document) {
            asked.append(document->windowTitle());
            return answer;
        });
        frmDocument *document = workspace.newDocument();
        // Typing into the editor makes the document changed, so closing its window consults the
        // question.
        document->rtfText()->setSelText("changed");
        workspace.subWindowList().constFirst()->close();
        QCOMPARE(asked, QStringList{"Macro 1"});
        QCOMPARE(workspace.documents().size(), 1);
        answer = true;
        workspace.subWindowList().constFirst()->close();
        // The second close is allowed, and flushing deferred deletes removes the document from
        // documents().
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(workspace.documents().size(), 0);
    }
};

GLYPHSMITH_TEST(TestWorkspace)
#include "tst_workspace.moc"
