/*
 * Implements the drive, folder and file lists. DriveListBox fills a combo box from the mounted
 * volumes once, when it is made. DirListBox keeps its current folder in m_path and rebuilds every
 * row with fill() on each setPath; each row carries its folder path and depth as item data, which
 * IndentDelegate reads to indent the drawing and rowPath reads back. FileListBox lists the files
 * of m_path that match m_pattern, and reads the folder again with refresh() on each change of path
 * or pattern.
 */
#include "filecontrols.h"

#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QStorageInfo>
#include <QStyle>
#include <QStyledItemDelegate>

#include <algorithm>

namespace glyphsmith {
namespace {

// The full path of the folder a DirListBox row stands for, read back by rowPath.
constexpr int kPathRole = Qt::UserRole;
// The row's depth: 0 for the root and one more for each folder below it, so a row at depth 3 is
// drawn 3 × kIndentPixels = 24 pixels in.
constexpr int kLevelRole = Qt::UserRole + 1;
constexpr int kIndentPixels = 8;

// Draws each folder row shifted right by its depth, as a folder tree would.
class IndentDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem shifted(option);
        shifted.rect.adjust(indent(index), 0, 0, 0);
        QStyledItemDelegate::paint(painter, shifted, index);
    }

    // The hint widens by the same indent, so that the text of a deep row is not cut off.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return QStyledItemDelegate::sizeHint(option, index) + QSize(indent(index), 0);
    }

private:
    static int indent(const QModelIndex &index) { return index.data(kLevelRole).toInt() * kIndentPixels; }
};

// Relative paths are resolved against the current folder and "." and ".." segments dropped, so one
// folder gives the same m_path however it was written.
QString cleanAbsolute(const QString &path)
{
    return QDir::cleanPath(QDir(path).absolutePath());
}

} // namespace

DriveListBox::DriveListBox(QWidget *parent) : QComboBox(parent)
{
    QStringList roots;
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes()) {
        if (volume.isValid() && volume.isReady())
            roots.append(volume.rootPath());
    }
    // Several mounts can share one root path; the sorted list without duplicates gives one entry
    // per root.
    roots.removeDuplicates();
    std::sort(roots.begin(), roots.end());
    for (const QString &root : roots)
        addItem(QDir::toNativeSeparators(root), root);
    // The item data holds the root path with '/' separators and is matched against the root of the
    // current folder's volume; when none matches, the first entry stays chosen.
    const int here = findData(QStorageInfo(QDir::currentPath()).rootPath());
    if (here >= 0)
        setCurrentIndex(here);
}

QString DriveListBox::drive() const
{
    return currentData().toString();
}

DirListBox::DirListBox(QWidget *parent) : ListBox(parent), m_path(cleanAbsolute(QDir::currentPath()))
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setItemDelegate(new IndentDelegate(this));
    connect(this, &QListWidget::itemDoubleClicked, this, &DirListBox::open);
    fill();
}

bool DirListBox::setPath(const QString &path)
{
    if (!QFileInfo(path).isDir())
        return false;
    const QString clean = cleanAbsolute(path);
    // fill() runs even for the same folder, so setPath also rereads its subfolders; only Change
    // waits for a real change.
    const bool changed = clean != m_path;
    m_path = clean;
    fill();
    if (changed)
        Q_EMIT Change(m_path);
    return true;
}

QString DirListBox::rowPath(const QListWidgetItem *item)
{
    return item ? item->data(kPathRole).toString() : QString();
}

void DirListBox::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        open(currentItem());
        return;
    }
    ListBox::keyPressEvent(event);
}

void DirListBox::open(QListWidgetItem *item)
{
    if (item)
        setPath(rowPath(item));
}

void DirListBox::fill()
{
    clear();
    // The chain from the root down to the current folder.
    QStringList chain;
    QDir dir(m_path);
    // The loop ends at the root, or where cdUp fails, so for "/usr/share" the chain is "/",
    // "/usr", "/usr/share".
    chain.prepend(dir.absolutePath());
    while (!dir.isRoot() && dir.cdUp())
        chain.prepend(dir.absolutePath());
    const QIcon openIcon = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closedIcon = style()->standardIcon(QStyle::SP_DirClosedIcon);
    auto add = [&](const QString &folder, int level, const QIcon &icon) {
        const QString name = QFileInfo(folder).fileName();
        // The root has an empty file name, so its path in native separators is shown instead.
        auto *item =
            new QListWidgetItem(icon, name.isEmpty() ? QDir::toNativeSeparators(folder) : name, this);
        item->setData(kPathRole, folder);
        item->setData(kLevelRole, level);
    };
    for (int i = 0; i < chain.size(); ++i)
        add(chain[i], i, openIcon);
    // The current folder is the chain's last row, so with a chain of three it is row 2 and its
    // subfolders go in at depth 3.
    const int currentRow = count() - 1;
    const QDir here(m_path);
    const QStringList subfolders =
        here.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase | QDir::LocaleAware);
    for (const QString &name : subfolders)
        add(here.filePath(name), int(chain.size()), closedIcon);
    setCurrentRow(currentRow);
}

FileListBox::FileListBox(QWidget *parent) : ListBox(parent), m_path(cleanAbsolute(QDir::currentPath()))
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Only a selection that ends with something selected emits Click; clearing the selection emits
    // nothing.
    connect(this, &QListWidget::itemSelectionChanged, this, [this] {
        if (!selectedItems().isEmpty())
            Q_EMIT Click();
    });
    refresh();
}

void FileListBox::setPath(const QString &path)
{
    m_path = cleanAbsolute(path);
    refresh();
}

void FileListBox::setPattern(const QString &pattern)
{
    m_pattern = pattern;
    refresh();
}

QString FileListBox::fileName() const
{
    const QList<QListWidgetItem *> selected = selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->text();
}

void FileListBox::refresh()
{
    // Empty parts are skipped, so an empty pattern gives no name filters, and entryList then lists
    // every file.
    QStringList patterns = m_pattern.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (QString &p : patterns)
        p = p.trimmed();
    const QStringList names =
        QDir(m_path).entryList(patterns, QDir::Files, QDir::Name | QDir::IgnoreCase | QDir::LocaleAware);
    // Refilling drops the selection; that is not a choice the user made.
    const QSignalBlocker quiet(this);
    clear();
    addItems(names);
    // No row is current or selected after a refill, so fileName() stays empty until the user picks
    // a file.
    setCurrentRow(-1);
    viewport()->update();
}

} // namespace glyphsmith
