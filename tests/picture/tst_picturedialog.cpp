// Tools > Picture to Glyphs in the main window, on pictures drawn by the test: the preview
// shows the art the conversion makes, Insert (Enter) puts it at the caret as one step of
// Undo and New Document into a new document, problems are said in the dialog and insert
// nothing, the newest change wins while conversions run, and Escape changes nothing.

#include "startmain.h"
#include "testmain.h"

#include "documents/documenteditor.h"
#include "documents/widthgutter.h"
#include "picture/glyphbank.h"
#include "picture/picturedialog.h"
#include "picture/picturefile.h"
#include "render/linewidths.h"
#include "render/render.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>

#include <cmath>

using namespace glyphsmith;
using glyphsmith::testing::startMain;

namespace {

// A grey ramp from left to right with a black disc and a white bar: tones and edges.
QString drawPicture(const QTemporaryDir &dir, const QString &name, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient ramp(0, 0, size.width(), 0);
    ramp.setColorAt(0, Qt::white);
    ramp.setColorAt(1, QColor(60, 60, 60));
    painter.fillRect(image.rect(), ramp);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    painter.drawEllipse(
        QRectF(size.width() * 0.1, size.height() * 0.2, size.width() * 0.35, size.height() * 0.6));
    painter.fillRect(QRectF(size.width() * 0.6, size.height() * 0.4, size.width() * 0.3, size.height() * 0.2),
                     Qt::white);
    painter.end();
    const QString path = dir.filePath(name);
    return image.save(path, "PNG") ? path : QString();
}

// What the conversion makes of the picture at `path`, as the dialog should show and insert it.
QByteArray artOf(const QString &path, const PictureOptions &options)
{
    QImage picture;
    QString error;
    if (!readPicture(path, &picture, &error))
        return error.toUtf8();
    const QByteArray glyphs = pictureGlyphs(options, &error);
    const GlyphBank bank = makeGlyphBank(glyphs, options.fontSize, WidthGutter::measure());
    const PictureArt art = convertPicture(picture, options, bank);
    return art.error.isEmpty() ? pictureText(art.lines) : art.error.toUtf8();
}

template <typename T> T *control(QDialog &dialog, const char *name)
{
    T *found = dialog.findChild<T *>(QLatin1String(name));
    if (!found)
        qWarning("no control %s", name);
    return found;
}

QImage previewOf(QDialog &dialog)
{
    return control<QLabel>(dialog, "picPreview")->pixmap().toImage();
}

// Waits for the conversion the preview waits for; false when it does not come.
bool settle(PictureDialog &dialog)
{
    return QTest::qWaitFor([&] { return !dialog.converting(); }, 20000);
}

void trigger(frmMain &main)
{
    main.findChild<QAction *>(QStringLiteral("mnuToolsPicture"))->trigger();
}

} // namespace

class TestPictureDialog : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    QString m_picture;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_picture = drawPicture(m_dir, QStringLiteral("disc.png"), QSize(240, 150));
        QVERIFY(!m_picture.isEmpty());
    }

    void init() { QSettings().remove(QStringLiteral("picture")); }

    // Browse, width, ASCII and the sliders; Enter inserts exactly the conversion's art at
    // the caret, and one Undo takes it out byte for byte.
    void insertsAtTheCaret()
    {
        ScriptedPrompter prompter;
        auto main = startMain(prompter);
        const QByteArray before = "abc\r\n\xe9t\xe9";
        DocumentEditor *editor = main->NewDocument()->rtfText();
        editor->setText(before);
        editor->setCursorPosition(1, 0);
        prompter.fileAnswers = {m_picture};
        QImage preview;
        QString lines;
        bool accepted = false;
        bool settled = true;
        prompter.dialogAnswer = [&](QDialog &dialog) {
            dialog.show();
            QTest::mouseClick(control<QPushButton>(dialog, "cmdBrowse"), Qt::LeftButton);
            control<QSpinBox>(dialog, "spnWidth")->setValue(160);
            control<QRadioButton>(dialog, "optAscii")->click();
            control<QSlider>(dialog, "sldBrightness")->setValue(20);
            control<QSlider>(dialog, "sldContrast")->setValue(-10);
            control<QSlider>(dialog, "sldGamma")->setValue(50);
            auto *picture = qobject_cast<PictureDialog *>(&dialog);
            settled = settle(*picture) && settled;
            preview = previewOf(dialog);
            lines = control<QLabel>(dialog, "lblLines")->text();
            QTest::keyClick(&dialog, Qt::Key_Return);
            accepted = dialog.result() == QDialog::Accepted;
            return accepted;
        };
        trigger(*main);
        QVERIFY(settled);
        QCOMPARE(prompter.shownDialogs, QStringList{QStringLiteral("dlgPicture")});
        QCOMPARE(prompter.dialogs.size(), 1);
        QCOMPARE(prompter.dialogs.first().settings.Filter, pictureFilter());
        QVERIFY(accepted);

        PictureOptions options;
        options.width = 160;
        options.glyphs = GlyphSetKind::Ascii;
        options.brightness = 0.2;
        options.contrast = -0.1;
        options.gamma = std::sqrt(5.0);
        const QByteArray art = artOf(m_picture, options);
        QCOMPARE(lines, QString::number(art.count("\r\n")));
        QVERIFY(art.trimmed().size() > 0);
        QCOMPARE(editor->Text(), "abc\r\n" + art + "\xe9t\xe9");
        QString error;
        QCOMPARE(preview, renderText(art, RenderStyle(), &error).convertToFormat(preview.format()));
        editor->undo();
        QCOMPARE(editor->Text(), before);
        editor->redo();
        QCOMPARE(editor->Text(), "abc\r\n" + art + "\xe9t\xe9");
        QVERIFY(prompter.messages.isEmpty());

        // The picture and the options come back the next time.
        PictureOptions shown;
        QString path;
        prompter.dialogAnswer = [&](QDialog &dialog) {
            auto *picture = qobject_cast<PictureDialog *>(&dialog);
            shown = picture->options();
            path = picture->path();
            return false;
        };
        trigger(*main);
        QCOMPARE(path, m_picture);
        QCOMPARE(shown.width, 160);
        QCOMPARE(shown.glyphs, GlyphSetKind::Ascii);
        QCOMPARE(shown.brightness, 0.2);
        QCOMPARE(shown.gamma, std::sqrt(5.0));
    }

    // Without a document only New Document can take the art, and it opens a document
    // holding it; Invert draws light glyphs on dark paper.
    void newDocument()
    {
        ScriptedPrompter prompter;
        auto main = startMain(prompter);
        main->workspace()->closeAllSubWindows();
        QVERIFY(main->documents().isEmpty());
        QImage preview;
        bool insert = true;
        bool settled = true;
        prompter.dialogAnswer = [&](QDialog &dialog) {
            auto *picture = qobject_cast<PictureDialog *>(&dialog);
            picture->setPath(m_picture);
            control<QCheckBox>(dialog, "chkInvert")->setChecked(true);
            control<QRadioButton>(dialog, "optEdges")->click();
            settled = settle(*picture) && settled;
            preview = previewOf(dialog);
            insert = control<QPushButton>(dialog, "cmdInsert")->isEnabled();
            QTest::mouseClick(control<QPushButton>(dialog, "cmdNewDocument"), Qt::LeftButton);
            return dialog.result() == QDialog::Accepted;
        };
        trigger(*main);
        QVERIFY(settled);
        QVERIFY(!insert);
        QCOMPARE(main->documents().size(), 1);
        PictureOptions options;
        options.invert = true;
        options.emphasis = PictureEmphasis::Edges;
        const QByteArray art = artOf(m_picture, options);
        DocumentEditor *made = main->documents().first()->rtfText();
        QCOMPARE(made->Text(), art);
        // As typed, not loaded: the new document holds changes to save.
        QVERIFY(made->isChanged());
        // The paper is dark and the glyphs lighter than it.
        QVERIFY(!preview.isNull());
        QVERIFY(QColor(preview.pixel(0, 0)).lightness() < 80);
        int light = 0;
        for (int y = 0; y < preview.height(); ++y)
            for (int x = 0; x < preview.width(); ++x)
                light += QColor(preview.pixel(x, y)).lightness() > 160;
        QVERIFY(light > 0);
    }

    // A problem is said in the dialog in the words of the reading or the conversion;
    // nothing can be inserted and Enter leaves the dialog open.
    void problems_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("glyphs"); // own glyphs, or empty for every Windows-1252 glyph
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("message");
        const QString text = m_dir.filePath(QStringLiteral("text.png"));
        QVERIFY(glyphsmith::testing::writeFile(text, "not a picture at all\r\n"));
        QTest::newRow("not a picture")
            << text << QString() << 340
            << QStringLiteral("%1 is not a picture that can be read here (PNG, JPEG, GIF, BMP").arg(text);
        const QString missing = m_dir.filePath(QStringLiteral("missing.png"));
        QTest::newRow("missing") << missing << QString() << 340
                                 << QStringLiteral("%1 cannot be opened: ").arg(missing);
        PictureOptions blanks;
        blanks.glyphs = GlyphSetKind::Own;
        blanks.ownGlyphs = " \xa0";
        QString error;
        pictureGlyphs(blanks, &error);
        QTest::newRow("no glyph with ink") << m_picture << QStringLiteral(" \u00a0") << 340 << error;
        // A tall strip at the widest width: more lines than a conversion makes.
        const QString strip = drawPicture(m_dir, QStringLiteral("strip.png"), QSize(8, 4000));
        QTest::newRow("too many lines")
            << strip << QString() << kMaxPictureWidth
            << QStringLiteral("At %1 pixels wide the picture would make ").arg(kMaxPictureWidth);
    }
    void problems()
    {
        QFETCH(QString, file);
        QFETCH(QString, glyphs);
        QFETCH(int, width);
        QFETCH(QString, message);
        ScriptedPrompter prompter;
        auto main = startMain(prompter);
        DocumentEditor *editor = main->NewDocument()->rtfText();
        editor->setText("x");
        QString shown;
        bool insert = true;
        bool newDocument = true;
        bool closed = true;
        bool previewEmpty = false;
        bool settled = true;
        prompter.dialogAnswer = [&](QDialog &dialog) {
            auto *picture = qobject_cast<PictureDialog *>(&dialog);
            dialog.show();
            control<QSpinBox>(dialog, "spnWidth")->setValue(width);
            if (!glyphs.isEmpty()) {
                control<QRadioButton>(dialog, "optOwn")->click();
                control<QLineEdit>(dialog, "txtGlyphs")->setText(glyphs);
            }
            auto *field = control<QLineEdit>(dialog, "txtFile");
            field->setFocus();
            field->setText(file);
            // Enter in the field reads the picture; the problem keeps the dialog open.
            QTest::keyClick(field, Qt::Key_Return);
            settled = settle(*picture) && settled;
            shown = picture->message();
            insert = control<QPushButton>(dialog, "cmdInsert")->isEnabled();
            newDocument = control<QPushButton>(dialog, "cmdNewDocument")->isEnabled();
            closed = !dialog.isVisible();
            previewEmpty = previewOf(dialog).isNull();
            return closed;
        };
        trigger(*main);
        QVERIFY(settled);
        QVERIFY2(shown.startsWith(message), qPrintable(shown));
        QVERIFY(!insert);
        QVERIFY(!newDocument);
        QVERIFY(!closed);
        QVERIFY(previewEmpty);
        QCOMPARE(editor->Text(), QByteArray("x"));
        QVERIFY(prompter.messages.isEmpty());
    }

    // Changes made while conversions run end with the newest one's art, and no older art is
    // ever shown on the way.
    void newestChangeWins()
    {
        const QString large = drawPicture(m_dir, QStringLiteral("large.png"), QSize(1200, 900));
        ScriptedPrompter prompter;
        auto main = startMain(prompter);
        main->NewDocument();
        QByteArray art;
        QImage preview;
        int previews = -1;
        bool settled = true;
        prompter.dialogAnswer = [&](QDialog &dialog) {
            auto *picture = qobject_cast<PictureDialog *>(&dialog);
            control<QSpinBox>(dialog, "spnWidth")->setValue(900);
            picture->setPath(large);
            settled = settle(*picture) && settled;
            QSignalSpy spy(picture, &PictureDialog::previewChanged);
            // No event is handled between the changes: the first conversion is still on the
            // worker when the others come.
            auto *brightness = control<QSlider>(dialog, "sldBrightness");
            for (int value = 5; value <= 60; value += 5)
                brightness->setValue(value);
            control<QSlider>(dialog, "sldContrast")->setValue(30);
            settled = settle(*picture) && settled;
            QTest::qWait(50);
            previews = int(spy.count());
            art = picture->art();
            preview = previewOf(dialog);
            return false;
        };
        trigger(*main);
        QVERIFY(settled);
        QCOMPARE(previews, 1);
        PictureOptions options;
        options.width = 900;
        options.brightness = 0.6;
        options.contrast = 0.3;
        QCOMPARE(art, artOf(large, options));
        QString error;
        QCOMPARE(preview, renderText(art, RenderStyle(), &error).convertToFormat(preview.format()));
    }

    // Enter right after a change inserts the art of the change, not the preview before it.
    void enterWhileConverting()
    {
        ScriptedPrompter prompter;
        auto main = startMain(prompter);
        DocumentEditor *editor = main->NewDocument()->rtfText();
        bool settled = true;
        bool converting = false;
        prompter.dialogAnswer = [&](QDialog &dialog) {
            auto *picture = qobject_cast<PictureDialog *>(&dialog);
            dialog.show();
            picture->setPath(m_picture);
            settled = settle(*picture);
            control<QSlider>(dialog, "sldContrast")->setValue(40);
            converting = picture->converting();
            QTest::keyClick(&dialog, Qt::Key_Return);
            return dialog.result() == QDialog::Accepted;
        };
        trigger(*main);
        QVERIFY(settled);
        QVERIFY(converting);
        PictureOptions options;
        options.contrast = 0.4;
        QCOMPARE(editor->Text(), artOf(m_picture, options));
    }

    // Escape closes the dialog while a conversion runs on the worker, and the document stays
    // as it was.
    void escapeChangesNothing()
    {
        ScriptedPrompter prompter;
        auto main = startMain(prompter);
        DocumentEditor *editor = main->NewDocument()->rtfText();
        editor->setText("abc");
        const QString large = drawPicture(m_dir, QStringLiteral("large.png"), QSize(1200, 900));
        bool accepted = true;
        prompter.dialogAnswer = [&](QDialog &dialog) {
            auto *picture = qobject_cast<PictureDialog *>(&dialog);
            dialog.show();
            control<QSpinBox>(dialog, "spnWidth")->setValue(900);
            picture->setPath(large);
            control<QSlider>(dialog, "sldGamma")->setValue(-40);
            QTest::keyClick(&dialog, Qt::Key_Escape);
            accepted = dialog.result() == QDialog::Accepted;
            return accepted;
        };
        trigger(*main);
        // The dialog is gone; whatever its worker posted must come to nothing.
        QTest::qWait(100);
        QVERIFY(!accepted);
        QCOMPARE(editor->Text(), QByteArray("abc"));
        QCOMPARE(editor->isUndoAvailable(), false);
        QVERIFY(prompter.messages.isEmpty());
    }
};

GLYPHSMITH_TEST(TestPictureDialog)
#include "tst_picturedialog.moc"
