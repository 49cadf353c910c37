#pragma once

#include <QColor>
#include <QElapsedTimer>
#include <QFont>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStaticText>
#include <QTimer>

#include <vector>

class QRegion;

namespace glyphsmith {

class DocumentEditor;
class LineMeasure;

/// The width gutter of a document window: a strip left of the text, right of the line
/// numbers, showing each line's width in pixels in the document font, the widest line's
/// marked. Only lines that show
/// or change are measured while the user works; the rest of a long text is measured a few
/// milliseconds at a time while the program is idle, to find the widest line. A changed
/// line's label follows a moment after the change, painted apart from the key, so that a
/// key costs the editor what it would without the gutter. The strip is a widget of its own
/// in room the editor leaves between its line numbers and its text, and follows that room
/// when the line numbers change width. Made as a child of the editor, the gutter
/// lives as long as the editor unless `remove` takes it away.
class WidthGutter : public QObject
{
    Q_OBJECT
public:
    explicit WidthGutter(DocumentEditor *editor);
    ~WidthGutter() override;

    /// Takes the gutter of `editor` away, strip and all, if it has one.
    static void remove(DocumentEditor *editor);

    /// The colours of a width, and of the widest line's, on their backgrounds, and of the
    /// rule between the line numbers and the widths: a blue of their own, so that a width is
    /// never read as part of a line number beside it.
    static constexpr QColor kInk{0x1f, 0x5a, 0xa6};
    static constexpr QColor kPaper{0xea, 0xf1, 0xfb};
    static constexpr QColor kRule{0x8c, 0xa6, 0xc8};
    static constexpr QColor kWidestInk{0x80, 0x30, 0x00};
    static constexpr QColor kWidestPaper{0xff, 0xe8, 0x90};
    /// A line wider than the rightmost guide.
    static constexpr QColor kPastInk{0xb0, 0x10, 0x10};
    static constexpr QColor kPastPaper{0xfb, 0xdc, 0xdc};

    /// The measure of the document font that the gutter, Mirror and Align Lines share.
    static const LineMeasure &measure();

    /// How far the caret of `editor` stands from its line's start, in pixels of the
    /// document font (zoom aside); clicking the strip sets a guide there.
    static double caretX(const DocumentEditor *editor);
    /// How far `position` of `editor` stands from its line's start, in the same pixels.
    static double xAt(const DocumentEditor *editor, long position);

    /// The widest line, or -1 while the text is still being measured or has no glyphs.
    int widestLine();

    /// True once every line has been measured.
    bool measured() const { return m_passDone; }

    /// The strip beside the text that shows the labels.
    QWidget *strip() const;

    /// What the gutter shows beside `line`: its width in whole pixels, or nothing for a
    /// line without glyphs.
    QString label(qsizetype line);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class Strip;
    static double rangeWidth(const DocumentEditor *editor, long start, long end);
    void placeStrip();
    void modified(int position, int type, int length);
    void resolvePending();
    void scheduleRefresh();
    // Measures the lines changed since the last time and asks for their labels to be painted.
    void refresh();
    void restart();
    void measureSome();
    float measureLine(qsizetype line) const;
    float widthOf(qsizetype line);
    void remeasure(qsizetype first, qsizetype last);
    void findWidest();
    void fitStrip();
    void paint(const QRegion &region);
    // Asks for the labels of lines first to last to be painted again.
    void repaintLines(qsizetype first, qsizetype last);
    const QStaticText &labelText(qsizetype pixels, bool widest);

    DocumentEditor *m_editor;
    // Each line's width, or NaN while unknown: follows the editor's lines as they are added
    // and removed.
    std::vector<float> m_lines;
    // A change the editor announced: once it is made, its lines are measured, and for an
    // insertion the lines it added are counted in the text it left. Resolved before the
    // next change, when the text has changed, and before painting.
    struct Pending
    {
        bool active = false;
        bool insertion = false;
        bool joined = false; // a deletion took lines away
        long position = 0;
        long length = 0;
        qsizetype line = 0;
    } m_pending;
    // Lines changed and not yet measured, and whether lines were added or taken away since.
    struct Span
    {
        qsizetype first;
        qsizetype last;
    } m_dirty{-1, -1};
    bool m_dirtyMoved = false;
    QTimer m_refresh;
    int m_shownWidest = -1; // the line painted as the widest
    int m_widest = -1;
    bool m_widestStale = false;
    qsizetype m_passLine = 0; // the idle pass has measured every line before this one
    bool m_passDone = false;
    QTimer m_pass;
    QElapsedTimer m_clock;
    // The editor owns the strip as its child, and may delete it first when it goes.
    QPointer<Strip> m_strip;
    int m_width = 0;
    QFont m_font;
    QFont m_widestFont;
    // The labels laid out once: keyed by pixels, times two, plus one for the widest's.
    QHash<qint64, QStaticText> m_labels;
};

} // namespace glyphsmith
