#pragma once

#include "effects/pictureart.h"

#include <QObject>

class QMenu;
class QWidget;

namespace glyphsmith {

struct CommonDialog;
class Prompter;
class Workspace;

/// Tools > Picture to Glyphs: a picture turned into glyph art in PictureDialog, with a
/// preview, and put at the caret of the active document as one step of Undo or into a new
/// document. The picture and the options chosen are kept in the settings.
class PictureCommands : public QObject
{
    Q_OBJECT
public:
    /// Browse starts where `dialog`, the shared file dialog, would.
    PictureCommands(Workspace &workspace, Prompter &prompter, const CommonDialog &dialog, QWidget *window);

    /// Adds Picture to Glyphs after the other items of the Tools menu; `holder` gets the
    /// action too.
    void addToToolsMenu(QMenu *tools, QWidget *holder);

    /// Asks for the picture and its options, then puts the art where the dialog says.
    void picture();

    /// The settings group of the last picture and options chosen.
    static QString settingsKey();

private:
    PictureOptions savedOptions() const;
    void saveOptions(const PictureOptions &options, const QString &path) const;

    Workspace &m_workspace;
    Prompter &m_prompter;
    const CommonDialog &m_dialog;
    QWidget *m_window;
};

} // namespace glyphsmith
