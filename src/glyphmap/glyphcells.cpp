/*
 * Turns glyph entries into cells of the glyph map's table and paints them. setUpCell stores the
 * shown text, the inserted bytes and a labelled flag in the item's roles. LabelledBoxDelegate
 * reads that flag back to choose between ordinary painting and a bordered box with the label in a
 * smaller font.
 */
#include "glyphcells.h"

#include "text/glyphdata.h"
#include "widgets/glyphtip.h"

#include <QPainter>
#include <QTableWidgetItem>

namespace glyphsmith {

void LabelledBoxDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                const QModelIndex &index) const
{
    if (!index.data(kLabelledRole).toBool()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    // The style then draws only the cell's background, selection and focus, not the label at full
    // size.
    cell.text.clear();
    option.widget->style()->drawControl(QStyle::CE_ItemViewItem, &cell, painter, option.widget);
    painter->save();
    const QRect box = option.rect.adjusted(3, 3, -3, -3);
    painter->setPen(option.palette.color(QPalette::Mid));
    painter->drawRect(box);
    QFont small = option.font;
    // The label uses half the cell's point size, but never less than 6 points: 14 pt gives 7 pt,
    // and 10 pt gives 6 pt.
    small.setPointSizeF(qMax(6.0, small.pointSizeF() * 0.5));
    painter->setFont(small);
    painter->setPen(option.palette.color(QPalette::Text));
    painter->drawText(box, Qt::AlignCenter, index.data(Qt::DisplayRole).toString());
    painter->restore();
}

QString shownText(const GlyphEntry &entry)
{
    return entry.label.isEmpty() ? entry.text : entry.label;
}

void setUpCell(QTableWidgetItem *item, const GlyphEntry &entry)
{
    item->setText(shownText(entry));
    item->setData(kBytesRole, entry.bytes);
    item->setData(kLabelledRole, !entry.label.isEmpty());
    item->setToolTip(glyphToolTip(entry));
    item->setTextAlignment(Qt::AlignCenter);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
}

} // namespace glyphsmith
