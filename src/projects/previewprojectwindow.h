#pragma once

#include "widgets/commondialog.h"

#include <QWidget>

class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace glyphsmith {

class Prompter;

/// Preview Macro Project: shows the macros of a project one at a time, read-only.
class Form4 : public QWidget
{
    Q_OBJECT
public:
    explicit Form4(Prompter &prompter, QWidget *parent = nullptr);

    /// Shows the macro file at `path` in Text1; keeps the old text when it cannot be read.
    void OpenFile(const QString &path);

    QPlainTextEdit *Text1 = nullptr; ///< the macro's text, read-only
    QPushButton *Command1 = nullptr; ///< "<- Prev Macro"
    QPushButton *Command2 = nullptr; ///< "Next Macro ->"
    QPushButton *Command3 = nullptr; ///< "Open Project"
    QListWidget *List1 = nullptr;    ///< hidden: the project's entries
    QLineEdit *Text2 = nullptr;      ///< hidden: the current index, in decimal
    CommonDialog CMDialog1;          ///< this window's own file dialog

public Q_SLOTS:
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    qint64 currentIndex() const;
    qint64 lastIndex() const;
    void setCurrentIndex(qint64 index);
    void showEntry(qint64 index);
    void updateTitle();

    Prompter &m_prompter;
    bool m_placed = false;
};

} // namespace glyphsmith
