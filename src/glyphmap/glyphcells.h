#pragma once

#include <QStyledItemDelegate>

class QTableWidgetItem;

namespace glyphsmith {

struct GlyphEntry;

/// What a cell of the glyph map holds beside its text: the Windows-1252 bytes it inserts,
/// and whether it is drawn as a labelled box.
constexpr int kBytesRole = Qt::UserRole;
constexpr int kLabelledRole = Qt::UserRole + 1;

/// What a cell shows for `entry`: the glyph, or the label of a blank or a byte without one.
QString shownText(const GlyphEntry &entry);

/// Makes `item` a cell of the grid for `entry`: its text, bytes, tooltip, and chosen on click.
void setUpCell(QTableWidgetItem *item, const GlyphEntry &entry);

/// Draws a blank or a byte without a glyph as a box with its label, so that it can be seen
/// and told apart; every other cell as usual.
class LabelledBoxDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
};

} // namespace glyphsmith
