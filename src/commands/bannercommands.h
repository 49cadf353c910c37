#pragma once

#include <QObject>

class QMenu;
class QWidget;

namespace glyphsmith {

class Prompter;
class Workspace;

/// Tools > Banner: a text in big letters of a FIGlet font, picked in BannerDialog with a
/// preview and inserted at the caret of the active document as one step of Undo. The
/// font and the choice of fitting are kept in the settings.
class BannerCommands : public QObject
{
    Q_OBJECT
public:
    BannerCommands(Workspace &workspace, Prompter &prompter, QWidget *window);

    /// Adds Banner after the other items of the Tools menu; `holder` gets the action too.
    void addToToolsMenu(QMenu *tools, QWidget *holder);

    /// Asks for the banner, then inserts it over the selection or at the caret.
    void banner();

    /// The settings group of the last font and fitting chosen.
    static QString settingsKey();

private:
    Workspace &m_workspace;
    Prompter &m_prompter;
    QWidget *m_window;
};

} // namespace glyphsmith
