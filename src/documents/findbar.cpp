/*
 * A find and replace bar for whichever document editor the supplied function returns at the moment
 * of each call, so it follows the active document without being reconnected. The fields, check
 * boxes and buttons lead to find, replaceOne and replaceAll, which pass the search text and
 * options() to findText, selectionMatches and replaceAllMatches. Each outcome goes through report,
 * which sets the status label, tints the search field red on failure and emits reported. openFind
 * fills the search field from a short one-line selection, and openReplace is openFind with the
 * replace row shown.
 */
#include "findbar.h"

#include "documents/documenteditor.h"
#include "text/codec.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QToolButton>

namespace glyphsmith {
namespace {

// Built once and shared by find and replaceAll.
const QString &notFoundText()
{
    static const QString text = QStringLiteral("Not found");
    return text;
}

// A selection longer than this, or one that spans lines, does not fill the search field.
constexpr long kLongestFill = 256;

QToolButton *makeButton(const QString &text, const char *name, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setText(text);
    button->setObjectName(QLatin1String(name));
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setAutoRaise(true);
    return button;
}

} // namespace

FindBar::FindBar(std::function<DocumentEditor *()> editor, QWidget *parent)
    : QWidget(parent), m_editor(std::move(editor)), m_txtFind(new QLineEdit(this)),
      m_txtReplace(new QLineEdit(this)), m_lblReplace(new QLabel(QStringLiteral("Replace with:"), this)),
      m_chkMatchCase(new QCheckBox(QStringLiteral("Match &case"), this)),
      m_chkWholeWord(new QCheckBox(QStringLiteral("Whole wor&d"), this)),
      m_chkWrapAround(new QCheckBox(QStringLiteral("Wra&p around"), this)),
      m_cmdFindNext(makeButton(QStringLiteral("Next"), "cmdFindNext", this)),
      m_cmdFindPrevious(makeButton(QStringLiteral("Previous"), "cmdFindPrevious", this)),
      m_cmdReplace(makeButton(QStringLiteral("Replace"), "cmdReplace", this)),
      m_cmdReplaceAll(makeButton(QStringLiteral("Replace All"), "cmdReplaceAll", this)),
      m_lblStatus(new QLabel(this))
{
    setObjectName(QStringLiteral("findBar"));
    m_txtFind->setObjectName(QStringLiteral("txtFind"));
    m_txtReplace->setObjectName(QStringLiteral("txtReplace"));
    m_chkMatchCase->setObjectName(QStringLiteral("chkMatchCase"));
    m_chkWholeWord->setObjectName(QStringLiteral("chkWholeWord"));
    m_chkWrapAround->setObjectName(QStringLiteral("chkWrapAround"));
    m_chkWrapAround->setChecked(true);
    m_lblStatus->setObjectName(QStringLiteral("lblFindStatus"));
    m_txtFind->setClearButtonEnabled(true);
    m_txtReplace->setClearButtonEnabled(true);
    auto *findLabel = new QLabel(QStringLiteral("Find:"), this);
    findLabel->setBuddy(m_txtFind);
    m_lblReplace->setBuddy(m_txtReplace);
    auto *cmdClose = makeButton(QStringLiteral("Close"), "cmdFindClose", this);
    cmdClose->setToolTip(QStringLiteral("Close (Esc)"));

    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setVerticalSpacing(2);
    layout->addWidget(findLabel, 0, 0);
    layout->addWidget(m_txtFind, 0, 1);
    auto *findRow = new QHBoxLayout;
    findRow->addWidget(m_cmdFindPrevious);
    findRow->addWidget(m_cmdFindNext);
    findRow->addWidget(m_chkMatchCase);
    findRow->addWidget(m_chkWholeWord);
    findRow->addWidget(m_chkWrapAround);
    findRow->addWidget(m_lblStatus, 1);
    findRow->addWidget(cmdClose);
    layout->addLayout(findRow, 0, 2);
    layout->addWidget(m_lblReplace, 1, 0);
    layout->addWidget(m_txtReplace, 1, 1);
    auto *replaceRow = new QHBoxLayout;
    replaceRow->addWidget(m_cmdReplace);
    replaceRow->addWidget(m_cmdReplaceAll);
    replaceRow->addStretch(1);
    layout->addLayout(replaceRow, 1, 2);
    layout->setColumnStretch(1, 1);
    layout->setColumnStretch(2, 2);

    // Any change, whether typed or set by openFind, updates the buttons and tells listeners.
    connect(m_txtFind, &QLineEdit::textChanged, this, [this] {
        updateButtons();
        Q_EMIT searchTextChanged();
    });
    // textEdited fires only for the user's own edits, so filling the field in openFind does not
    // start a search.
    connect(m_txtFind, &QLineEdit::textEdited, this, &FindBar::searchAsTyped);
    connect(m_txtFind, &QLineEdit::returnPressed, this, &FindBar::findNext);
    connect(m_txtReplace, &QLineEdit::returnPressed, this, &FindBar::replaceOne);
    connect(m_cmdFindNext, &QToolButton::clicked, this, &FindBar::findNext);
    connect(m_cmdFindPrevious, &QToolButton::clicked, this, &FindBar::findPrevious);
    connect(m_cmdReplace, &QToolButton::clicked, this, &FindBar::replaceOne);
    connect(m_cmdReplaceAll, &QToolButton::clicked, this, &FindBar::replaceAll);
    connect(cmdClose, &QToolButton::clicked, this, &FindBar::close);
    // Shift+Enter in the search field goes backwards.
    auto *previous = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_Return), m_txtFind);
    // With WidgetShortcut the key works only while the search field has focus.
    previous->setContext(Qt::WidgetShortcut);
    connect(previous, &QShortcut::activated, this, &FindBar::findPrevious);
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Escape closes the bar from any of its children, such as either field or a check box.
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, &FindBar::close);

    m_txtFind->installEventFilter(this);
    m_txtReplace->installEventFilter(this);
    updateButtons();
    // The bar starts hidden; openFind or openReplace shows it.
    hide();
}

QString FindBar::searchText() const
{
    return m_txtFind->text();
}

SearchOptions FindBar::options() const
{
    return {m_chkMatchCase->isChecked(), m_chkWholeWord->isChecked(), m_chkWrapAround->isChecked()};
}

QString FindBar::status() const
{
    return m_lblStatus->text();
}

bool FindBar::eventFilter(QObject *watched, QEvent *event)
{
    // Undo, Redo and Select All are the main window's commands on the document; in a
    // field their keys act on the field, whatever the platform's keys for them are.
    auto *field = qobject_cast<QLineEdit *>(watched);
    // Only key events on the two fields are handled here; everything else passes on as usual.
    if (!field || (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress))
        return QWidget::eventFilter(watched, event);
    const QKeyCombination key = static_cast<QKeyEvent *>(event)->keyCombination();
    void (QLineEdit::*command)() = nullptr;
    if (key == (Qt::CTRL | Qt::Key_Z))
        command = &QLineEdit::undo;
    else if (key == (Qt::CTRL | Qt::Key_Y) || key == (Qt::CTRL | Qt::SHIFT | Qt::Key_Z))
        command = &QLineEdit::redo;
    else if (key == (Qt::CTRL | Qt::Key_A))
        command = &QLineEdit::selectAll;
    if (!command)
        return QWidget::eventFilter(watched, event);
    // Accepting the ShortcutOverride keeps the main window's shortcut for the same key from
    // firing. The command itself runs only on the KeyPress that follows, so it runs once per
    // press.
    event->accept();
    if (event->type() == QEvent::KeyPress)
        (field->*command)();
    return true;
}

void FindBar::openFind()
{
    if (DocumentEditor *editor = m_editor()) {
        // Editor positions count UTF-8 bytes, so kLongestFill limits bytes: a selection from 100
        // to 356 (256 bytes) fills the field, while one from 100 to 357 does not.
        const long start = editor->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART);
        const long end = editor->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND);
        if (start != end && end - start <= kLongestFill) {
            const QByteArray selected = editor->SelText();
            // A selection containing CR or LF is left out, because the one-line field could not
            // hold it.
            if (!selected.contains('\r') && !selected.contains('\n'))
                m_txtFind->setText(cp1252::decode(selected));
        }
    }
    // Find alone hides the replace row, which openReplace shows again after calling this.
    m_lblReplace->hide();
    m_txtReplace->hide();
    m_cmdReplace->hide();
    m_cmdReplaceAll->hide();
    show();
    m_txtFind->setFocus();
    m_txtFind->selectAll();
}

void FindBar::openReplace()
{
    openFind();
    m_lblReplace->show();
    m_txtReplace->show();
    m_cmdReplace->show();
    m_cmdReplaceAll->show();
}

void FindBar::close()
{
    hide();
    if (DocumentEditor *editor = m_editor())
        editor->setFocus();
}

void FindBar::activeDocumentChanged()
{
    // A status left from another document no longer applies, so the label and the red tint are
    // cleared.
    report({}, false);
    updateButtons();
}

bool FindBar::findNext()
{
    return find(SearchDirection::Forward);
}

bool FindBar::findPrevious()
{
    return find(SearchDirection::Backward);
}

bool FindBar::find(SearchDirection direction)
{
    DocumentEditor *editor = m_editor();
    if (!editor || searchText().isEmpty())
        return false;
    const bool found = findText(editor, searchText(), options(), direction);
    // A match clears the status and the tint; a miss shows the not-found text in red.
    report(found ? QString() : notFoundText(), !found);
    return found;
}

void FindBar::searchAsTyped()
{
    // The match grows as the user types: the search starts where the selection starts.
    DocumentEditor *editor = m_editor();
    if (!editor)
        return;
    if (searchText().isEmpty()) {
        report({}, false);
        return;
    }
    // The selection is saved so it can be put back if the longer text is not found.
    const long anchor = editor->SendScintilla(QsciScintillaBase::SCI_GETANCHOR);
    const long caret = editor->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    // Collapsing to the selection start lets the match grow in place. With "ab" selected at 10 to
    // 12, typing "c" searches from 10, so "abc" starting there is selected as 10 to 13.
    editor->SendScintilla(QsciScintillaBase::SCI_SETEMPTYSELECTION,
                          editor->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART));
    if (!find(SearchDirection::Forward))
        editor->SendScintilla(QsciScintillaBase::SCI_SETSEL, static_cast<unsigned long>(anchor), caret);
}

void FindBar::replaceOne()
{
    DocumentEditor *editor = m_editor();
    if (!editor || searchText().isEmpty())
        return;
    // Only a selection that is itself a match gets replaced; otherwise the press just moves to the
    // next match.
    if (selectionMatches(editor, searchText(), options()))
        editor->setSelText(cp1252::fromClipboardText(m_txtReplace->text()).bytes);
    find(SearchDirection::Forward);
}

void FindBar::replaceAll()
{
    DocumentEditor *editor = m_editor();
    if (!editor || searchText().isEmpty())
        return;
    QString refusal;
    // replaceAllMatches fills refusal when it declines; that message is shown in place of the
    // count.
    const qsizetype count =
        replaceAllMatches(editor, searchText(), m_txtReplace->text(), options(), &refusal);
    if (!refusal.isEmpty())
        report(refusal, true);
    else if (count == 0)
        report(notFoundText(), true);
    else
        report(count == 1 ? QStringLiteral("Replaced 1 match")
                          : QStringLiteral("Replaced %1 matches").arg(count),
               false);
}

void FindBar::report(const QString &text, bool failed)
{
    m_lblStatus->setText(text);
    // Each report starts from the bar's own palette, so a successful one removes an earlier red
    // tint.
    QPalette colours = palette();
    if (failed)
        colours.setColor(QPalette::Base, QColor(255, 214, 214));
    m_txtFind->setPalette(colours);
    // Listeners hear only non-empty reports; clearing the status is silent.
    if (!text.isEmpty())
        Q_EMIT reported(text);
}

void FindBar::updateButtons()
{
    // With no editor, or nothing to look for, all four search and replace buttons are disabled.
    const bool canSearch = m_editor() && !searchText().isEmpty();
    for (QToolButton *button : {m_cmdFindNext, m_cmdFindPrevious, m_cmdReplace, m_cmdReplaceAll})
        button->setEnabled(canSearch);
}

} // namespace glyphsmith
