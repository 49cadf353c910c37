#pragma once

#include "commondialog.h"

#include <QList>
#include <QString>

#include <functional>

class QDialog;
class QWidget;

namespace glyphsmith {

/// Everything that asks the user something goes through this one interface, owned by
/// the main window: the real one shows dialogs, the scripted one answers in tests.
class Prompter
{
public:
    enum class Icon { None, Warning };
    enum class SaveChoice { Save, Discard, Cancel };

    virtual ~Prompter() = default;

    /// Shows `dialog` as an Open dialog. True when a file was chosen (its path in
    /// dialog.FileName); false on cancel, with dialog.FileName emptied.
    virtual bool showOpen(QWidget *parent, CommonDialog &dialog) = 0;

    /// The same as a Save dialog.
    virtual bool showSave(QWidget *parent, CommonDialog &dialog) = 0;

    /// A modal message with an OK button. An empty caption means the program's title.
    virtual void message(QWidget *parent, const QString &text, Icon icon = Icon::None,
                         const QString &caption = {}) = 0;

    /// Asks whether the changed text of `documentName` is saved before it is closed.
    virtual SaveChoice askToSave(QWidget *parent, const QString &documentName) = 0;

    /// Asks a question with two answers: true for `yes`, false for `no`, which is also the
    /// answer of a prompter that cannot ask.
    virtual bool ask(QWidget *parent, const QString &text, const QString &yes, const QString &no);

    /// As ask, for a question whose usual answer is `yes`: Enter takes `yes`, Escape `no`.
    virtual bool askUsuallyYes(QWidget *parent, const QString &text, const QString &yes, const QString &no)
    {
        return ask(parent, text, yes, no);
    }

    /// Shows one of the program's own dialogs modally: true when it was accepted.
    virtual bool showDialog(QDialog &dialog);

    /// True when nothing is at `path`, or the user lets the file (or link) there be
    /// replaced: "Replace" / "Cancel".
    bool mayReplace(QWidget *parent, const QString &path);
};

/// The real prompts: QFileDialog and QMessageBox.
class WidgetPrompter final : public Prompter
{
public:
    bool showOpen(QWidget *parent, CommonDialog &dialog) override;
    bool showSave(QWidget *parent, CommonDialog &dialog) override;
    void message(QWidget *parent, const QString &text, Icon icon, const QString &caption) override;
    SaveChoice askToSave(QWidget *parent, const QString &documentName) override;
    bool ask(QWidget *parent, const QString &text, const QString &yes, const QString &no) override;
    bool askUsuallyYes(QWidget *parent, const QString &text, const QString &yes, const QString &no) override;
};

/// Scripted answers for tests; records what was asked and shown.
class ScriptedPrompter final : public Prompter
{
public:
    enum class DialogKind { Open, Save };
    struct ShownDialog
    {
        DialogKind kind;
        CommonDialog settings; ///< the dialog as it was when shown
    };
    struct ShownMessage
    {
        QString text;
        QString caption;
        Icon icon;
    };

    QStringList fileAnswers;       ///< next answers of file dialogs; "" means cancel
    QList<int> filterAnswers;      ///< next filters chosen in file dialogs (FilterIndex); none: as shown
    QList<SaveChoice> saveAnswers; ///< next answers of save questions (Cancel when none)
    QList<ShownDialog> dialogs;    ///< every file dialog shown
    QList<ShownMessage> messages;  ///< every message shown
    QStringList saveQuestions;     ///< the document names asked about
    QList<bool> askAnswers;        ///< next answers of two-answer questions (no when none)
    QStringList questions;         ///< the two-answer questions asked
    /// Fills in and answers the program's own dialogs (cancel when not set).
    std::function<bool(QDialog &)> dialogAnswer;
    QStringList shownDialogs; ///< the object names of the program's own dialogs shown

    bool showOpen(QWidget *parent, CommonDialog &dialog) override;
    bool showSave(QWidget *parent, CommonDialog &dialog) override;
    void message(QWidget *parent, const QString &text, Icon icon, const QString &caption) override;
    SaveChoice askToSave(QWidget *parent, const QString &documentName) override;
    bool ask(QWidget *parent, const QString &text, const QString &yes, const QString &no) override;
    bool showDialog(QDialog &dialog) override;

private:
    bool answer(DialogKind kind, CommonDialog &dialog);
};

} // namespace glyphsmith
