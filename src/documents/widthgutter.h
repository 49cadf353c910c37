#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <vector>

namespace glyphsmith {

class DocumentEditor;
class LineMeasure;

/// The width gutter of a document window: a margin left of the text showing each line's
/// width in pixels in the document font, the widest line's marked. Only lines that show
/// or change are measured while the user works; the rest of a long text is measured a few
/// milliseconds at a time while the program is idle, to find the widest line. Made as a
/// child of the editor, it lives as long as the editor unless `remove` takes it away.
class WidthGutter : public QObject
{
    Q_OBJECT
public:
    explicit WidthGutter(DocumentEditor *editor);

    /// Takes the gutter of `editor` away, margin and all, if it has one.
    static void remove(DocumentEditor *editor);

    /// The editor's margin that shows the widths, after the line numbers.
    static constexpr int kMargin = 1;
    /// The style of a width in the margin, and of the widest line's.
    static constexpr int kStyle = 40;
    static constexpr int kWidestStyle = 41;

    /// The measure of the document font that the gutter, Mirror and Align Lines share.
    static const LineMeasure &measure();

    /// The widest line, or -1 while the text is still being measured or has no glyphs.
    int widestLine() const { return m_passDone ? m_widest : -1; }

    /// True once every line has been measured.
    bool measured() const { return m_passDone; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void modified(int position, int type, int length);
    void resolvePending();
    void restart();
    void measureSome();
    void showVisibleLines();
    float measureLine(qsizetype line) const;
    void remeasure(qsizetype first, qsizetype last);
    void findWidest();
    void fitMargin();

    DocumentEditor *m_editor;
    // Each line's width, or NaN while unknown, and what its margin shows: follows the
    // editor's lines as they are added and removed.
    struct Line
    {
        float width;
        qint32 shown; // the whole pixels shown, times two, plus one when marked widest; -1: unknown
    };
    std::vector<Line> m_lines;
    // A change the editor announced: once it is made, its lines are measured, and for an
    // insertion the lines it added are counted in the text it left. Resolved before the
    // next change, when the text has changed, and before painting.
    struct Pending
    {
        bool active = false;
        bool insertion = false;
        long position = 0;
        long length = 0;
        qsizetype line = 0;
    } m_pending;
    int m_widest = -1;
    bool m_widestStale = false;
    qsizetype m_passLine = 0; // the idle pass has measured every line before this one
    bool m_passDone = false;
    QTimer m_pass;
    QElapsedTimer m_clock;
};

} // namespace glyphsmith
