#pragma once

#include <QList>
#include <QObject>

namespace glyphsmith {

/// The vertical guide lines that every document draws over its text: the user's own, at
/// pixel positions of the document font kept between runs, and the width of the chosen
/// chat target, if it has one. One set for the whole program.
class Guides : public QObject
{
    Q_OBJECT
public:
    /// How many guides the user may set, and the farthest one.
    static constexpr int kMaxGuides = 16;
    static constexpr int kMaxPosition = 100'000;

    static Guides &instance();

    /// The user's guides, in pixels from the line's start, ascending.
    QList<int> positions() const { return m_positions; }
    /// Sets the user's guides (positions out of range and repeats dropped, at most
    /// kMaxGuides kept) and keeps them for the next run.
    void setPositions(QList<int> positions);
    /// Adds a guide at `x`, or takes it away when one is there already.
    void toggle(int x);

    /// The chat target's width, drawn as a guide of its own; 0 for none.
    int targetWidth() const { return m_targetWidth; }
    void setTargetWidth(int pixels);

    /// Every guide to draw, the target's included, ascending.
    QList<int> all() const;
    /// The rightmost guide, which the width gutter marks lines past; 0 when there is none.
    int rightmost() const;

    /// Reads the guides kept in the settings again.
    void reload();

Q_SIGNALS:
    void changed();

private:
    Guides();
    static QList<int> cleaned(QList<int> positions);

    QList<int> m_positions;
    int m_targetWidth = 0;
};

} // namespace glyphsmith
