#include "makeprojectwindow.h"

#include "projects/projectfile.h"
#include "text/programtext.h"
#include "widgets/filecontrols.h"
#include "widgets/listbox.h"
#include "widgets/prompter.h"
#include "widgets/toolwindow.h"

#include <QCoreApplication>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>

namespace glyphsmith {
Form3::Form3(Prompter &prompter, QWidget *parent) : QWidget(parent, Qt::Window), m_prompter(prompter)
{
    setObjectName(QStringLiteral("Form3"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Make Macro Project"));
    // No layout: the controls keep their places whatever the window's size.
    resize(twipsToPixels(4215), twipsToPixels(2535));

    Drive1 = new DriveListBox(this);
    Drive1->setObjectName(QStringLiteral("Drive1"));
    Drive1->setGeometry(twips(0, 0, 2175, 315));

    Dir1 = new DirListBox(this);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    Dir1->setGeometry(twips(0, 360, 2175, 1215));

    File1 = new FileListBox(this);
    File1->setObjectName(QStringLiteral("File1"));
    File1->setGeometry(twips(2280, 0, 1935, 1260));
    File1->setPath(Dir1->path());

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(twips(2280, 1320, 1935, 255));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);

    List1 = new ListBox(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setGeometry(twips(0, 1680, 4215, 450));
    List1->setSelectionMode(QAbstractItemView::SingleSelection);

    Command1 = new QPushButton(QStringLiteral("Save Project"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(twips(120, 2220, 1935, 255));

    Command2 = new QPushButton(QStringLiteral("Remove from Project"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setGeometry(twips(2160, 2220, 1935, 255));

    connect(Dir1, &DirListBox::Change, this, &Form3::Dir1_Change);
    connect(File1, &FileListBox::Click, this, &Form3::File1_Click);
    connect(Command1, &QPushButton::clicked, this, &Form3::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Form3::Command2_Click);

    keepOnTop(this);
    CMDialog1.InitDir = QCoreApplication::applicationDirPath();
}

void Form3::Dir1_Change()
{
    File1->setPath(Dir1->path());
}

void Form3::File1_Click()
{
    // Folder, separator, name: at the root the separator doubles ("//name"), as it
    // always has. Repeats are welcome; any file is taken whose path the project file
    // can hold, and any other is refused now rather than at Save Project.
    const QString name = File1->fileName();
    if (name.isEmpty())
        return;
    const QString entry = Dir1->path() + QLatin1Char('/') + name;
    if (const QString problem = projectPathProblem(entry); !problem.isEmpty()) {
        m_prompter.message(
            this, QStringLiteral("Cannot add \"%1\" to the project: the path %2.").arg(entry, problem),
            Prompter::Icon::Warning);
        return;
    }
    List1->addItem(entry);
}

void Form3::Command2_Click()
{
    const QList<QListWidgetItem *> selected = List1->selectedItems();
    if (selected.isEmpty()) {
        m_prompter.message(this, QStringLiteral("umm... Select the Macro to remove from the Project"));
        return;
    }
    delete selected.first();
    // Nothing stays selected, so a second click asks again.
    List1->clearSelection();
    List1->setCurrentRow(-1);
}

void Form3::Command1_Click()
{
    CMDialog1.DialogTitle = QString::fromUtf8(kProgramTitle) + QStringLiteral(" - Save Macro Project");
    CMDialog1.Filter = QString::fromUtf8(kProjectFilter);
    // The open form, as the project readers use: the name is taken exactly as given.
    if (!m_prompter.showOpen(this, CMDialog1) || CMDialog1.FileName.isEmpty())
        return;

    QStringList entries;
    entries.reserve(List1->count());
    for (int i = 0; i < List1->count(); ++i)
        entries.append(List1->item(i)->text());
    QString error;
    if (!writeProjectFile(CMDialog1.FileName, entries, &error)) {
        m_prompter.message(this, error, Prompter::Icon::Warning);
        return;
    }

    runProgress(ProgressBar1);
}

} // namespace glyphsmith
