#pragma once

#include <QToolBar>

class QListWidget;

namespace glyphsmith {

class ListBox;
class ScratchText;

/// The palette bar, `Toolbar1`: a bar without buttons that holds the glyph palette
/// `List1`, and two hidden scratch controls: `List2`, where Open a Macro Project keeps
/// a project's entries, and `Text1`, the effects' working buffer.
class PaletteBar : public QToolBar
{
    Q_OBJECT
public:
    explicit PaletteBar(QWidget *parent = nullptr);

    /// Appends the 190 palette items to List1, in their order.
    void fill();

    QListWidget *List1() const;
    QListWidget *List2() const;
    ScratchText *Text1() const { return m_Text1; }

    /// The bytes of the palette item the user chose last, or none.
    QByteArray chosenItem() const;

    /// How many rows of the palette show at once: two as designed, up to kMaxRows. The
    /// user drags the grip under the palette to change it.
    int rows() const { return m_rows; }
    void setRows(int rows);
    static constexpr int kMinRows = 2;
    static constexpr int kMaxRows = 8;

    /// The height of one palette row, in pixels.
    int rowHeight() const { return m_rowHeight; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

Q_SIGNALS:
    /// A palette item was double-clicked, or Enter pressed on it.
    void itemDoubleClicked();
    /// The user dragged the palette to another number of rows.
    void rowsChanged(int rows);

private:
    QWidget *m_holder;
    QWidget *m_grip;
    int m_rows = kMinRows;
    int m_rowHeight = 0;
    int m_listExtra = 0; ///< List1's height beyond its rows: frame and scroll bar
    ListBox *m_List1;
    ListBox *m_List2;
    ScratchText *m_Text1;
};

} // namespace glyphsmith
