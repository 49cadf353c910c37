#include "widthgutter.h"

#include "documents/documenteditor.h"
#include "documents/guides.h"
#include "render/linewidths.h"
#include "text/codec.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <limits>

namespace glyphsmith {
namespace {

constexpr float kUnknown = std::numeric_limits<float>::quiet_NaN();
// The idle pass measures for this long at a time, so that a key pressed meanwhile waits
// no longer than that.
constexpr qint64 kSliceNanoseconds = 4'000'000;
// The rule at the strip's left edge, the room between a label and the strip's right edge,
// and the labels kept laid out.
constexpr int kRuleWidth = 1;
constexpr int kPadding = 4;
constexpr qsizetype kMaxLabels = 4096;
// A changed line's label follows this many milliseconds after the change, painted apart
// from the key, so that a key paints no more than it would without the gutter.
constexpr int kRefreshMilliseconds = 40;
// More changed lines than this, as an effect or a large paste makes, are not measured at
// once: those on the screen are measured as they are painted, the rest by the idle pass.
constexpr qsizetype kLinesMeasuredAtOnce = 1000;
// For repaintLines: every line down to the bottom of the window.
constexpr qsizetype kToTheEnd = std::numeric_limits<qsizetype>::max();

// A line's number after `added` lines were inserted after line `at` (-1 stays -1).
qsizetype afterInsertion(qsizetype line, qsizetype at, qsizetype added)
{
    return line > at ? line + added : line;
}

// A line's number after the lines after `first` up to `last` were joined to `first`.
qsizetype afterJoin(qsizetype line, qsizetype first, qsizetype last)
{
    return line > last ? line - (last - first) : std::min(line, first);
}

// A message to the editor with numbers for arguments.
long send(const DocumentEditor *editor, unsigned int message, qsizetype wParam = 0, qsizetype lParam = 0)
{
    return editor->SendScintilla(message, static_cast<unsigned long>(wParam), static_cast<long>(lParam));
}

} // namespace

const LineMeasure &WidthGutter::measure()
{
    static const LineMeasure documentMeasure;
    return documentMeasure;
}

double WidthGutter::xAt(const DocumentEditor *editor, long position)
{
    const long line = send(editor, QsciScintillaBase::SCI_LINEFROMPOSITION, position);
    return rangeWidth(editor, send(editor, QsciScintillaBase::SCI_POSITIONFROMLINE, line), position);
}

// The width of the text from `start` to `end` of one line of `editor`, which holds it as UTF-8.
double WidthGutter::rangeWidth(const DocumentEditor *editor, long start, long end)
{
    if (end <= start)
        return 0;
    const auto *utf8 = reinterpret_cast<const char *>(editor->SendScintilla(
        QsciScintillaBase::SCI_GETRANGEPOINTER, static_cast<unsigned long>(start), end - start));
    const QByteArrayView text(utf8, end - start);
    const bool ascii = std::all_of(text.begin(), text.end(), [](char c) { return uchar(c) < 0x80; });
    return ascii ? measure().width(text) : measure().width(cp1252::fromUtf8(text).bytes);
}

double WidthGutter::caretX(const DocumentEditor *editor)
{
    return xAt(editor, send(editor, QsciScintillaBase::SCI_GETCURRENTPOS));
}

// The strip left of the editor's text, painted by the gutter.
class WidthGutter::Strip : public QWidget
{
public:
    Strip(WidthGutter *gutter, QWidget *parent) : QWidget(parent), m_gutter(gutter)
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setObjectName(QStringLiteral("gutterStrip"));
    }

protected:
    void paintEvent(QPaintEvent *event) override { m_gutter->paint(event->region()); }
    // A click on the strip sets a guide at the caret's x, or takes the one there away.
    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton)
            Guides::instance().toggle(int(std::lround(caretX(m_gutter->m_editor))));
        event->accept();
    }

private:
    WidthGutter *m_gutter;
};

WidthGutter::WidthGutter(DocumentEditor *editor)
    : QObject(editor), m_editor(editor), m_strip(new Strip(this, editor))
{
    fitStrip();
    m_editor->viewport()->installEventFilter(this);
    connect(m_editor->verticalScrollBar(), &QScrollBar::valueChanged, m_strip, qOverload<>(&QWidget::update));
    // Lines added or taken away move the labels below them at once.
    connect(m_editor, &QsciScintilla::linesChanged, this, &WidthGutter::refresh);
    connect(m_editor, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int position, int type, const char *, int length) { modified(position, type, length); });
    connect(m_editor, &QsciScintillaBase::SCN_ZOOM, this, &WidthGutter::fitStrip);
    connect(m_editor, &DocumentEditor::loaded, this, &WidthGutter::restart);
    m_refresh.setSingleShot(true);
    m_refresh.setInterval(kRefreshMilliseconds);
    connect(&m_refresh, &QTimer::timeout, this, &WidthGutter::refresh);
    m_pass.setSingleShot(true);
    m_pass.setInterval(0);
    connect(&m_pass, &QTimer::timeout, this, &WidthGutter::measureSome);
    connect(&Guides::instance(), &Guides::changed, m_strip, qOverload<>(&QWidget::update));
    restart();
    placeStrip();
    m_strip->show();
}

WidthGutter::~WidthGutter()
{
    delete m_strip.data();
}

void WidthGutter::remove(DocumentEditor *editor)
{
    auto *gutter = editor->findChild<WidthGutter *>(QString(), Qt::FindDirectChildrenOnly);
    if (!gutter)
        return;
    delete gutter;
    editor->setLeftRoom(0);
}

// The labels are a point smaller than the window's other texts and follow the editor's zoom.
void WidthGutter::fitStrip()
{
    m_font = QApplication::font();
    m_font.setPointSizeF(
        std::max(4.0, m_font.pointSizeF() - 1 + double(send(m_editor, QsciScintillaBase::SCI_GETZOOM))));
    m_widestFont = m_font;
    m_widestFont.setBold(true);
    m_labels.clear();
    m_width =
        kRuleWidth + QFontMetrics(m_widestFont).horizontalAdvance(QStringLiteral("999999")) + 2 * kPadding;
    m_editor->setLeftRoom(m_width);
    placeStrip();
    m_strip->update();
}

void WidthGutter::placeStrip()
{
    m_strip->setGeometry(m_editor->leftRoom());
}

bool WidthGutter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize || event->type() == QEvent::Move) {
        placeStrip();
    } else if (event->type() == QEvent::Paint && m_strip->geometry() != m_editor->leftRoom()) {
        // The line numbers before the room changed width; the editor draws them anew.
        QMetaObject::invokeMethod(this, &WidthGutter::placeStrip, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

QWidget *WidthGutter::strip() const
{
    return m_strip;
}

// The editor announces every change before it happens, also while a key is handled, when
// it reports nothing afterwards (see DocumentEditor::QuietChanges).
void WidthGutter::modified(int position, int type, int length)
{
    if (!(type & (QsciScintillaBase::SC_MOD_BEFOREINSERT | QsciScintillaBase::SC_MOD_BEFOREDELETE)))
        return;
    resolvePending();
    scheduleRefresh();
    const qsizetype line = send(m_editor, QsciScintillaBase::SCI_LINEFROMPOSITION, position);
    m_pending = {true, bool(type & QsciScintillaBase::SC_MOD_BEFOREINSERT), false, position, length, line};
    if (m_pending.insertion)
        return;
    // A whole new text is loaded by clearing the old one and putting the new one in without
    // notices: the lines are counted again when the program is next idle.
    if (position == 0 && length == send(m_editor, QsciScintillaBase::SCI_GETLENGTH))
        m_pass.start();
    // The lines that the deletion joins to the first go now, while they can be found.
    const qsizetype last = send(m_editor, QsciScintillaBase::SCI_LINEFROMPOSITION, position + length);
    if (last <= line || qsizetype(m_lines.size()) <= last)
        return;
    m_lines.erase(m_lines.begin() + line + 1, m_lines.begin() + last + 1);
    m_pending.joined = true;
    m_dirty = {afterJoin(m_dirty.first, line, last), afterJoin(m_dirty.last, line, last)};
    m_shownWidest = afterJoin(m_shownWidest, line, last);
    if (m_widest > last)
        m_widest -= int(last - line);
    else if (m_widest > line)
        m_widestStale = true;
    m_passLine = m_passLine > last ? m_passLine - (last - line) : std::min(m_passLine, line + 1);
}

void WidthGutter::resolvePending()
{
    const qsizetype lines = send(m_editor, QsciScintillaBase::SCI_GETLINECOUNT);
    if (!m_pending.active) {
        // A text loaded whole comes without notices: start again.
        if (qsizetype(m_lines.size()) != lines)
            restart();
        return;
    }
    m_pending.active = false;
    const qsizetype line = m_pending.line;
    qsizetype last = line;
    if (m_pending.insertion) {
        last = send(m_editor, QsciScintillaBase::SCI_LINEFROMPOSITION, m_pending.position + m_pending.length);
        const qsizetype added = last - line;
        if (added > 0 && line < qsizetype(m_lines.size())) {
            m_lines.insert(m_lines.begin() + line + 1, size_t(added), kUnknown);
            if (m_widest > line)
                m_widest += int(added);
            if (m_passLine > line)
                m_passLine += added;
            m_dirty = {afterInsertion(m_dirty.first, line, added), afterInsertion(m_dirty.last, line, added)};
            m_shownWidest = afterInsertion(m_shownWidest, line, added);
            m_dirtyMoved = true;
        }
    }
    // Anything the counting missed, as a text loaded whole without notices: start again.
    if (qsizetype(m_lines.size()) != lines) {
        restart();
        return;
    }
    m_dirty = m_dirty.first < 0 ? Span{line, last}
                                : Span{std::min(m_dirty.first, line), std::max(m_dirty.last, last)};
    m_dirtyMoved = m_dirtyMoved || m_pending.joined;
}

void WidthGutter::scheduleRefresh()
{
    if (!m_refresh.isActive())
        m_refresh.start();
}

void WidthGutter::refresh()
{
    resolvePending();
    if (m_dirty.last - m_dirty.first >= kLinesMeasuredAtOnce) {
        const qsizetype last = std::min(m_dirty.last, qsizetype(m_lines.size()) - 1);
        std::fill(m_lines.begin() + m_dirty.first, m_lines.begin() + last + 1, kUnknown);
        m_passLine = m_passDone ? m_dirty.first : std::min(m_passLine, m_dirty.first);
        m_passDone = false;
        m_pass.start();
        repaintLines(m_dirty.first, kToTheEnd);
        m_dirty = {-1, -1};
        m_dirtyMoved = false;
    }
    if (m_dirty.first >= 0) {
        remeasure(m_dirty.first, m_dirty.last);
        // Lines added or taken away move every label below them.
        repaintLines(m_dirty.first, m_dirtyMoved ? kToTheEnd : m_dirty.last);
        m_dirty = {-1, -1};
        m_dirtyMoved = false;
    }
    if (m_passDone && m_widestStale)
        findWidest();
    const int widest = m_passDone ? m_widest : -1;
    if (widest != m_shownWidest) {
        repaintLines(m_shownWidest, m_shownWidest);
        repaintLines(widest, widest);
        m_shownWidest = widest;
    }
}

void WidthGutter::restart()
{
    m_pending.active = false;
    m_lines.assign(size_t(send(m_editor, QsciScintillaBase::SCI_GETLINECOUNT)), kUnknown);
    m_widest = -1;
    m_widestStale = false;
    m_shownWidest = -1;
    m_dirty = {-1, -1};
    m_dirtyMoved = false;
    m_passLine = 0;
    m_passDone = false;
    m_pass.start();
    m_strip->update();
}

float WidthGutter::measureLine(qsizetype line) const
{
    return float(rangeWidth(m_editor, send(m_editor, QsciScintillaBase::SCI_POSITIONFROMLINE, line),
                            send(m_editor, QsciScintillaBase::SCI_GETLINEENDPOSITION, line)));
}

float WidthGutter::widthOf(qsizetype line)
{
    if (std::isnan(m_lines[size_t(line)]))
        remeasure(line, line);
    return m_lines[size_t(line)];
}

void WidthGutter::remeasure(qsizetype first, qsizetype last)
{
    for (qsizetype line = first; line <= last && line < qsizetype(m_lines.size()); ++line) {
        const float width = measureLine(line);
        const float before = m_lines[size_t(line)];
        m_lines[size_t(line)] = width;
        if (m_widestStale || m_widest < 0)
            continue;
        // The widest line grown narrower may have left another the widest.
        if (line == m_widest && !(width >= before))
            m_widestStale = true;
        else if (width > m_lines[size_t(m_widest)])
            m_widest = int(line);
    }
    if (!m_passDone && first < m_passLine)
        m_passLine = std::min(m_passLine, first);
}

void WidthGutter::measureSome()
{
    resolvePending();
    if (m_passDone)
        return;
    m_clock.start();
    const qsizetype lines = qsizetype(m_lines.size());
    while (m_passLine < lines) {
        float &width = m_lines[size_t(m_passLine)];
        if (std::isnan(width))
            width = measureLine(m_passLine);
        ++m_passLine;
        if (m_passLine % 256 == 0 && m_clock.nsecsElapsed() > kSliceNanoseconds) {
            m_pass.start();
            return;
        }
    }
    m_passDone = true;
    findWidest();
    m_shownWidest = m_widest;
    m_strip->update();
}

void WidthGutter::findWidest()
{
    m_widestStale = false;
    m_widest = -1;
    float widest = 0;
    for (size_t line = 0; line < m_lines.size(); ++line) {
        if (m_lines[line] > widest) {
            widest = m_lines[line];
            m_widest = int(line);
        }
    }
}

int WidthGutter::widestLine()
{
    refresh();
    return m_passDone ? m_widest : -1;
}

QString WidthGutter::label(qsizetype line)
{
    refresh();
    if (line < 0 || line >= qsizetype(m_lines.size()))
        return {};
    const float width = widthOf(line);
    // A line without glyphs shows nothing.
    return width > 0 ? QString::number(std::lround(width)) : QString();
}

const QStaticText &WidthGutter::labelText(qsizetype pixels, bool widest)
{
    const qint64 key = qint64(pixels) * 2 + widest;
    auto found = m_labels.constFind(key);
    if (found != m_labels.constEnd())
        return *found;
    if (m_labels.size() >= kMaxLabels)
        m_labels.clear();
    QStaticText text(QString::number(pixels));
    text.setTextFormat(Qt::PlainText);
    text.prepare(QTransform(), widest ? m_widestFont : m_font);
    return *m_labels.insert(key, text);
}

// The lines are all one height, and a document window neither wraps nor folds them, so the
// line at the top of the window and the height give every row.
void WidthGutter::repaintLines(qsizetype first, qsizetype last)
{
    if (first < 0)
        return;
    const qsizetype top = send(m_editor, QsciScintillaBase::SCI_GETFIRSTVISIBLELINE);
    const qsizetype bottom = top + send(m_editor, QsciScintillaBase::SCI_LINESONSCREEN) + 1;
    first = std::max(first, top);
    last = std::min(last, bottom);
    if (first > last)
        return;
    const int height = int(send(m_editor, QsciScintillaBase::SCI_TEXTHEIGHT));
    m_strip->update(QRect(0, int(first - top) * height, m_width, int(last - first + 1) * height));
}

void WidthGutter::paint(const QRegion &region)
{
    refresh();
    const QRect box = region.boundingRect();
    const int height = std::max(1, int(send(m_editor, QsciScintillaBase::SCI_TEXTHEIGHT)));
    const qsizetype top = send(m_editor, QsciScintillaBase::SCI_GETFIRSTVISIBLELINE);
    const qsizetype lines = qsizetype(m_lines.size());
    // A line that reaches past the rightmost guide is marked in red.
    const int guide = Guides::instance().rightmost();
    QPainter painter(m_strip);
    painter.fillRect(box, kPaper);
    painter.fillRect(QRect(0, box.top(), kRuleWidth, box.height()), kRule);
    for (qsizetype row = std::max(0, box.top()) / height; top + row < lines; ++row) {
        const int y = int(row) * height;
        if (y > box.bottom())
            break;
        const qsizetype line = top + row;
        const bool marked = line == m_shownWidest;
        const float width = widthOf(line);
        // Past the rightmost guide the line is red, the widest line too (whose label stays bold).
        const bool past = guide > 0 && width > float(guide);
        if (marked || past)
            painter.fillRect(QRect(kRuleWidth, y, m_width - kRuleWidth, height),
                             past ? kPastPaper : kWidestPaper);
        if (!(width > 0))
            continue;
        const QStaticText &text = labelText(std::lround(width), marked);
        painter.setPen(past ? kPastInk : marked ? kWidestInk : kInk);
        painter.setFont(marked ? m_widestFont : m_font);
        const QSizeF size = text.size();
        painter.drawStaticText(QPointF(m_width - kPadding - size.width(), y + (height - size.height()) / 2),
                               text);
    }
}

} // namespace glyphsmith
