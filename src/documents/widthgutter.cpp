#include "widthgutter.h"

#include "cli/linewidths.h"
#include "documents/documenteditor.h"
#include "text/codec.h"

#include <QApplication>
#include <QEvent>

#include <algorithm>
#include <cmath>
#include <limits>

namespace glyphsmith {
namespace {

constexpr float kUnknown = std::numeric_limits<float>::quiet_NaN();
// The idle pass measures for this long at a time, so that a key pressed meanwhile waits
// no longer than that.
constexpr qint64 kSliceNanoseconds = 4'000'000;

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

WidthGutter::WidthGutter(DocumentEditor *editor) : QObject(editor), m_editor(editor)
{
    send(m_editor, QsciScintillaBase::SCI_SETMARGINTYPEN, kMargin, QsciScintillaBase::SC_MARGIN_RTEXT);
    send(m_editor, QsciScintillaBase::SCI_SETMARGINMASKN, kMargin, 0L);
    QFont font = QApplication::font();
    font.setPointSizeF(std::max(6.0, font.pointSizeF() - 1));
    for (int style : {kStyle, kWidestStyle}) {
        const QByteArray family = font.family().toUtf8();
        m_editor->SendScintilla(QsciScintillaBase::SCI_STYLESETFONT, static_cast<unsigned long>(style),
                                family.constData());
        send(m_editor, QsciScintillaBase::SCI_STYLESETSIZEFRACTIONAL, style,
             long(std::lround(font.pointSizeF() * 100)));
        m_editor->SendScintilla(QsciScintillaBase::SCI_STYLESETBACK, static_cast<unsigned long>(style),
                                style == kStyle ? QColor(0xf0, 0xf0, 0xf0) : QColor(0xff, 0xe8, 0x90));
        m_editor->SendScintilla(QsciScintillaBase::SCI_STYLESETFORE, static_cast<unsigned long>(style),
                                style == kStyle ? QColor(0x70, 0x70, 0x70) : QColor(0x80, 0x30, 0x00));
        send(m_editor, QsciScintillaBase::SCI_STYLESETBOLD, style, long(style == kWidestStyle));
    }
    fitMargin();
    connect(m_editor, &QsciScintillaBase::SCN_MODIFIED, this,
            [this](int position, int type, const char *, int length) { modified(position, type, length); });
    connect(m_editor, &QsciScintillaBase::SCN_ZOOM, this, &WidthGutter::fitMargin);
    connect(m_editor, &QsciScintilla::textChanged, this, &WidthGutter::resolvePending);
    m_pass.setSingleShot(true);
    m_pass.setInterval(0);
    connect(&m_pass, &QTimer::timeout, this, &WidthGutter::measureSome);
    m_editor->viewport()->installEventFilter(this);
    restart();
    m_editor->viewport()->update();
}

void WidthGutter::remove(DocumentEditor *editor)
{
    auto *gutter = editor->findChild<WidthGutter *>(QString(), Qt::FindDirectChildrenOnly);
    if (!gutter)
        return;
    delete gutter;
    editor->SendScintilla(QsciScintillaBase::SCI_MARGINTEXTCLEARALL);
    editor->setMarginWidth(kMargin, 0);
}

void WidthGutter::fitMargin()
{
    const long width = m_editor->SendScintilla(QsciScintillaBase::SCI_TEXTWIDTH,
                                               static_cast<unsigned long>(kWidestStyle), "999999");
    m_editor->setMarginWidth(kMargin, int(width));
}

// The editor announces every change before it happens, also while a key is handled, when
// it reports nothing afterwards (see DocumentEditor::QuietChanges).
void WidthGutter::modified(int position, int type, int length)
{
    if (!(type & (QsciScintillaBase::SC_MOD_BEFOREINSERT | QsciScintillaBase::SC_MOD_BEFOREDELETE)))
        return;
    resolvePending();
    const qsizetype line = send(m_editor, QsciScintillaBase::SCI_LINEFROMPOSITION, position);
    m_pending = {true, bool(type & QsciScintillaBase::SC_MOD_BEFOREINSERT), position, length, line};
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
    qsizetype last = m_pending.line;
    if (m_pending.insertion) {
        last = send(m_editor, QsciScintillaBase::SCI_LINEFROMPOSITION, m_pending.position + m_pending.length);
        const qsizetype added = last - m_pending.line;
        if (added > 0 && m_pending.line < qsizetype(m_lines.size())) {
            m_lines.insert(m_lines.begin() + m_pending.line + 1, size_t(added), Line{kUnknown, -1});
            if (m_widest > m_pending.line)
                m_widest += int(added);
            if (m_passLine > m_pending.line)
                m_passLine += added;
        }
    }
    // Anything the counting missed, as a text loaded whole without notices: start again.
    if (qsizetype(m_lines.size()) != lines) {
        restart();
        return;
    }
    remeasure(m_pending.line, last);
}

void WidthGutter::restart()
{
    m_pending.active = false;
    m_lines.assign(size_t(send(m_editor, QsciScintillaBase::SCI_GETLINECOUNT)), Line{kUnknown, -1});
    m_widest = -1;
    m_widestStale = false;
    m_passLine = 0;
    m_passDone = false;
    m_pass.start();
}

float WidthGutter::measureLine(qsizetype line) const
{
    const long start = send(m_editor, QsciScintillaBase::SCI_POSITIONFROMLINE, line);
    const long end = send(m_editor, QsciScintillaBase::SCI_GETLINEENDPOSITION, line);
    if (end <= start)
        return 0;
    const auto *utf8 = reinterpret_cast<const char *>(m_editor->SendScintilla(
        QsciScintillaBase::SCI_GETRANGEPOINTER, static_cast<unsigned long>(start), end - start));
    const QByteArrayView text(utf8, end - start);
    const bool ascii = std::all_of(text.begin(), text.end(), [](char c) { return uchar(c) < 0x80; });
    return float(ascii ? measure().width(text) : measure().width(cp1252::fromUtf8(text).bytes));
}

void WidthGutter::remeasure(qsizetype first, qsizetype last)
{
    for (qsizetype line = first; line <= last && line < qsizetype(m_lines.size()); ++line) {
        const float width = measureLine(line);
        const float before = m_lines[size_t(line)].width;
        m_lines[size_t(line)].width = width;
        if (m_widestStale || m_widest < 0)
            continue;
        // The widest line grown narrower may have left another the widest.
        if (line == m_widest && !(width >= before))
            m_widestStale = true;
        else if (width > m_lines[size_t(m_widest)].width)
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
        float &width = m_lines[size_t(m_passLine)].width;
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
    m_editor->viewport()->update();
}

void WidthGutter::findWidest()
{
    m_widestStale = false;
    m_widest = -1;
    float widest = 0;
    for (size_t line = 0; line < m_lines.size(); ++line) {
        if (m_lines[line].width > widest) {
            widest = m_lines[line].width;
            m_widest = int(line);
        }
    }
}

void WidthGutter::showVisibleLines()
{
    resolvePending();
    if (!m_passDone)
        m_pass.start();
    if (m_passDone && m_widestStale)
        findWidest();
    const qsizetype first = send(m_editor, QsciScintillaBase::SCI_DOCLINEFROMVISIBLE,
                                 send(m_editor, QsciScintillaBase::SCI_GETFIRSTVISIBLELINE));
    const qsizetype last = first + send(m_editor, QsciScintillaBase::SCI_LINESONSCREEN) + 1;
    const int widest = widestLine();
    for (qsizetype line = first; line <= last && line < qsizetype(m_lines.size()); ++line) {
        if (std::isnan(m_lines[size_t(line)].width))
            remeasure(line, line);
        Line &state = m_lines[size_t(line)];
        const long pixels = std::lround(state.width);
        const qint32 shown = qint32(pixels * 2 + (line == widest));
        if (state.shown == shown)
            continue;
        // A line without glyphs shows nothing.
        const QByteArray text = state.width > 0 ? QByteArray::number(qlonglong(pixels)) : QByteArray();
        m_editor->SendScintilla(QsciScintillaBase::SCI_MARGINSETTEXT, static_cast<unsigned long>(line),
                                text.constData());
        send(m_editor, QsciScintillaBase::SCI_MARGINSETSTYLE, line, line == widest ? kWidestStyle : kStyle);
        state.shown = shown;
    }
}

bool WidthGutter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint)
        showVisibleLines();
    return QObject::eventFilter(watched, event);
}

} // namespace glyphsmith
