#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

class QMenu;

namespace glyphsmith {

/// What the program keeps between runs in its settings (QSettings): the files opened or
/// saved last, the main window's geometry, the palette's height, the folder the file
/// dialogs used last and the spaces Copy for Chat writes. Nothing read from the settings is trusted: a value
/// of the wrong kind counts as not kept.
class ProgramMemory
{
public:
    /// How many recent files the list keeps.
    static constexpr int kMaxRecentFiles = 10;

    /// The recent documents and macro projects, newest first, as absolute paths.
    QStringList recentFiles() const;
    /// Puts `path` first in the list (once), drops the oldest beyond ten, and makes its
    /// folder the one the file dialogs start in.
    void addRecentFile(const QString &path);
    void removeRecentFile(const QString &path);
    void clearRecentFiles();

    /// The main window's saved geometry; empty before the first clean exit.
    QByteArray mainWindowGeometry() const;
    void setMainWindowGeometry(const QByteArray &geometry);

    /// Where the main window's docks were left; empty before the first clean exit.
    QByteArray mainWindowState() const;
    void setMainWindowState(const QByteArray &state);

    /// The palette's rows as the user left them; 0 when never changed.
    int paletteRows() const;
    void setPaletteRows(int rows);

    /// The folder the file dialogs used last; empty when none.
    QString lastFolder() const;

    /// Whether Copy for Chat makes the spaces that carry the shape no-break spaces (the
    /// first time, true) or leaves them plain, for chats that keep spaces.
    bool chatNoBreakSpaces() const;
    void setChatNoBreakSpaces(bool noBreak);
};

/// File > Recent Files: the recent files of `memory`, newest first, numbered, and
/// "Clear". The menu is filled again each time it opens; choosing a file calls `open`
/// with its path.
class RecentFilesMenu : public QObject
{
    Q_OBJECT
public:
    RecentFilesMenu(QMenu *menu, ProgramMemory &memory);

    /// Fills the menu from the list as it is now.
    void refill();

Q_SIGNALS:
    void fileChosen(const QString &path);

private:
    QMenu *m_menu;
    ProgramMemory &m_memory;
};

} // namespace glyphsmith
