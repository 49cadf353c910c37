// Tools > Banner in the main window: the dialog's preview follows the text and the font,
// Insert puts the banner at the caret as one step of Undo, and a font that cannot be read
// is said in the dialog and inserts nothing.

#include "startmain.h"
#include "testmain.h"

#include "banner/banner.h"
#include "banner/bannerdialog.h"
#include "banner/bannerfonts.h"
#include "documents/documenteditor.h"
#include "documents/widthgutter.h"
#include "render/linewidths.h"
#include "render/render.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

using namespace glyphsmith;
using glyphsmith::testing::startMain;

namespace {

// The standard font that the figlet package installs; insertsAtTheCaret skips without it, and
// bannerOf builds the expected text from the same file.
const QString kStandard = QStringLiteral("/usr/share/figlet/standard.flf");

// Builds the text the dialog should insert for `text` in three steps: load the font, make the
// banner with right-to-left lines padded to the widest, and fit it to the document's width gutter.
// If the font fails to load it returns the error text, so the comparison that uses it fails and
// shows why.
QByteArray bannerOf(const QByteArray &text)
{
    FigFont font;
    QString error;
    if (!loadBannerFont(kStandard, &font, &error))
        return error.toUtf8();
    return fitBannerToFont(makeBanner(font, text, RightToLeftPadding::ToWidest).text, WidthGutter::measure());
}

} // namespace

class TestBannerDialog : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void insertsAtTheCaret()
    {
        // The test needs the real font file, so on a machine without it the test is skipped, not
        // failed.
        if (!QFileInfo::exists(kStandard))
            QSKIP("figlet is not installed (scripts/setup-debian.sh installs it)");
        ScriptedPrompter prompter;
        auto main = startMain(prompter);
        const QByteArray before = "abc\r\n\xe9t\xe9";
        DocumentEditor *editor = main->NewDocument()->rtfText();
        editor->setText(before);
        editor->setCursorPosition(1, 0);
        QImage preview;
        bool fitShown = false;
        // Runs while the dialog is open, and its return value is the answer; false leaves the
        // dialog cancelled, as the second use below shows. An unknown font name answers false, so
        // nothing is inserted and the comparisons fail.
        prompter.dialogAnswer = [&](QDialog &dialog) {
            auto *banner = qobject_cast<BannerDialog *>(&dialog);
            if (!banner || !banner->setFontName(QStringLiteral("standard")))
                return false;
            // Read before any typing, so fitting is on without the test touching it.
            fitShown = dialog.findChild<QCheckBox *>(QStringLiteral("chkFit"))->isChecked();
            auto *text = dialog.findChild<QLineEdit *>(QStringLiteral("txtText"));
            QTest::keyClicks(text, QStringLiteral("Hi "));
            // The text is now "Hi é!", the same five characters as bannerOf("Hi \xe9!") in
            // Windows-1252.
            text->insert(QStringLiteral("\u00e9!"));
            // Taken after the last edit, so it must show the whole text.
            preview = dialog.findChild<QLabel *>(QStringLiteral("picPreview"))->pixmap().toImage();
            // The answer is the button's state: a disabled Insert gives Cancel, and the text
            // comparison below then fails.
            return dialog.findChild<QPushButton *>(QStringLiteral("cmdInsert"))->isEnabled();
        };
        main->findChild<QAction *>(QStringLiteral("mnuToolsBanner"))->trigger();
        QCOMPARE(prompter.shownDialogs, QStringList{QStringLiteral("dlgBanner")});
        QVERIFY(fitShown);
        const QByteArray banner = bannerOf("Hi \xe9!");
        // There are six line ends, each CR LF, so the "\xe9t\xe9" after the banner still begins
        // its own line.
        QVERIFY(banner.count("\r\n") == 6);
        QCOMPARE(editor->Text(), "abc\r\n" + banner + "\xe9t\xe9");
        // The preview is the banner as a document draws it.
        QString error;
        // The rendered image is converted to the preview's pixel format so that the two are
        // compared pixel by pixel.
        QCOMPARE(preview, renderText(banner, RenderStyle(), &error).convertToFormat(preview.format()));
        // One undo removes the whole banner, and one redo puts it back.
        editor->undo();
        QCOMPARE(editor->Text(), before);
        editor->redo();
        QCOMPARE(editor->Text(), "abc\r\n" + banner + "\xe9t\xe9");

        // The font and the choice of fitting come back the next time; Cancel changes nothing.
        QString font;
        prompter.dialogAnswer = [&](QDialog &dialog) {
            // Read before typing: the dialog opens with the font the first use chose.
            font = qobject_cast<BannerDialog *>(&dialog)->fontName();
            QTest::keyClicks(dialog.findChild<QLineEdit *>(QStringLiteral("txtText")), QStringLiteral("x"));
            // Cancel after typing, so the document must stay as it was after the first insert.
            return false;
        };
        main->findChild<QAction *>(QStringLiteral("mnuToolsBanner"))->trigger();
        QCOMPARE(font, QStringLiteral("standard"));
        QCOMPARE(editor->Text(), "abc\r\n" + banner + "\xe9t\xe9");

        // A selection stays: the banner goes in at the caret, after the selected "bc". Enter
        // in the shown dialog is Insert.
        editor->setText(before);
        editor->setSelection(0, 1, 0, 3);
        bool accepted = false;
        prompter.dialogAnswer = [&](QDialog &dialog) {
            // The dialog is shown and the line edit focused, so the Return key goes through the
            // line edit to the dialog's default button, as a real key press would.
            dialog.show();
            auto *text = dialog.findChild<QLineEdit *>(QStringLiteral("txtText"));
            text->setFocus();
            text->setText(QStringLiteral("Hi \u00e9!"));
            QTest::keyClick(text, Qt::Key_Return);
            // Return must have accepted the dialog before the answer is given.
            accepted = dialog.result() == QDialog::Accepted;
            return accepted;
        };
        main->findChild<QAction *>(QStringLiteral("mnuToolsBanner"))->trigger();
        QVERIFY(accepted);
        QCOMPARE(editor->Text(), "abc" + banner + "\r\n\xe9t\xe9");
    }

    // A broken font among the user's is named in the dialog, and nothing goes in.
    void brokenFont()
    {
        // The folder of the user's own fonts; a file named broken.flf there is offered as the font
        // "broken".
        const QString folder = userBannerFontFolder();
        QVERIFY(QDir().mkpath(folder));
        // The header has too few numbers to give what a FIGlet font needs.
        QVERIFY(glyphsmith::testing::writeFile(folder + QStringLiteral("/broken.flf"),
                                               "flf2a$ 6 5\nno counts\n"));
        ScriptedPrompter prompter;
        auto main = startMain(prompter);
        DocumentEditor *editor = main->NewDocument()->rtfText();
        editor->setText("x");
        QString message;
        bool insertEnabled = true;
        prompter.dialogAnswer = [&](QDialog &dialog) {
            auto *banner = qobject_cast<BannerDialog *>(&dialog);
            // If the dialog does not offer the font, the answer is Cancel with no message, and the
            // message check below fails.
            if (!banner->setFontName(QStringLiteral("broken")))
                return false;
            QTest::keyClicks(dialog.findChild<QLineEdit *>(QStringLiteral("txtText")), QStringLiteral("Hi"));
            message = banner->message();
            insertEnabled = dialog.findChild<QPushButton *>(QStringLiteral("cmdInsert"))->isEnabled();
            // Accepting here must still insert nothing, since Insert is disabled.
            return true;
        };
        main->findChild<QAction *>(QStringLiteral("mnuToolsBanner"))->trigger();
        // Removed before any check, so a failing check does not leave the broken font behind for
        // later tests.
        QFile::remove(folder + QStringLiteral("/broken.flf"));
        QVERIFY2(
            message.startsWith(
                QStringLiteral("Cannot use the font \"%1/broken.flf\": it is not a FIGlet font").arg(folder)),
            qPrintable(message));
        QVERIFY(!insertEnabled);
        QCOMPARE(editor->Text(), QByteArray("x"));
        // The problem is shown only in the dialog; no separate message was prompted.
        QVERIFY(prompter.messages.isEmpty());
    }
};

GLYPHSMITH_TEST(TestBannerDialog)
#include "tst_bannerdialog.moc"
