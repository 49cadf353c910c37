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

Q_SIGNALS:
    /// A palette item was double-clicked.
    void itemDoubleClicked();

private:
    ListBox *m_List1;
    ListBox *m_List2;
    ScratchText *m_Text1;
};

} // namespace glyphsmith
