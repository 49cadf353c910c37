/*
 * Provides Line Widths, Mirror, Align Lines and Frame Lines for the active document. Line Widths
 * attaches or removes a WidthGutter child on each editor; the choice is kept in settings and
 * applied to windows as they are activated. Each effect lays out the whole text, the selection
 * (Mirror) or the selected whole lines (Align, Frame) with the shared WidthGutter::measure(). fits
 * then checks the resulting document size and warns instead of editing; accepted results replace
 * everything through replaceAllText or the range through replaceAndSelect. Align and Frame load
 * their last options from settings into the dialog and save the chosen ones before applying.
 */
#include "layoutcommands.h"

#include "documents/documenteditor.h"
#include "documents/documentfile.h"
#include "documents/documentwindow.h"
#include "documents/widthgutter.h"
#include "documents/workspace.h"
#include "effects/alignlinesdialog.h"
#include "effects/framelinesdialog.h"
#include "render/linewidths.h"
#include "text/codec.h"
#include "widgets/menuentries.h"
#include "widgets/prompter.h"

#include <QAction>
#include <QMdiSubWindow>
#include <QMenu>
#include <QSettings>

namespace glyphsmith {
namespace {

// Adding first looks for a direct WidthGutter child, so repeated activation of a window attaches
// only one.
void showLineWidths(DocumentEditor *editor, bool shown)
{
    if (!shown)
        WidthGutter::remove(editor);
    else if (!editor->findChild<WidthGutter *>(QString(), Qt::FindDirectChildrenOnly))
        new WidthGutter(editor);
}

// The range of whole lines that the selection touches, without the last line's end; a
// selection ending at the start of a line leaves that line out.
std::pair<long, long> selectedLines(DocumentEditor *editor)
{
    const long start = editor->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART);
    const long end = editor->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND);
    const long first = editor->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, start);
    long last = editor->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, end);
    if (last > first && editor->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, last) == end)
        --last;
    return {editor->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, first),
            editor->SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, last)};
}

// Replaces the text from `start` to `end` as one step of Undo and selects what came in.
void replaceAndSelect(DocumentEditor *editor, long start, long end, const QByteArray &bytes)
{
    // The range is made the selection because setSelText replaces the selection.
    editor->SendScintilla(QsciScintillaBase::SCI_SETSEL, static_cast<unsigned long>(start), end);
    const long before = editor->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    editor->setSelText(bytes);
    const long after = editor->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    // The length difference moves the old end: replacing positions 5 to 15 with 14 bytes gives 4
    // more, so 5 to 19 is selected.
    editor->SendScintilla(QsciScintillaBase::SCI_SETSEL, static_cast<unsigned long>(start),
                          end + (after - before));
}

} // namespace

LayoutCommands::LayoutCommands(Workspace &workspace, Prompter &prompter, QWidget *window)
    : QObject(window), m_workspace(workspace), m_prompter(prompter), m_window(window)
{
    // Line widths are shown when no choice has been saved.
    m_lineWidths = QSettings().value(lineWidthsKey(), true).toBool();
    // Every new document window is activated as it is made, in a batch too.
    connect(&m_workspace, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow *sub) {
        if (!m_lineWidths || !sub)
            return;
        if (auto *document = qobject_cast<frmDocument *>(sub->widget()))
            showLineWidths(document->rtfText(), true);
    });
}

QString LayoutCommands::lineWidthsKey()
{
    return QStringLiteral("view/lineWidths");
}

QString LayoutCommands::alignKey()
{
    return QStringLiteral("alignLines");
}

QString LayoutCommands::frameKey()
{
    return QStringLiteral("frameLines");
}

void LayoutCommands::addToViewMenu(QMenu *view, QWidget *holder)
{
    m_lineWidthsAction = new QAction(QStringLiteral("Line &Widths"), this);
    m_lineWidthsAction->setObjectName(QStringLiteral("mnuViewLineWidths"));
    m_lineWidthsAction->setCheckable(true);
    // Checked from the restored setting, so the menu matches what the constructor applies.
    m_lineWidthsAction->setChecked(m_lineWidths);
    connect(m_lineWidthsAction, &QAction::triggered, this, &LayoutCommands::applyLineWidthsChoice);
    view->addAction(m_lineWidthsAction);
    holder->addAction(m_lineWidthsAction);
}

void LayoutCommands::addToToolsMenu(QMenu *tools, QMenu *effects, QWidget *holder)
{
    // Mirror goes into the effects submenu, Align and Frame into Tools after a separator. Frame is
    // placed after the entry named mnuToolsAlignLines, so Align must be added first.
    auto *mirrorAction = new QAction(QStringLiteral("&Mirror"), this);
    mirrorAction->setObjectName(QStringLiteral("mnuFilterMirror"));
    connect(mirrorAction, &QAction::triggered, this, &LayoutCommands::mirror);
    effects->addAction(mirrorAction);
    tools->addSeparator()->setObjectName(QStringLiteral("sepToolsAlign"));
    auto *alignAction = new QAction(QStringLiteral("&Align Lines\u2026"), this);
    alignAction->setObjectName(QStringLiteral("mnuToolsAlignLines"));
    connect(alignAction, &QAction::triggered, this, &LayoutCommands::alignLines);
    tools->addAction(alignAction);
    holder->addAction(mirrorAction);
    holder->addAction(alignAction);
    QAction *frameAction = addMenuEntryAfter(tools, holder, "mnuToolsAlignLines", "mnuToolsFrameLines",
                                             QStringLiteral("&Frame Lines\u2026"));
    connect(frameAction, &QAction::triggered, this, &LayoutCommands::frameLines);
}

DocumentEditor *LayoutCommands::activeEditor() const
{
    frmDocument *document = m_workspace.activeDocument();
    return document ? document->rtfText() : nullptr;
}

void LayoutCommands::applyLineWidthsChoice()
{
    // The choice applies to every open document, removing their gutters when it is off.
    m_lineWidths = m_lineWidthsAction->isChecked();
    QSettings().setValue(lineWidthsKey(), m_lineWidths);
    for (frmDocument *document : m_workspace.documents())
        showLineWidths(document->rtfText(), m_lineWidths);
}

bool LayoutCommands::fits(DocumentEditor *editor, LaidOutText &laidOut, const QString &effect,
                          qint64 replacedSize)
{
    // The rest of the document stays beside what the effect made.
    const long length = editor->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    // For a 1000-character document whose 200-character selection becomes 350, the size is 350 +
    // 1000 - 200 = 1150.
    const qint64 size = laidOut.size +
                        editor->SendScintilla(QsciScintillaBase::SCI_COUNTCHARACTERS, 0ul, length) -
                        replacedSize;
    if (!laidOut.refused && size <= kMaxDocumentText)
        return true;
    // On refusal the laid-out text is cleared and a warning names the effect and the size it would
    // have reached.
    laidOut.text.clear();
    m_prompter.message(m_window, laidOutTooLargeText(effect, size), Prompter::Icon::Warning);
    return false;
}

void LayoutCommands::mirror()
{
    DocumentEditor *editor = activeEditor();
    if (!editor)
        return;
    const LineMeasure &measure = WidthGutter::measure();
    const QString effect = QStringLiteral("Mirror");
    // Mirror uses the exact selection, not whole lines as Align and Frame do.
    if (editor->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEMPTY)) {
        const QByteArray text = editor->Text();
        LaidOutText mirrored = mirrorText(text, measure);
        if (fits(editor, mirrored, effect, text.size()))
            editor->replaceAllText(mirrored.text);
        return;
    }
    const long start = editor->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART);
    const long end = editor->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND);
    const QByteArray selected = editor->SelText();
    LaidOutText mirrored = mirrorText(selected, measure);
    if (fits(editor, mirrored, effect, selected.size()))
        replaceAndSelect(editor, start, end, mirrored.text);
}

void LayoutCommands::alignLines()
{
    DocumentEditor *editor = activeEditor();
    if (!editor)
        return;
    const bool selection = !editor->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEMPTY);
    const LineMeasure &measure = WidthGutter::measure();
    double widest = 0;
    // With a selection, the selection is first widened to whole lines and stays so if the dialog
    // is cancelled; widest is the largest measured line width in that text, handed to the dialog.
    const QByteArray text = selection ? [&] {
        const auto [start, end] = selectedLines(editor);
        editor->SendScintilla(QsciScintillaBase::SCI_SETSEL, static_cast<unsigned long>(start), end);
        return editor->SelText();
    }()
                                      : editor->Text();
    for (const double width : measure.lineWidths(text))
        widest = std::max(widest, width);
    AlignLinesDialog dialog(widest, measure.spaceWidth(), selection, m_window);
    QSettings settings;
    AlignOptions last;
    // Stored values are clamped, the edge to 0..2 and the width to 0..kMaxWidth, so an
    // out-of-range setting cannot reach the dialog.
    last.edge = AlignEdge(std::clamp(settings.value(alignKey() + QStringLiteral("/edge"), 0).toInt(), 0, 2));
    last.width = std::clamp(settings.value(alignKey() + QStringLiteral("/width"), 0.0).toDouble(), 0.0,
                            AlignLinesDialog::kMaxWidth);
    // A stored true stands for the '\xA0' filler, and false for a plain space.
    last.filler = settings.value(alignKey() + QStringLiteral("/noBreak"), false).toBool() ? '\xA0' : ' ';
    dialog.setOptions(last);
    if (!m_prompter.showDialog(dialog))
        return;
    const AlignOptions chosen = dialog.options();
    settings.setValue(alignKey() + QStringLiteral("/edge"), int(chosen.edge));
    settings.setValue(alignKey() + QStringLiteral("/width"), chosen.width);
    settings.setValue(alignKey() + QStringLiteral("/noBreak"), chosen.filler == '\xA0');
    // The dialog's own selected-lines choice decides whether applyToLines uses the selection.
    applyAlign(chosen, dialog.selectedLinesOnly());
}

void LayoutCommands::applyAlign(const AlignOptions &options, bool selectedLinesOnly)
{
    applyToLines(QStringLiteral("Align Lines"), selectedLinesOnly, [&options](QByteArrayView text) {
        return glyphsmith::alignLines(text, options, WidthGutter::measure());
    });
}

void LayoutCommands::frameLines()
{
    DocumentEditor *editor = activeEditor();
    if (!editor)
        return;
    FrameLinesDialog dialog(!editor->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEMPTY), m_window);
    QSettings settings;
    const QString key = frameKey() + QLatin1Char('/');
    FrameOptions last;
    // A known style name restores that style. Any other non-empty name rebuilds a custom style
    // from the saved corners and edges; if those are not accepted, the FrameOptions default stays.
    const QString name = settings.value(key + QStringLiteral("style")).toString();
    if (const FrameStyle *style = findFrameStyle(name)) {
        last.style = *style;
    } else if (!name.isEmpty()) {
        FrameStyle custom;
        QString ignored;
        if (customFrameStyle(cp1252::encode(settings.value(key + QStringLiteral("corners")).toString()).bytes,
                             cp1252::encode(settings.value(key + QStringLiteral("edges")).toString()).bytes,
                             &custom, &ignored))
            last.style = custom;
    }
    last.align = AlignEdge(std::clamp(settings.value(key + QStringLiteral("align"), 0).toInt(), 0, 2));
    // The default padding is the FrameOptions default itself, clamped to 0..kMaxFramePadding.
    last.padding = std::clamp(settings.value(key + QStringLiteral("padding"), last.padding).toDouble(), 0.0,
                              kMaxFramePadding);
    dialog.setOptions(last);
    FrameOptions chosen;
    // options can still fail after OK; then nothing is saved and nothing changes.
    if (!m_prompter.showDialog(dialog) || !dialog.options(&chosen))
        return;
    const FrameStyle &s = chosen.style;
    // An unnamed style is stored as "custom"; its four corners and two edges are saved for every
    // style, named ones too.
    settings.setValue(key + QStringLiteral("style"),
                      s.name.isEmpty() ? QStringLiteral("custom") : QString::fromLatin1(s.name));
    settings.setValue(
        key + QStringLiteral("corners"),
        cp1252::decode(
            QByteArray().append(s.topLeft).append(s.topRight).append(s.bottomLeft).append(s.bottomRight)));
    settings.setValue(key + QStringLiteral("edges"),
                      cp1252::decode(QByteArray().append(s.top).append(s.left)));
    settings.setValue(key + QStringLiteral("align"), int(chosen.align));
    settings.setValue(key + QStringLiteral("padding"), chosen.padding);
    applyFrame(chosen, dialog.selectedLinesOnly());
}

void LayoutCommands::applyFrame(const FrameOptions &options, bool selectedLinesOnly)
{
    applyToLines(QStringLiteral("Frame Lines"), selectedLinesOnly, [&options](QByteArrayView text) {
        return glyphsmith::frameLines(text, options, WidthGutter::measure());
    });
}

void LayoutCommands::applyToLines(const QString &effect, bool selectedLinesOnly,
                                  const std::function<LaidOutText(QByteArrayView)> &layOut)
{
    DocumentEditor *editor = activeEditor();
    if (!editor)
        return;
    // The whole text is used when the dialog's choice is off or nothing is selected.
    if (!selectedLinesOnly || editor->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEMPTY)) {
        const QByteArray text = editor->Text();
        LaidOutText laidOut = layOut(text);
        if (fits(editor, laidOut, effect, text.size()))
            editor->replaceAllText(laidOut.text);
        return;
    }
    // The selection is widened to whole lines before SelText, so the effect sees complete lines
    // and fits is given the byte size of that span.
    const auto [start, end] = selectedLines(editor);
    editor->SendScintilla(QsciScintillaBase::SCI_SETSEL, static_cast<unsigned long>(start), end);
    const QByteArray selected = editor->SelText();
    LaidOutText laidOut = layOut(selected);
    if (fits(editor, laidOut, effect, selected.size()))
        replaceAndSelect(editor, start, end, laidOut.text);
}

} // namespace glyphsmith
