#pragma once

#include <QByteArray>
#include <QDockWidget>
#include <QList>

class QLabel;
class QMenu;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QModelIndex;
class QSpinBox;
class QTableWidget;
class QTableWidgetItem;

namespace glyphsmith {

class Workspace;

/// The glyph map: every glyph of the palette and of the code page in a grid, by group,
/// with a search field above it, the glyphs inserted last and the user's favourites.
/// Hovering shows a glyph large with its name, and a search shows its first glyph so; a
/// click or Enter chooses it. A search that finds nothing says so, and offers the glyphs
/// text art draws a shape with that the code page lacks (a box, an arrow, a heart).
class GlyphMapDock : public QDockWidget
{
    Q_OBJECT
public:
    explicit GlyphMapDock(QWidget *parent = nullptr);

    /// How many glyphs the recent row keeps.
    static constexpr int kMaxRecent = 16;
    /// How many glyphs the favourites row holds; pinning another waits for one to go.
    static constexpr int kMaxFavourites = 64;
    /// The columns of the grid.
    static constexpr int kColumns = 8;

    /// Shows only the glyphs that answer `query` (a name, a code point, a byte or the glyph).
    void setFilter(const QString &query);

    /// A glyph was inserted into a document: it goes first in the recent row, which is
    /// kept between runs.
    void noteInserted(const QByteArray &bytes);

    /// The recent glyphs, newest first, and the favourites, in the order pinned.
    QList<QByteArray> recent() const { return m_recent; }
    QList<QByteArray> favourites() const { return m_favourites; }

    /// Pins a glyph to the favourites, or takes it off; kept between runs.
    void setFavourite(const QByteArray &bytes, bool pinned);

    /// The point size the grid draws its glyphs at, in the document font; the user sets it
    /// in the box beside the search, and it is kept between runs.
    static constexpr int kMinGlyphSize = 8;
    static constexpr int kMaxGlyphSize = 48;
    void setGlyphSize(int points);
    int glyphSize() const { return m_glyphSize; }

    /// Puts the focus in the search field, for the keyboard's way in.
    void focusSearch();

    /// Makes the map work on the documents of `workspace`: a chosen glyph replaces the
    /// active document's selection, or goes in at its caret, as one step of Undo, and the
    /// focus goes back to the document, as it does on Esc. With no document, nothing.
    void attach(Workspace *workspace);

    /// Adds "Glyph Map" (F8, shows or hides the map) and "Go to Glyph Map" (Ctrl+Shift+M,
    /// the keyboard's way into the search field) to `menu`; `holder` takes their keys
    /// wherever its focus is.
    void addToMenu(QMenu *menu, QWidget *holder);

Q_SIGNALS:
    /// The user chose a glyph: its Windows-1252 bytes.
    void glyphChosen(const QByteArray &bytes);
    /// Esc in the map: the focus goes back to the document.
    void leaveRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fillGrid();
    void fillRow(QListWidget *row, const QList<QByteArray> &glyphs);
    void showPreview(const QByteArray &bytes);
    void showMenuFor(const QByteArray &bytes, const QPoint &globalPosition);
    QByteArray bytesAt(const QModelIndex &index) const;
    // The first glyph the grid shows, under the first heading; invalid when it shows none.
    QModelIndex firstGlyph() const;

    QLineEdit *m_search;
    QLabel *m_preview;
    QLabel *m_name;
    QLabel *m_noGlyph;
    QListWidget *m_recentRow;
    QListWidget *m_favouriteRow;
    QTableWidget *m_grid;
    QSpinBox *m_size;
    QString m_filter;
    QList<QByteArray> m_recent;
    QList<QByteArray> m_favourites;
    int m_glyphSize = 14;
    Workspace *m_workspace = nullptr;
};

} // namespace glyphsmith
