/*
 * Runs Tools > Picture to Glyphs. It reads the last options and picture path from the "picture"
 * settings group and shows PictureDialog seeded with them. After the user accepts, it saves the
 * new choices and puts the art either into a new document or at the caret of the document that was
 * active when the dialog opened. `savedOptions` and `saveOptions` map the enums to and from the
 * string names below, and they store the user's own glyphs as text through the Windows-1252 codec.
 */
#include "picturecommands.h"

#include "commands/caretinsert.h"
#include "documents/documenteditor.h"
#include "documents/documentfile.h"
#include "documents/documentwindow.h"
#include "documents/widthgutter.h"
#include "documents/workspace.h"
#include "picture/picturedialog.h"
#include "render/linewidths.h"
#include "text/codec.h"
#include "widgets/commondialog.h"
#include "widgets/menuentries.h"
#include "widgets/prompter.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QPointer>
#include <QSettings>

namespace glyphsmith {
namespace {

// The glyph sets and emphases as the settings name them.
const QString kAscii = QStringLiteral("ascii");
const QString kCp1252 = QStringLiteral("cp1252");
const QString kOwn = QStringLiteral("own");
const QString kEdges = QStringLiteral("edges");
const QString kTone = QStringLiteral("tone");
const QString kWhat = QStringLiteral("The glyph art"); // in the message when it does not fit

} // namespace

PictureCommands::PictureCommands(Workspace &workspace, Prompter &prompter, const CommonDialog &dialog,
                                 QWidget *window)
    : QObject(window), m_workspace(workspace), m_prompter(prompter), m_dialog(dialog), m_window(window)
{}

QString PictureCommands::settingsKey()
{
    return QStringLiteral("picture");
}

void PictureCommands::addToToolsMenu(QMenu *tools, QWidget *holder)
{
    QAction *action =
        addMenuEntry(tools, holder, "mnuToolsPicture", QStringLiteral("&Picture to Glyphs\u2026"));
    connect(action, &QAction::triggered, this, &PictureCommands::picture);
}

PictureOptions PictureCommands::savedOptions() const
{
    // Each value falls back to the default in a fresh PictureOptions when its key is absent.
    QSettings settings;
    settings.beginGroup(settingsKey());
    PictureOptions options;
    options.width = settings.value(QStringLiteral("width"), options.width).toInt();
    const QString glyphs = settings.value(QStringLiteral("glyphs")).toString();
    // Only "ascii" and "own" select those sets; any other stored string, or none at all, gives
    // Windows-1252.
    options.glyphs = glyphs == kAscii ? GlyphSetKind::Ascii
                     : glyphs == kOwn ? GlyphSetKind::Own
                                      : GlyphSetKind::Windows1252;
    // The glyphs are stored as Unicode text and turned back into Windows-1252 bytes here, as the
    // reverse of the decode in saveOptions.
    options.ownGlyphs = cp1252::encode(settings.value(QStringLiteral("ownGlyphs")).toString()).bytes;
    options.brightness = settings.value(QStringLiteral("brightness"), options.brightness).toDouble();
    options.contrast = settings.value(QStringLiteral("contrast"), options.contrast).toDouble();
    options.gamma = settings.value(QStringLiteral("gamma"), options.gamma).toDouble();
    options.invert = settings.value(QStringLiteral("invert"), options.invert).toBool();
    // Only the exact name "edges" selects Edges; anything else, including a missing key, gives
    // Tone.
    options.emphasis = settings.value(QStringLiteral("emphasis")).toString() == kEdges
                           ? PictureEmphasis::Edges
                           : PictureEmphasis::Tone;
    return options;
}

void PictureCommands::saveOptions(const PictureOptions &options, const QString &path) const
{
    QSettings settings;
    settings.beginGroup(settingsKey());
    // The path goes in the same group under "file", which `picture()` reads back as
    // "picture/file".
    settings.setValue(QStringLiteral("file"), path);
    settings.setValue(QStringLiteral("width"), options.width);
    settings.setValue(QStringLiteral("glyphs"), options.glyphs == GlyphSetKind::Ascii ? kAscii
                                                : options.glyphs == GlyphSetKind::Own ? kOwn
                                                                                      : kCp1252);
    settings.setValue(QStringLiteral("ownGlyphs"), cp1252::decode(options.ownGlyphs));
    settings.setValue(QStringLiteral("brightness"), options.brightness);
    settings.setValue(QStringLiteral("contrast"), options.contrast);
    settings.setValue(QStringLiteral("gamma"), options.gamma);
    settings.setValue(QStringLiteral("invert"), options.invert);
    settings.setValue(QStringLiteral("emphasis"),
                      options.emphasis == PictureEmphasis::Edges ? kEdges : kTone);
}

void PictureCommands::picture()
{
    // The dialog is modal, so the document window may close while it is open; the QPointer then
    // becomes null instead of dangling.
    QPointer<frmDocument> document = m_workspace.activeDocument();
    PictureDialog dialog(WidthGutter::measure(), m_prompter, document != nullptr, m_dialog.InitDir, m_window);
    dialog.setOptions(savedOptions());
    const QString last = QSettings().value(settingsKey() + QStringLiteral("/file")).toString();
    // A picture is restored only when its path is still an existing regular file, so a moved or
    // deleted picture is silently forgotten.
    if (!last.isEmpty() && QFileInfo(last).isFile())
        dialog.setPath(last);
    // Cancelling, or producing no art, leaves the saved options as they were.
    if (!m_prompter.showDialog(dialog) || dialog.art().isEmpty())
        return;
    saveOptions(dialog.options(), dialog.path());
    const QByteArray &art = dialog.art();

    if (dialog.target() == PictureDialog::Target::NewDocument) {
        // The size is checked before the document is made, so art that is too large does not leave
        // an empty new document behind.
        if (!fitsIntoDocument(art.size(), kWhat, m_prompter, m_window))
            return;
        frmDocument *made = m_workspace.newDocument();
        // `newDocument` may return null; otherwise the art replaces the new document's empty
        // selection.
        if (made)
            made->rtfText()->setSelText(art);
        return;
    }
    // Reached when the active document closed during the dialog, or when none was open; nothing is
    // inserted.
    if (!document)
        return;
    insertAtCaret(*document->rtfText(), art, kWhat, m_prompter, m_window);
}

} // namespace glyphsmith
