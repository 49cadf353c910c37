#pragma once

#include <QListWidget>

namespace glyphsmith {

/// The list box every window uses: a QListWidget on which taking the focus never
/// chooses an item. Qt makes the first row current when a list without a current row
/// gets the focus, which a list that acts on its current row (Help's topics) takes as
/// the user's choice. Here the first row becomes current only when the user picks it:
/// by the mouse, or by an arrow key from no row.
class ListBox : public QListWidget
{
    Q_OBJECT
public:
    explicit ListBox(QWidget *parent = nullptr);

protected:
    void focusInEvent(QFocusEvent *event) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;

private:
    bool m_takingFocus = false;
};

} // namespace glyphsmith
