/*
 * Builds the glyph map dock: a search field with a size box, a large preview with names, a
 * not-found note, the recent and favourite rows, and the grid. Typing calls setFilter, which
 * rebuilds the grid through fillGrid and previews the first match. Hovering, moving the current
 * cell and clicking feed showPreview or glyphChosen, each reading a cell's bytes from kBytesRole.
 * attach routes glyphChosen to the active document and then to noteInserted. The recent and
 * favourite lists are stored in QSettings as hex strings and redrawn by fillRow after each change.
 */
#include "glyphmapdock.h"

#include "documents/documenteditor.h"
#include "documents/documentwindow.h"
#include "documents/workspace.h"
#include "glyphmap/glyphcells.h"
#include "render/render.h"
#include "text/codec.h"
#include "text/glyphdata.h"
#include "widgets/glyphtip.h"

#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QSet>
#include <QSettings>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace glyphsmith {
namespace {

const QString kRecentKey = QStringLiteral("glyphMap/recent");
const QString kFavouritesKey = QStringLiteral("glyphMap/favourites");
const QString kSizeKey = QStringLiteral("glyphMap/size");
// The longest glyph kept in the settings; the palette's items are far shorter.
constexpr qsizetype kMaxKeptGlyph = 16;

// The entry of the map for these bytes: its character entry when it is one character,
// else the palette item; null when the map has none.
const GlyphEntry *entryFor(const QByteArray &bytes)
{
    // A non-palette match ends the search at once, so a character entry wins over a palette item
    // with the same bytes, whichever comes first; when only palette items match, the last one is
    // kept.
    const GlyphEntry *found = nullptr;
    for (const GlyphEntry &entry : glyphMapEntries()) {
        if (entry.bytes == bytes) {
            found = &entry;
            if (entry.group != GlyphGroup::Palette)
                break;
        }
    }
    return found;
}

// The first `limit` glyphs kept under `key`, each once; a settings file with more, or
// with long entries, costs no more than the limit.
QList<QByteArray> readGlyphs(const QString &key, int limit)
{
    QList<QByteArray> out;
    const QVariant stored = QSettings().value(key);
    // A value of any other type gives an empty list. A single string is read by toStringList as a
    // one-item list.
    if (stored.typeId() != QMetaType::QStringList && stored.typeId() != QMetaType::QString)
        return out;
    QSet<QByteArray> seen;
    for (const QString &hex : stored.toStringList()) {
        // Only kept glyphs count towards the limit; skipped and repeated entries do not.
        if (out.size() == limit)
            break;
        // More than 32 hex digits would decode to more than 16 bytes, so such an entry is passed
        // over before any decoding.
        if (hex.size() > 2 * kMaxKeptGlyph)
            continue;
        const QByteArray bytes = QByteArray::fromHex(hex.toLatin1());
        // A string that decodes to nothing is dropped, and so is a repeat; the first place a glyph
        // appears is the one kept.
        if (!bytes.isEmpty() && !seen.contains(bytes)) {
            seen.insert(bytes);
            out.append(bytes);
        }
    }
    return out;
}

void writeGlyphs(const QString &key, const QList<QByteArray> &glyphs)
{
    QStringList hex;
    for (const QByteArray &bytes : glyphs)
        hex.append(QString::fromLatin1(bytes.toHex()));
    // The whole list is written each time and replaces the stored value.
    QSettings().setValue(key, hex);
}

} // namespace

GlyphMapDock::GlyphMapDock(QWidget *parent) : QDockWidget(QStringLiteral("Glyph Map"), parent)
{
    setObjectName(QStringLiteral("dockGlyphMap"));
    auto *body = new QWidget(this);
    auto *layout = new QVBoxLayout(body);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(3);

    m_search = new QLineEdit(body);
    m_search->setObjectName(QStringLiteral("txtGlyphSearch"));
    m_search->setPlaceholderText(QStringLiteral("Search: name, U+00B0, b0 or the glyph"));
    m_search->setClearButtonEnabled(true);
    // The filter lets Enter, Down and Esc in the search reach eventFilter.
    m_search->installEventFilter(this);
    connect(m_search, &QLineEdit::textChanged, this, &GlyphMapDock::setFilter);
    // The search and, beside it, the size the grid draws its glyphs at.
    auto *searchRow = new QHBoxLayout;
    searchRow->addWidget(m_search, 1);
    m_size = new QSpinBox(body);
    m_size->setObjectName(QStringLiteral("spnGlyphSize"));
    // The same bounds that setGlyphSize clamps to.
    m_size->setRange(kMinGlyphSize, kMaxGlyphSize);
    m_size->setSuffix(QStringLiteral(" pt"));
    m_size->setToolTip(QStringLiteral("The size of the glyphs in the map"));
    searchRow->addWidget(m_size);
    layout->addLayout(searchRow);

    auto *previewRow = new QHBoxLayout;
    m_preview = new QLabel(body);
    m_preview->setObjectName(QStringLiteral("lblGlyphPreview"));
    m_preview->setFont(documentFont(36));
    m_preview->setAlignment(Qt::AlignCenter);
    m_preview->setMinimumSize(48, 40);
    m_preview->setFrameShape(QFrame::StyledPanel);
    m_name = new QLabel(body);
    m_name->setObjectName(QStringLiteral("lblGlyphName"));
    m_name->setWordWrap(true);
    // Plain text, so names holding "<" or "&" show as they are.
    m_name->setTextFormat(Qt::PlainText);
    previewRow->addWidget(m_preview);
    previewRow->addWidget(m_name, 1);
    layout->addLayout(previewRow);

    // What a search that finds nothing says, with the stand-ins it offers in the grid.
    m_noGlyph = new QLabel(body);
    m_noGlyph->setObjectName(QStringLiteral("lblGlyphNotFound"));
    m_noGlyph->setWordWrap(true);
    m_noGlyph->setTextFormat(Qt::PlainText);
    m_noGlyph->hide();
    layout->addWidget(m_noGlyph);

    // Both rows are built alike. Their font comes from m_glyphSize at construction, which is the
    // default, because setGlyphSize only resizes the grid.
    auto makeRow = [this, body, layout](const char *name, const QString &title) {
        auto *heading = new QLabel(title, body);
        layout->addWidget(heading);
        auto *row = new QListWidget(body);
        // An empty row and its heading give their room to the grid.
        row->setProperty("heading", QVariant::fromValue<QObject *>(heading));
        row->setObjectName(QLatin1String(name));
        row->setViewMode(QListView::IconMode);
        row->setFlow(QListView::LeftToRight);
        row->setWrapping(true);
        row->setMovement(QListView::Static);
        row->setFont(documentFont(m_glyphSize));
        // The row is between one and two lines of its font high: a font height of 20 gives 28 to
        // 56 pixels.
        row->setMaximumHeight(2 * QFontMetrics(row->font()).height() + 16);
        row->setMinimumHeight(QFontMetrics(row->font()).height() + 8);
        row->setContextMenuPolicy(Qt::CustomContextMenu);
        // The filter gives each row the Esc handling of eventFilter; other keys pass through.
        row->installEventFilter(this);
        connect(row, &QListWidget::itemClicked, this,
                [this](QListWidgetItem *item) { Q_EMIT glyphChosen(item->data(kBytesRole).toByteArray()); });
        connect(row, &QListWidget::customContextMenuRequested, this, [this, row](const QPoint &at) {
            // A right click on empty space finds no item, so no menu opens.
            if (const QListWidgetItem *item = row->itemAt(at))
                showMenuFor(item->data(kBytesRole).toByteArray(), row->viewport()->mapToGlobal(at));
        });
        layout->addWidget(row);
        return row;
    };
    m_recentRow = makeRow("lstGlyphRecent", QStringLiteral("Recently used"));
    m_favouriteRow =
        makeRow("lstGlyphFavourites", QStringLiteral("Favourites (right click a glyph to pin it)"));

    m_grid = new QTableWidget(body);
    m_grid->setObjectName(QStringLiteral("tblGlyphs"));
    m_grid->setColumnCount(kColumns);
    m_grid->horizontalHeader()->hide();
    m_grid->verticalHeader()->hide();
    m_grid->setShowGrid(false);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setItemDelegate(new LabelledBoxDelegate(m_grid));
    // Without mouse tracking, cellEntered fires only while a button is held, and hovering would
    // not preview.
    m_grid->setMouseTracking(true);
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    m_grid->installEventFilter(this);
    // Heading cells hold no bytes, so hovering a heading clears the preview.
    connect(m_grid, &QTableWidget::cellEntered, this,
            [this](int row, int column) { showPreview(bytesAt(m_grid->model()->index(row, column))); });
    connect(m_grid, &QTableWidget::currentCellChanged, this,
            [this](int row, int column) { showPreview(bytesAt(m_grid->model()->index(row, column))); });
    // A click on a heading yields empty bytes and chooses nothing.
    connect(m_grid, &QTableWidget::cellClicked, this, [this](int row, int column) {
        const QByteArray bytes = bytesAt(m_grid->model()->index(row, column));
        if (!bytes.isEmpty())
            Q_EMIT glyphChosen(bytes);
    });
    connect(m_grid, &QTableWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        const QByteArray bytes = bytesAt(m_grid->indexAt(at));
        if (!bytes.isEmpty())
            showMenuFor(bytes, m_grid->viewport()->mapToGlobal(at));
    });
    layout->addWidget(m_grid, 1);
    setWidget(body);

    m_recent = readGlyphs(kRecentKey, kMaxRecent);
    m_favourites = readGlyphs(kFavouritesKey, kMaxFavourites);
    bool sizeKept = false;
    // The ok flag tells a missing or non-numeric size from a stored 0. An out-of-range stored
    // value is clamped by setGlyphSize.
    const int keptSize = QSettings().value(kSizeKey).toInt(&sizeKept);
    // This also fills the grid for the first time, with the empty filter. It must come after the
    // grid and the spin box exist.
    setGlyphSize(sizeKept ? keptSize : m_glyphSize);
    // Connected after the first setGlyphSize, so the loaded size is not written back. The value
    // saved is the clamped one.
    connect(m_size, &QSpinBox::valueChanged, this, [this](int points) {
        setGlyphSize(points);
        QSettings().setValue(kSizeKey, m_glyphSize);
    });
    fillRow(m_recentRow, m_recent);
    fillRow(m_favouriteRow, m_favourites);
}

void GlyphMapDock::setGlyphSize(int points)
{
    // Out-of-range sizes are clamped: 60 becomes 48, and 3 becomes 8.
    m_glyphSize = qBound(kMinGlyphSize, points, kMaxGlyphSize);
    if (m_size->value() != m_glyphSize) {
        // Blocked so that setValue does not come back through valueChanged and write the settings
        // again.
        const QSignalBlocker quiet(m_size);
        m_size->setValue(m_glyphSize);
    }
    const QFont font = documentFont(m_glyphSize);
    m_grid->setFont(font);
    // With a font height of 20, cells are 30 pixels square and the grid is at least 8 × 30 + 20 =
    // 260 pixels wide, plus its frame.
    const int side = QFontMetrics(font).height() + 10;
    m_grid->horizontalHeader()->setDefaultSectionSize(side);
    m_grid->verticalHeader()->setDefaultSectionSize(side);
    m_grid->setMinimumWidth(kColumns * side + 2 * m_grid->frameWidth() + 20);
    // The map may be made short: the grid scrolls.
    m_grid->setMinimumHeight(2 * side);
    fillGrid();
}

void GlyphMapDock::setFilter(const QString &query)
{
    // The filter is stored before the early return. The textChanged call then finds the texts
    // equal and does the filling, so the grid is built once.
    m_filter = query;
    if (m_search->text() != query) {
        m_search->setText(query); // comes back here through textChanged
        return;
    }
    fillGrid();
    // The preview shows what the search found first, whatever was hovered before.
    if (!query.trimmed().isEmpty())
        showPreview(bytesAt(firstGlyph()));
}

void GlyphMapDock::fillGrid()
{
    // Updates are off while rows are rebuilt, so the grid repaints once at the end instead of for
    // each item.
    m_grid->setUpdatesEnabled(false);
    // Heading spans belong to row numbers, so they must go before the rows are refilled.
    m_grid->clearSpans();
    m_grid->setRowCount(0);
    const QList<GlyphEntry> &entries = glyphMapEntries();
    // Column starts at kColumns so that the first placed entry opens a new row.
    int row = -1;
    int column = kColumns;
    bool headingShown = false;
    GlyphGroup group = GlyphGroup::Palette;
    QString title;
    // Places one cell. Before the first cell of a group it adds a full-width heading row, then
    // setting column to kColumns forces the cell onto a fresh row. After that it starts a new row
    // every eight cells.
    auto place = [&](const GlyphEntry &entry) {
        if (!headingShown) {
            // Each group starts on a row of its own under its heading.
            row = m_grid->rowCount();
            m_grid->setRowCount(row + 1);
            auto *heading = new QTableWidgetItem(title);
            heading->setFlags(Qt::ItemIsEnabled); // shown as text, never chosen
            QFont bold = font();
            bold.setBold(true);
            heading->setFont(bold);
            m_grid->setItem(row, 0, heading);
            m_grid->setSpan(row, 0, 1, kColumns);
            headingShown = true;
            column = kColumns;
        }
        if (column == kColumns) {
            row = m_grid->rowCount();
            m_grid->setRowCount(row + 1);
            column = 0;
        }
        auto *cell = new QTableWidgetItem;
        setUpCell(cell, entry);
        m_grid->setItem(row, column++, cell);
    };
    bool found = false;
    for (const GlyphEntry &entry : entries) {
        // The row check makes the first entry set the title even when its group equals the
        // starting Palette. A heading is only placed once an entry of the group matches, so groups
        // with no matches get no heading.
        if (entry.group != group || row < 0) {
            group = entry.group;
            title = glyphGroupTitle(group);
            headingShown = false;
        }
        if (glyphMatches(entry, m_filter)) {
            place(entry);
            found = true;
        }
    }
    // Nothing found: the map says so, and offers the stand-ins for a shape the code page lacks.
    m_noGlyph->setVisible(!found);
    if (!found) {
        m_noGlyph->setText(noGlyphFoundText(m_filter));
        title = QStringLiteral("Stand-ins");
        headingShown = false;
        for (const GlyphEntry &entry : standInsFor(m_filter).glyphs)
            place(entry);
    }
    m_grid->setUpdatesEnabled(true);
}

QModelIndex GlyphMapDock::firstGlyph() const
{
    // Only column 0 is checked. Each group's cells begin a row at column 0 and heading items hold
    // no bytes, so the first cell row's first cell is found.
    for (int row = 0; row < m_grid->rowCount(); ++row) {
        const QModelIndex first = m_grid->model()->index(row, 0);
        if (!bytesAt(first).isEmpty())
            return first;
    }
    return {};
}

void GlyphMapDock::fillRow(QListWidget *row, const QList<QByteArray> &glyphs)
{
    row->clear();
    // An empty row is hidden, and its heading with it.
    row->setVisible(!glyphs.isEmpty());
    if (auto *heading = qobject_cast<QWidget *>(row->property("heading").value<QObject *>()))
        heading->setVisible(!glyphs.isEmpty());
    for (const QByteArray &bytes : glyphs) {
        auto *item = new QListWidgetItem(row);
        const GlyphEntry *entry = entryFor(bytes);
        // Bytes without a map entry are shown decoded as Windows-1252 and get no tooltip.
        item->setText(entry ? shownText(*entry) : cp1252::decode(bytes));
        item->setData(kBytesRole, bytes);
        if (entry)
            item->setToolTip(glyphToolTip(*entry));
    }
}

void GlyphMapDock::noteInserted(const QByteArray &bytes)
{
    // Empty glyphs and glyphs over 16 bytes are not kept, so every kept glyph passes the length
    // check in readGlyphs on the next run.
    if (bytes.isEmpty() || bytes.size() > kMaxKeptGlyph)
        return;
    // A glyph already in the list moves to the front: with [a, b, c], inserting b gives [b, a, c].
    m_recent.removeAll(bytes);
    m_recent.prepend(bytes);
    while (m_recent.size() > kMaxRecent)
        m_recent.removeLast();
    writeGlyphs(kRecentKey, m_recent);
    fillRow(m_recentRow, m_recent);
}

void GlyphMapDock::setFavourite(const QByteArray &bytes, bool pinned)
{
    // Nothing changes, and nothing is written, when the glyph is already in the state asked for,
    // or when pinning while the list is full.
    if (bytes.isEmpty() || bytes.size() > kMaxKeptGlyph || m_favourites.contains(bytes) == pinned ||
        (pinned && m_favourites.size() >= kMaxFavourites))
        return;
    if (pinned)
        m_favourites.append(bytes);
    else
        m_favourites.removeAll(bytes);
    writeGlyphs(kFavouritesKey, m_favourites);
    fillRow(m_favouriteRow, m_favourites);
}

void GlyphMapDock::showMenuFor(const QByteArray &bytes, const QPoint &globalPosition)
{
    QMenu menu(this);
    const bool pinned = m_favourites.contains(bytes);
    // Only pinning can be blocked; unpinning is offered whenever the glyph is pinned.
    const bool full = !pinned && m_favourites.size() >= kMaxFavourites;
    QAction *toggle = menu.addAction(
        pinned ? QStringLiteral("Unpin from Favourites")
        : full ? QStringLiteral("Pin to Favourites (%1 at most: unpin one first)").arg(kMaxFavourites)
               : QStringLiteral("Pin to Favourites"));
    toggle->setEnabled(!full);
    // exec returns when the menu closes, giving the chosen action or null.
    if (menu.exec(globalPosition) == toggle)
        setFavourite(bytes, !pinned);
}

void GlyphMapDock::showPreview(const QByteArray &bytes)
{
    const GlyphEntry *entry = bytes.isEmpty() ? nullptr : entryFor(bytes);
    // A stand-in of several characters, such as "<3", is not in the map.
    const StandIns standIns = entry || bytes.isEmpty() ? StandIns() : standInsFor(m_filter);
    for (const GlyphEntry &standIn : standIns.glyphs) {
        if (standIn.bytes == bytes)
            entry = &standIn;
    }
    if (!entry) {
        m_preview->clear();
        m_name->clear();
        return;
    }
    m_preview->setText(shownText(*entry));
    QStringList lines;
    for (qsizetype i = 0; i < entry->text.size() && i < entry->names.size(); ++i)
        lines.append(QStringLiteral("%1  %2").arg(codePointText(entry->text[i].unicode()), entry->names[i]));
    lines.append(QStringLiteral("%1 px wide").arg(documentAdvance(entry->text)));
    m_name->setText(lines.join(QLatin1Char('\n')));
}

QByteArray GlyphMapDock::bytesAt(const QModelIndex &index) const
{
    // An invalid index, such as a point outside every cell, gives empty bytes, which every caller
    // treats as no glyph.
    return index.isValid() ? index.data(kBytesRole).toByteArray() : QByteArray();
}

void GlyphMapDock::attach(Workspace *workspace)
{
    // The workspace is read at each choice, so the glyph goes to whichever document is active at
    // that moment.
    m_workspace = workspace;
    // Every way of choosing (grid click, Enter, search Enter, row click) emits glyphChosen, so all
    // of them insert here.
    connect(this, &GlyphMapDock::glyphChosen, this, [this](const QByteArray &bytes) {
        frmDocument *document = m_workspace ? m_workspace->activeDocument() : nullptr;
        if (!document)
            return;
        // The bytes are inserted first, and then recorded as recent.
        document->rtfText()->setSelText(bytes);
        noteInserted(bytes);
        // Focus returns to the document so typing goes on there.
        document->rtfText()->setFocus(Qt::OtherFocusReason);
    });
    connect(this, &GlyphMapDock::leaveRequested, this, [this] {
        if (frmDocument *document = m_workspace ? m_workspace->activeDocument() : nullptr)
            document->rtfText()->setFocus(Qt::OtherFocusReason);
    });
}

void GlyphMapDock::addToMenu(QMenu *menu, QWidget *holder)
{
    // The dock's own show and hide action, so the menu's check mark follows the dock's visibility.
    QAction *shown = toggleViewAction();
    shown->setObjectName(QStringLiteral("mnuViewGlyphMap"));
    shown->setText(QStringLiteral("&Glyph Map"));
    shown->setShortcut(QKeySequence(Qt::Key_F8));
    menu->addAction(shown);
    holder->addAction(shown);
    QAction *go = menu->addAction(QStringLiteral("&Go to Glyph Map"));
    go->setObjectName(QStringLiteral("mnuViewGoToGlyphMap"));
    go->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_M));
    holder->addAction(go);
    // Showing and raising first makes the search visible even when the dock was hidden or tabbed
    // behind another.
    connect(go, &QAction::triggered, this, [this] {
        show();
        raise();
        focusSearch();
    });
}

void GlyphMapDock::focusSearch()
{
    m_search->setFocus(Qt::ShortcutFocusReason);
    // Selecting all lets the next typing replace the previous query.
    m_search->selectAll();
}

bool GlyphMapDock::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QDockWidget::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    // Esc in the search, a row or the grid leaves the map and is consumed.
    if (key == Qt::Key_Escape) {
        Q_EMIT leaveRequested();
        return true;
    }
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    // Enter is consumed even on a heading, where it chooses nothing.
    if (watched == m_grid && enter) {
        const QByteArray bytes = bytesAt(m_grid->currentIndex());
        if (!bytes.isEmpty())
            Q_EMIT glyphChosen(bytes);
        return true;
    }
    if (watched == m_search && (enter || key == Qt::Key_Down)) {
        // The first glyph that answers the search: Enter chooses it, Down goes to it.
        const QModelIndex first = firstGlyph();
        // Enter and Down are consumed even when the search shows no glyph.
        if (!first.isValid())
            return true;
        if (enter) {
            Q_EMIT glyphChosen(bytesAt(first));
        } else {
            m_grid->setCurrentIndex(first);
            m_grid->setFocus(Qt::TabFocusReason);
        }
        return true;
    }
    return QDockWidget::eventFilter(watched, event);
}

} // namespace glyphsmith
