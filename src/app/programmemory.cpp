/*
 * Stores the program's state between runs in QSettings under fixed keys, and builds the File >
 * Recent Files menu from it. Each accessor opens a default QSettings of its own. Readers check the
 * stored type and fall back to an empty or zero value when an entry is missing or of another type.
 * RecentFilesMenu rebuilds its menu whenever it is about to show and reports a chosen path through
 * fileChosen.
 */
#include "programmemory.h"

#include "text/fileio.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>
#include <QSettings>

namespace glyphsmith {
namespace {

const QString kRecentFilesKey = QStringLiteral("files/recent");
const QString kLastFolderKey = QStringLiteral("files/lastFolder");
const QString kGeometryKey = QStringLiteral("window/geometry");
const QString kStateKey = QStringLiteral("window/state");
const QString kPaletteRowsKey = QStringLiteral("window/paletteRows");
const QString kChatNoBreakKey = QStringLiteral("chat/noBreakSpaces");

// A relative path is resolved against the current working folder.
QString absolute(const QString &path)
{
    return QFileInfo(path).absoluteFilePath();
}

// The system takes no longer path; a longer entry in the settings is not one.
constexpr qsizetype kMaxPathLength = 4096;
// A path in a menu is shown by at most this many characters, its middle left out.
constexpr qsizetype kMenuPathLength = 80;

QString elidedInTheMiddle(const QString &text, qsizetype length)
{
    if (text.size() <= length)
        return text;
    // For a 100-character path and length 80, the tail keeps 40 characters and the head 80 - 40 -
    // 1 = 39, so with the ellipsis the result is 80 long.
    const qsizetype tail = length / 2;
    return text.left(length - tail - 1) + QChar(0x2026) + text.right(tail);
}

} // namespace

QStringList ProgramMemory::recentFiles() const
{
    const QVariant stored = QSettings().value(kRecentFilesKey);
    QStringList out;
    // A single string reads as a one-path list; any other type reads as no recent files.
    if (stored.typeId() != QMetaType::QStringList && stored.typeId() != QMetaType::QString)
        return out;
    for (const QString &path : stored.toStringList()) {
        // Only absolute paths were written; anything else was not.
        if (!path.isEmpty() && path.size() <= kMaxPathLength && QFileInfo(path).isAbsolute() &&
            !out.contains(path))
            out.append(path);
        // At most kMaxRecentFiles paths are read.
        if (out.size() == kMaxRecentFiles)
            break;
    }
    return out;
}

void ProgramMemory::addRecentFile(const QString &path)
{
    if (path.isEmpty())
        return;
    const QString full = absolute(path);
    // Reading through recentFiles drops invalid stored entries before the list is written back.
    QStringList files = recentFiles();
    // A path already listed moves to the front rather than appearing twice.
    files.removeAll(full);
    files.prepend(full);
    while (files.size() > kMaxRecentFiles)
        files.removeLast();
    QSettings settings;
    settings.setValue(kRecentFilesKey, files);
    // Adding a file also makes its folder the last folder.
    settings.setValue(kLastFolderKey, QFileInfo(full).absolutePath());
}

void ProgramMemory::removeRecentFile(const QString &path)
{
    QStringList files = recentFiles();
    // Paths are compared in absolute form, and the list is written only when something was
    // removed.
    if (files.removeAll(absolute(path)) > 0)
        QSettings().setValue(kRecentFilesKey, files);
}

void ProgramMemory::clearRecentFiles()
{
    // Removing the key empties Recent Files; the last folder stays.
    QSettings().remove(kRecentFilesKey);
}

QByteArray ProgramMemory::mainWindowGeometry() const
{
    const QVariant stored = QSettings().value(kGeometryKey);
    // A stored value of another type gives an empty array.
    return stored.typeId() == QMetaType::QByteArray ? stored.toByteArray() : QByteArray();
}

void ProgramMemory::setMainWindowGeometry(const QByteArray &geometry)
{
    QSettings().setValue(kGeometryKey, geometry);
}

QByteArray ProgramMemory::mainWindowState() const
{
    const QVariant stored = QSettings().value(kStateKey);
    return stored.typeId() == QMetaType::QByteArray ? stored.toByteArray() : QByteArray();
}

void ProgramMemory::setMainWindowState(const QByteArray &state)
{
    QSettings().setValue(kStateKey, state);
}

int ProgramMemory::paletteRows() const
{
    bool ok = false;
    const int rows = QSettings().value(kPaletteRowsKey).toInt(&ok);
    // A missing or non-numeric entry gives 0; the value is not range-checked here.
    return ok ? rows : 0;
}

void ProgramMemory::setPaletteRows(int rows)
{
    QSettings().setValue(kPaletteRowsKey, rows);
}

QString ProgramMemory::lastFolder() const
{
    const QString folder = QSettings().value(kLastFolderKey).toString();
    // A relative or empty stored folder gives an empty string.
    return QFileInfo(folder).isAbsolute() ? folder : QString();
}

bool ProgramMemory::chatNoBreakSpaces() const
{
    // Only what was written counts: a bool, or the words a settings file keeps it as.
    const QVariant stored = QSettings().value(kChatNoBreakKey);
    if (stored.typeId() == QMetaType::Bool)
        return stored.toBool();
    // A missing entry reads as an empty string, so it counts as true; only "false" turns the
    // option off.
    return stored.toString() != QLatin1String("false");
}

void ProgramMemory::setChatNoBreakSpaces(bool noBreak)
{
    QSettings().setValue(kChatNoBreakKey, noBreak);
}

RecentFilesMenu::RecentFilesMenu(QMenu *menu, ProgramMemory &memory)
    : QObject(menu), m_menu(menu), m_memory(memory)
{
    // Refilling on each show keeps the menu in step with files added or removed since it was
    // built.
    connect(menu, &QMenu::aboutToShow, this, &RecentFilesMenu::refill);
    refill();
}

void RecentFilesMenu::refill()
{
    // Clearing deletes the actions the menu owns, so earlier entries and their connections go with
    // them.
    m_menu->clear();
    const QStringList files = m_memory.recentFiles();
    int number = 0;
    for (const QString &path : files) {
        ++number;
        // "&1" to "&9" and "1&0": each entry has its own key; an "&" of the path is shown as one.
        const QString key = number < 10 ? QStringLiteral("&%1").arg(number) : QStringLiteral("1&0");
        QString shown = elidedInTheMiddle(displayPath(path), kMenuPathLength);
        shown.replace(QLatin1Char('&'), QLatin1String("&&"));
        QAction *entry = m_menu->addAction(key + QLatin1Char(' ') + shown);
        entry->setObjectName(QStringLiteral("mnuFileRecent%1").arg(number));
        // The tooltip keeps the full path that the menu text may shorten.
        entry->setToolTip(path);
        connect(entry, &QAction::triggered, this, [this, path] { Q_EMIT fileChosen(path); });
    }
    if (files.isEmpty()) {
        QAction *none = m_menu->addAction(QStringLiteral("No recent files"));
        none->setObjectName(QStringLiteral("mnuFileRecentNone"));
        none->setEnabled(false);
    }
    m_menu->addSeparator()->setObjectName(QStringLiteral("mnuFileRecentBar"));
    QAction *clear = m_menu->addAction(QStringLiteral("Clear"));
    clear->setObjectName(QStringLiteral("mnuFileRecentClear"));
    // Clear is disabled while the list is empty.
    clear->setEnabled(!files.isEmpty());
    connect(clear, &QAction::triggered, this, [this] {
        m_memory.clearRecentFiles();
        // Rebuilding at once makes the menu match the cleared setting.
        refill();
    });
}

} // namespace glyphsmith
