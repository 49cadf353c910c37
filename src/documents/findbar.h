#pragma once

#include "documents/textsearch.h"

#include <QWidget>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QToolButton;

namespace glyphsmith {

class DocumentEditor;

/// The find bar under the workspace: a search field and, for Replace, a replacement
/// field, with Match case, Whole word and Wrap around. It searches the active
/// document's text as it is shown, and says "Not found" in itself rather than in a
/// message. Esc closes it.
class FindBar : public QWidget
{
    Q_OBJECT
public:
    /// `editor` answers the active document's text box, or null.
    explicit FindBar(std::function<DocumentEditor *()> editor, QWidget *parent = nullptr);

    /// Shows the bar for finding (with the replacement field for replacing) and puts the
    /// focus in the search field, filled with the selection when that is part of a line.
    void openFind();
    void openReplace();
    /// Hides the bar and gives the focus back to the active document.
    void close();

    /// Selects the next or previous match in the active document; false when there is none.
    bool findNext();
    bool findPrevious();
    /// Replaces the selection when it is a match, then selects the next match.
    void replaceOne();
    /// Replaces every match in the active document as one step that Undo takes back.
    void replaceAll();

    QString searchText() const;
    SearchOptions options() const;
    /// What the bar last reported: "Not found", how many were replaced, or nothing.
    QString status() const;

    /// Another document became active, or none is: the last report no longer holds.
    void activeDocumentChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

Q_SIGNALS:
    /// The search text changed.
    void searchTextChanged();
    /// A search or replacement ended with `text` to tell the user.
    void reported(const QString &text);

private:
    bool find(SearchDirection direction);
    void searchAsTyped();
    void report(const QString &text, bool failed);
    void updateButtons();

    std::function<DocumentEditor *()> m_editor;
    QLineEdit *m_txtFind;
    QLineEdit *m_txtReplace;
    QLabel *m_lblReplace;
    QCheckBox *m_chkMatchCase;
    QCheckBox *m_chkWholeWord;
    QCheckBox *m_chkWrapAround;
    QToolButton *m_cmdFindNext;
    QToolButton *m_cmdFindPrevious;
    QToolButton *m_cmdReplace;
    QToolButton *m_cmdReplaceAll;
    QLabel *m_lblStatus;
};

} // namespace glyphsmith
