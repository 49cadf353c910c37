#include "listbox.h"

namespace glyphsmith {

ListBox::ListBox(QWidget *parent) : QListWidget(parent) {}

void ListBox::focusInEvent(QFocusEvent *event)
{
    // The view asks for the first row to make current while it takes the focus; it
    // gets none.
    m_takingFocus = true;
    QListWidget::focusInEvent(event);
    m_takingFocus = false;
}

QModelIndex ListBox::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    if (m_takingFocus)
        return {};
    return QListWidget::moveCursor(cursorAction, modifiers);
}

} // namespace glyphsmith
