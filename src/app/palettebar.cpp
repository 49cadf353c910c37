#include "palettebar.h"

#include "app/listbox.h"
#include "app/palette.h"
#include "app/scratchtext.h"
#include "text/codec.h"

#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

namespace glyphsmith {
namespace {

// Rows the palette shows at once; its fifteen columns fill top to bottom and scroll sideways.
constexpr int kPaletteRows = 2;
constexpr int kPaletteColumns = 15;
constexpr int kPaletteWidth = 633; // 9495 twips

// Draws each palette item inside its own column, as a column list does: a fragment
// wider than its column is cut at the column's edge instead of running over the next.
class ColumnCellDelegate : public QStyledItemDelegate
{
public:
    explicit ColumnCellDelegate(QListView *list) : QStyledItemDelegate(list), m_list(list) {}

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QSize cell = m_list->gridSize();
        return cell.isValid() ? cell : QStyledItemDelegate::sizeHint(option, index);
    }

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

} // namespace

PaletteBar::PaletteBar(QWidget *parent) : QToolBar(parent)
{
    setObjectName(QStringLiteral("Toolbar1"));
    setMovable(false);
    setFloatable(false);
    toggleViewAction()->setVisible(false);
    auto *holder = new QWidget(this);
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
    const int rowHeight = QFontMetrics(paletteFont).height() + 2;
    const int frame = 2 * m_List1->frameWidth();
    const int scroll = m_List1->horizontalScrollBar()->sizeHint().height();
    m_List1->setGridSize(QSize((kPaletteWidth - frame) / kPaletteColumns, rowHeight));
    m_List1->setGeometry(3, 0, kPaletteWidth, kPaletteRows * rowHeight + frame + scroll + 1);
    m_List1->setItemDelegate(new ColumnCellDelegate(m_List1));
    connect(m_List1, &QListWidget::itemDoubleClicked, this, &PaletteBar::itemDoubleClicked);

    m_List2 = new ListBox(holder);
    m_List2->setObjectName(QStringLiteral("List2"));
    m_List2->setSortingEnabled(false);
    m_List2->hide();

    m_Text1 = new ScratchText(holder);
    m_Text1->setObjectName(QStringLiteral("Text1"));

    // The palette keeps its width; in a narrower window the bar shows as much of it as fits.
    holder->setFixedHeight(m_List1->height() + 2);
    holder->setMinimumWidth(0);
    holder->resize(m_List1->geometry().right() + 4, holder->height());
    holder->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    addWidget(holder);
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
    for (const QByteArray &item : paletteItems()) {
        auto *entry = new QListWidgetItem(cp1252::decode(item), m_List1);
        entry->setData(Qt::UserRole, item);
    }
}

QByteArray PaletteBar::chosenItem() const
{
    const QListWidgetItem *item = m_List1->currentItem();
    return item ? item->data(Qt::UserRole).toByteArray() : QByteArray();
}

} // namespace glyphsmith
