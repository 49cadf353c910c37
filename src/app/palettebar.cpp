/*
 * Builds the palette toolbar: the glyph list, a hidden project list, the effects' text buffer and
 * a drag grip, all placed by hand in one holder widget. The constructor lays List1 out as fifteen
 * fixed-width columns that wrap top to bottom and scroll sideways. setRows then sizes List1 to the
 * row count, puts the grip right under it and fixes the holder's height; the grip turns a vertical
 * drag into a new row count for setRows. fill populates List1, and chosenItem reads back the raw
 * bytes stored with the current item.
 */
#include "palettebar.h"

#include "app/palette.h"
#include "app/scratchtext.h"
#include "text/codec.h"
#include "text/glyphdata.h"
#include "widgets/glyphtip.h"
#include "widgets/listbox.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOption>
#include <QStyledItemDelegate>

namespace glyphsmith {
namespace {

// The palette's fifteen columns fill top to bottom and scroll sideways.
constexpr int kPaletteColumns = 15;
// Height in pixels of the grip strip under List1.
constexpr int kGripHeight = 5;
// With a 2-pixel frame, each column is (633 - 2) / 15 = 42 pixels wide, by integer division.
constexpr int kPaletteWidth = 633; // 9495 twips

// Draws each palette item inside its own column, as a column list does: a fragment
// wider than its column is cut at the column's edge instead of running over the next.
class ColumnCellDelegate : public QStyledItemDelegate
{
public:
    explicit ColumnCellDelegate(QListView *list) : QStyledItemDelegate(list), m_list(list) {}

    // Each item reports the grid cell's size, so a long fragment cannot widen its column.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QSize cell = m_list->gridSize();
        return cell.isValid() ? cell : QStyledItemDelegate::sizeHint(option, index);
    }

    // Clipping to the cell keeps a wide fragment off the next column; save and restore keep the
    // clip from leaking into later items.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem cell = option;
        if (m_list->gridSize().isValid())
            cell.rect.setSize(m_list->gridSize());
        painter->save();
        painter->setClipRect(cell.rect);
        QStyledItemDelegate::paint(painter, cell, index);
        painter->restore();
    }

private:
    QListView *m_list;
};

// The strip under the palette: dragging it down shows more rows, up fewer.
class PaletteGrip : public QWidget
{
public:
    explicit PaletteGrip(PaletteBar *bar, QWidget *parent) : QWidget(parent), m_bar(bar)
    {
        setObjectName(QStringLiteral("Toolbar1Grip"));
        setCursor(Qt::SizeVerCursor);
        setToolTip(QStringLiteral("Drag to show more or fewer rows of the palette"));
    }

protected:
    // The start point and row count are kept so each move is measured from the press, not from the
    // previous move.
    void mousePressEvent(QMouseEvent *event) override
    {
        m_pressY = event->globalPosition().y();
        m_pressRows = m_bar->rows();
        event->accept();
    }
    void mouseMoveEvent(QMouseEvent *event) override
    {
        // m_pressRows is 0 only when no drag is in progress, since a press stores a clamped count
        // of at least kMinRows.
        if (!(event->buttons() & Qt::LeftButton) || m_pressRows == 0)
            return;
        const double moved = event->globalPosition().y() - m_pressY;
        // With 16-pixel rows, a drag 25 pixels down from 2 rows gives 2 + qRound(1.5625) = 4 rows;
        // setRows clamps the result.
        m_bar->setRows(m_pressRows + qRound(moved / m_bar->rowHeight()));
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        mouseMoveEvent(event);
        // Ends the drag, so later moves without a press are ignored.
        m_pressRows = 0;
    }
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        QStyleOption option;
        option.initFrom(this);
        option.state |= QStyle::State_Horizontal;
        // The style's splitter handle makes the grip look like a resize handle.
        style()->drawControl(QStyle::CE_Splitter, &option, &painter, this);
    }

private:
    PaletteBar *m_bar;
    double m_pressY = 0;
    int m_pressRows = 0;
};

} // namespace

PaletteBar::PaletteBar(QWidget *parent) : QToolBar(parent)
{
    setObjectName(QStringLiteral("Toolbar1"));
    setMovable(false);
    setFloatable(false);
    // Keeps the bar out of the menus that list toolbars, so the user cannot hide the palette.
    toggleViewAction()->setVisible(false);
    auto *holder = new QWidget(this);
    m_holder = holder;
    holder->setObjectName(QStringLiteral("Toolbar1Holder"));

    m_List1 = new ListBox(holder);
    m_List1->setObjectName(QStringLiteral("List1"));
    QFont paletteFont(QStringLiteral("Arial"));
    paletteFont.setPointSize(9);
    m_List1->setFont(paletteFont);
    m_List1->setSelectionMode(QAbstractItemView::SingleSelection);
    m_List1->setSortingEnabled(false);
    m_List1->setViewMode(QListView::ListMode);
    m_List1->setFlow(QListView::TopToBottom);
    m_List1->setWrapping(true);
    m_List1->setResizeMode(QListView::Adjust);
    m_List1->setUniformItemSizes(true);
    m_List1->setTextElideMode(Qt::ElideNone);
    m_List1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_List1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_List1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette white = m_List1->palette();
    white.setColor(QPalette::Base, Qt::white);
    white.setColor(QPalette::Text, Qt::black);
    m_List1->setPalette(white);
    // One row is the font's line height plus 2 pixels; the grid, List1's height and the grip's
    // drag steps all use it.
    m_rowHeight = QFontMetrics(paletteFont).height() + 2;
    const int frame = 2 * m_List1->frameWidth();
    // Both frame edges, the always-shown horizontal scroll bar and one pixel, so exactly m_rows
    // rows fit above the scroll bar.
    m_listExtra = frame + m_List1->horizontalScrollBar()->sizeHint().height() + 1;
    m_List1->setGridSize(QSize((kPaletteWidth - frame) / kPaletteColumns, m_rowHeight));
    m_List1->setGeometry(3, 0, kPaletteWidth, m_rows * m_rowHeight + m_listExtra);
    m_List1->setItemDelegate(new ColumnCellDelegate(m_List1));
    connect(m_List1, &QListWidget::itemDoubleClicked, this, &PaletteBar::itemDoubleClicked);
    // Lets eventFilter see Enter on List1 before the list handles it.
    m_List1->installEventFilter(this);

    m_List2 = new ListBox(holder);
    m_List2->setObjectName(QStringLiteral("List2"));
    m_List2->setSortingEnabled(false);
    m_List2->hide();

    m_Text1 = new ScratchText(holder);
    m_Text1->setObjectName(QStringLiteral("Text1"));

    m_grip = new PaletteGrip(this, holder);

    // The palette keeps its width; in a narrower window the bar shows as much of it as fits.
    setRows(m_rows);
    // The holder starts 4 pixels wider than List1's right edge, but with no minimum width and an
    // expanding policy the bar may shrink it below the palette's width.
    holder->setMinimumWidth(0);
    holder->resize(m_List1->geometry().right() + 4, holder->height());
    holder->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    addWidget(holder);
}

void PaletteBar::setRows(int rows)
{
    // Out-of-range counts are clamped, not refused: 12 shows 8 rows, 0 shows 2.
    rows = qBound(kMinRows, rows, kMaxRows);
    // The layout is recomputed even when the count is unchanged, which the constructor relies on;
    // only the signal waits for a real change.
    const bool changed = rows != m_rows;
    m_rows = rows;
    m_List1->resize(m_List1->width(), m_rows * m_rowHeight + m_listExtra);
    // The grip sits one pixel below List1, with its x position and width.
    m_grip->setGeometry(m_List1->x(), m_List1->geometry().bottom() + 1, m_List1->width(), kGripHeight);
    // The holder ends 2 pixels below the grip, so its height follows the row count.
    m_holder->setFixedHeight(m_grip->geometry().bottom() + 2);
    if (changed)
        Q_EMIT rowsChanged(m_rows);
}

QListWidget *PaletteBar::List1() const
{
    return m_List1;
}

QListWidget *PaletteBar::List2() const
{
    return m_List2;
}

void PaletteBar::fill()
{
    // The glyph map's first entries are the palette's items, in the same order.
    const QList<GlyphEntry> &glyphs = glyphMapEntries();
    qsizetype index = 0;
    for (const QByteArray &item : paletteItems()) {
        // Each item shows its bytes decoded from Windows-1252 and keeps the raw bytes under
        // Qt::UserRole, which chosenItem returns.
        auto *entry = new QListWidgetItem(cp1252::decode(item), m_List1);
        entry->setData(Qt::UserRole, item);
        // The tooltip comes only from the glyph entry at the same index with identical bytes; a
        // mismatch or a shorter glyph list leaves the item without one.
        if (index < glyphs.size() && glyphs[index].bytes == item)
            entry->setToolTip(glyphToolTip(glyphs[index]));
        ++index;
    }
}

bool PaletteBar::eventFilter(QObject *watched, QEvent *event)
{
    // Enter on an item inserts it, as a double click does.
    if (watched == m_List1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Without a current item Enter goes on to the list; returning true stops the list from
        // also handling it.
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && m_List1->currentItem()) {
            Q_EMIT itemDoubleClicked();
            return true;
        }
    }
    return QToolBar::eventFilter(watched, event);
}

QByteArray PaletteBar::chosenItem() const
{
    const QListWidgetItem *item = m_List1->currentItem();
    // No current item gives an empty array.
    return item ? item->data(Qt::UserRole).toByteArray() : QByteArray();
}

} // namespace glyphsmith
