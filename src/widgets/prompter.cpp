/*
 * Provides two prompters over one interface: WidgetPrompter shows Qt file dialogs, message boxes
 * and questions, while ScriptedPrompter records each request in its lists and answers from queues
 * filled beforehand, one answer per call. File requests pass a CommonDialog whose FileName and
 * FilterIndex the answer writes back. Prompter supplies mayReplace and showDialog.
 */
#include "prompter.h"

#include "text/fileio.h"
#include "text/programtext.h"

#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

namespace glyphsmith {
namespace {

QString captionOr(const QString &caption)
{
    return caption.isEmpty() ? QString::fromUtf8(kProgramTitle) : caption;
}

bool runFileDialog(QWidget *parent, CommonDialog &dialog, QFileDialog::AcceptMode mode)
{
    QFileDialog box(parent, dialog.DialogTitle, dialog.InitDir);
    box.setAcceptMode(mode);
    // The open form takes a name that does not exist yet too: Make Macro Project saves a
    // new project through it, and the commands that read say themselves when they cannot.
    box.setFileMode(QFileDialog::AnyFile);
    box.setOption(QFileDialog::HideNameFilterDetails);
    // The command that saves asks itself before it replaces a file, the same way in
    // every prompter; the dialog does not ask a second time.
    box.setOption(QFileDialog::DontConfirmOverwrite);
    const QStringList filters = dialog.nameFilters();
    if (!filters.isEmpty()) {
        box.setNameFilters(filters);
        // selectedNameFilter falls back to the first filter when FilterIndex is 0 or out of range,
        // so a dialog never preset still has one chosen.
        box.selectNameFilter(dialog.selectedNameFilter());
    }
    if (!dialog.FileName.isEmpty())
        box.selectFile(dialog.FileName);
    // A cancel clears only FileName; the title, filter, filter index and folder stay for the next
    // use.
    if (box.exec() != QDialog::Accepted || box.selectedFiles().isEmpty()) {
        dialog.FileName.clear();
        return false;
    }
    dialog.FileName = box.selectedFiles().constFirst();
    // The chosen filter is stored back from 1, so picking the second filter stores 2 and the next
    // dialog opens on it; a filter not in the list leaves FilterIndex as it was.
    const int index = filters.indexOf(box.selectedNameFilter());
    if (index >= 0)
        dialog.FilterIndex = index + 1;
    return !dialog.FileName.isEmpty();
}

} // namespace

bool WidgetPrompter::showOpen(QWidget *parent, CommonDialog &dialog)
{
    return runFileDialog(parent, dialog, QFileDialog::AcceptOpen);
}

bool WidgetPrompter::showSave(QWidget *parent, CommonDialog &dialog)
{
    return runFileDialog(parent, dialog, QFileDialog::AcceptSave);
}

void WidgetPrompter::message(QWidget *parent, const QString &text, Icon icon, const QString &caption)
{
    // Only Warning gets an icon; every other value shows a plain box.
    QMessageBox box(icon == Icon::Warning ? QMessageBox::Warning : QMessageBox::NoIcon, captionOr(caption),
                    text, QMessageBox::Ok, parent);
    box.exec();
}

Prompter::SaveChoice WidgetPrompter::askToSave(QWidget *parent, const QString &documentName)
{
    const auto answer = QMessageBox::question(
        parent, QString::fromUtf8(kProgramTitle),
        QStringLiteral("The text of \"%1\" has changed. Save it before closing?").arg(documentName),
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
    // Any answer other than Save or Discard, such as closing the box, counts as Cancel.
    switch (answer) {
    case QMessageBox::Save:
        return SaveChoice::Save;
    case QMessageBox::Discard:
        return SaveChoice::Discard;
    default:
        return SaveChoice::Cancel;
    }
}

bool Prompter::ask(QWidget *, const QString &, const QString &, const QString &)
{
    // The base answers every question with no, so a prompter that does not override ask never lets
    // mayReplace replace a file.
    return false;
}

bool Prompter::mayReplace(QWidget *parent, const QString &path)
{
    const QFileInfo target(path);
    // A dangling symbolic link is not a file that exists but still holds the name, so it is asked
    // about too.
    if (!target.exists() && !target.isSymLink())
        return true;
    return ask(parent,
               QStringLiteral("\"%1\" already exists.\nDo you want to replace it?").arg(displayPath(path)),
               QStringLiteral("Replace"), QStringLiteral("Cancel"));
}

bool Prompter::showDialog(QDialog &dialog)
{
    return dialog.exec() == QDialog::Accepted;
}

bool ScriptedPrompter::showDialog(QDialog &dialog)
{
    shownDialogs.append(dialog.objectName());
    // The test's dialogAnswer decides; when none is set, the dialog counts as cancelled.
    return dialogAnswer && dialogAnswer(dialog);
}

namespace {

// A question with two answers; Escape takes `no`, Enter the usual answer.
bool askWithBox(QWidget *parent, const QString &text, const QString &yes, const QString &no, bool usuallyYes)
{
    QMessageBox box(QMessageBox::Question, QString::fromUtf8(kProgramTitle), text, QMessageBox::NoButton,
                    parent);
    QPushButton *yesButton = box.addButton(yes, QMessageBox::AcceptRole);
    QPushButton *noButton = box.addButton(no, QMessageBox::RejectRole);
    // Enter presses the default button; Escape and closing the box press noButton, so only the
    // user's own choice of yes returns true.
    box.setDefaultButton(usuallyYes ? yesButton : noButton);
    box.setEscapeButton(noButton);
    box.exec();
    return box.clickedButton() == yesButton;
}

} // namespace

bool WidgetPrompter::ask(QWidget *parent, const QString &text, const QString &yes, const QString &no)
{
    // Enter and Escape both take the answer that changes nothing.
    return askWithBox(parent, text, yes, no, false);
}

bool WidgetPrompter::askUsuallyYes(QWidget *parent, const QString &text, const QString &yes,
                                   const QString &no)
{
    return askWithBox(parent, text, yes, no, true);
}

bool ScriptedPrompter::answer(DialogKind kind, CommonDialog &dialog)
{
    dialogs.append({kind, dialog});
    // Each call takes the next file answer; an empty or missing one clears FileName and counts as
    // a cancel, while a missing filter answer leaves FilterIndex as it was.
    const QString name = fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
    dialog.FileName = name;
    if (!filterAnswers.isEmpty())
        dialog.FilterIndex = filterAnswers.takeFirst();
    return !name.isEmpty();
}

bool ScriptedPrompter::showOpen(QWidget *, CommonDialog &dialog)
{
    return answer(DialogKind::Open, dialog);
}

bool ScriptedPrompter::showSave(QWidget *, CommonDialog &dialog)
{
    return answer(DialogKind::Save, dialog);
}

void ScriptedPrompter::message(QWidget *, const QString &text, Icon icon, const QString &caption)
{
    messages.append({text, captionOr(caption), icon});
}

Prompter::SaveChoice ScriptedPrompter::askToSave(QWidget *, const QString &documentName)
{
    saveQuestions.append(documentName);
    return saveAnswers.isEmpty() ? SaveChoice::Cancel : saveAnswers.takeFirst();
}

bool ScriptedPrompter::ask(QWidget *, const QString &text, const QString &, const QString &)
{
    questions.append(text);
    return !askAnswers.isEmpty() && askAnswers.takeFirst();
}

} // namespace glyphsmith
