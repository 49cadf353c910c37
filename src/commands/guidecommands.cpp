/*
 * Serves the View menu's guide commands over the shared Guides::instance(). The Guides dialog
 * shows the current positions and checks the typed list with parsePositions before it may close;
 * editGuides then reads the list again to store it and report it. Guide at Caret toggles one guide
 * at the caret's rounded pixel position. setCaretPanelShown keeps the Caret in Pixels check and
 * the CaretPanel in step, whichever of addToViewMenu and addToStatusBar runs first, and the choice
 * is saved under this key.
 */
#include "guidecommands.h"

#include "commands/caretpanel.h"
#include "documents/documentwindow.h"
#include "documents/guides.h"
#include "documents/widthgutter.h"
#include "documents/workspace.h"
#include "widgets/menuentries.h"
#include "widgets/prompter.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QStatusBar>
#include <QVBoxLayout>

#include <cmath>

namespace glyphsmith {
namespace {

// Read with a default of true, both for the menu check and for the panel's first visibility.
const QString kCaretPanelKey = QStringLiteral("view/caretPanel");

// View > Guides…: the positions as a list of numbers; a list that does not read keeps the
// dialog open, saying why.
class GuidesDialog : public QDialog
{
public:
    // The field starts with the current positions joined by ", ", a form that parsePositions reads
    // back unchanged.
    explicit GuidesDialog(QWidget *parent) : QDialog(parent)
    {
        setObjectName(QStringLiteral("dlgGuides"));
        setWindowTitle(QStringLiteral("Guides"));
        auto *layout = new QVBoxLayout(this);
        auto *label = new QLabel(QStringLiteral("Guide lines at these pixels from the lines' start "
                                                "(up to %1, separated by commas; empty for none):")
                                     .arg(Guides::kMaxGuides),
                                 this);
        label->setWordWrap(true);
        layout->addWidget(label);
        m_positions = new QLineEdit(this);
        m_positions->setObjectName(QStringLiteral("txtGuides"));
        QStringList shown;
        for (int x : Guides::instance().positions())
            shown << QString::number(x);
        m_positions->setText(shown.join(QStringLiteral(", ")));
        label->setBuddy(m_positions);
        layout->addWidget(m_positions);
        m_error = new QLabel(this);
        m_error->setObjectName(QStringLiteral("lblError"));
        m_error->setStyleSheet(QStringLiteral("QLabel { color: #b01010; }"));
        // Hidden until accept finds a list that does not read.
        m_error->hide();
        layout->addWidget(m_error);
        auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        layout->addWidget(buttons);
    }

    /// The positions given; false, with the reason, when they do not read.
    bool read(QList<int> *positions, QString *error) const
    {
        return GuideCommands::parsePositions(m_positions->text(), positions, error);
    }

    // Overriding accept keeps OK and Enter from closing the dialog on a bad list; Cancel still
    // closes it through reject.
    void accept() override
    {
        QList<int> positions;
        QString error;
        if (!read(&positions, &error)) {
            m_error->setText(error);
            m_error->show();
            m_positions->setFocus();
            return;
        }
        QDialog::accept();
    }

private:
    QLineEdit *m_positions;
    QLabel *m_error;
};

} // namespace

GuideCommands::GuideCommands(Workspace &workspace, Prompter &prompter, QWidget *window)
    : QObject(window), m_workspace(workspace), m_prompter(prompter), m_window(window)
{}

bool GuideCommands::parsePositions(const QString &text, QList<int> *positions, QString *error)
{
    positions->clear();
    // Commas, semicolons and whitespace all separate, in runs of any length, so "10, 20;30  40"
    // gives four parts. Empty parts are skipped, so an empty text gives no positions, which is
    // valid and clears the guides.
    const QStringList parts = text.split(QRegularExpression(QStringLiteral("[,;\\s]+")), Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        bool ok = false;
        const int x = part.toInt(&ok);
        // Each part must be a whole number from 1 to kMaxPosition; the message quotes at most 20
        // characters of the bad part.
        if (!ok || x <= 0 || x > Guides::kMaxPosition) {
            *error = QStringLiteral("\"%1\" is not a position: give whole pixels from 1 to %2.")
                         .arg(part.left(20))
                         .arg(Guides::kMaxPosition);
            return false;
        }
        // Repeats are dropped before the count is checked, so "5, 5, 5" counts as one guide.
        if (!positions->contains(x))
            positions->append(x);
    }
    if (positions->size() > Guides::kMaxGuides) {
        *error = QStringLiteral("%1 guides are given; at most %2 can be set.")
                     .arg(positions->size())
                     .arg(Guides::kMaxGuides);
        return false;
    }
    return true;
}

void GuideCommands::addToViewMenu(QMenu *view, QWidget *holder)
{
    addMenuSeparator(view, "sepViewGuides");
    QAction *guides = addMenuEntry(view, holder, "mnuViewGuides", QStringLiteral("&Guides\u2026"));
    connect(guides, &QAction::triggered, this, &GuideCommands::editGuides);
    QAction *atCaret = addMenuEntry(view, holder, "mnuViewGuideAtCaret", QStringLiteral("Guide at &Caret"),
                                    QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D));
    connect(atCaret, &QAction::triggered, this, &GuideCommands::guideAtCaret);
    m_caretAction = addMenuEntry(view, holder, "mnuViewCaretPixels", QStringLiteral("Caret in &Pixels"));
    m_caretAction->setCheckable(true);
    // The check restores the last saved choice.
    m_caretAction->setChecked(QSettings().value(kCaretPanelKey, true).toBool());
    // triggered carries the new checked state, which is saved before the panel follows it.
    connect(m_caretAction, &QAction::triggered, this, [this](bool shown) {
        QSettings().setValue(kCaretPanelKey, shown);
        setCaretPanelShown(shown);
    });
}

void GuideCommands::addToStatusBar(QStatusBar *bar)
{
    m_caretPanel = new CaretPanel(m_workspace, bar);
    bar->addPermanentWidget(m_caretPanel);
    // Without the menu action the panel is shown.
    setCaretPanelShown(m_caretAction ? m_caretAction->isChecked() : true);
}

void GuideCommands::setCaretPanelShown(bool shown)
{
    // The action is set first so a call from code keeps the menu check in step; setChecked does
    // not emit triggered, so nothing is saved here.
    if (m_caretAction)
        m_caretAction->setChecked(shown);
    if (!m_caretPanel)
        return;
    m_caretPanel->setVisible(shown);
    // Refreshed after the visibility change, so a panel that has just appeared shows the current
    // caret.
    m_caretPanel->refresh();
}

void GuideCommands::editGuides()
{
    GuidesDialog dialog(m_window);
    if (!m_prompter.showDialog(dialog))
        return;
    QList<int> positions;
    QString error;
    // The list is read again from the closed dialog; accept already checked it, so this path only
    // reports.
    if (!dialog.read(&positions, &error)) {
        Q_EMIT reported(error);
        return;
    }
    Guides::instance().setPositions(positions);
    // The positions are read back from Guides after they are set, so the report shows what Guides
    // holds rather than the typed list.
    const QList<int> set = Guides::instance().positions();
    QStringList shown;
    for (int x : set)
        shown << QString::number(x);
    Q_EMIT reported(set.isEmpty() ? QStringLiteral("No guides.")
                                  : QStringLiteral("Guides at %1 px.").arg(shown.join(QStringLiteral(", "))));
}

void GuideCommands::guideAtCaret()
{
    frmDocument *document = m_workspace.activeDocument();
    if (!document)
        return;
    // The caret's x is rounded to the nearest pixel, so 119.6 becomes 120; a caret at the line's
    // start gives 0 and no guide.
    const int x = int(std::lround(WidthGutter::caretX(document->rtfText())));
    if (x <= 0) {
        Q_EMIT reported(QStringLiteral("The caret is at the line's start: move it to where the guide goes."));
        return;
    }
    // Read before toggle, so the message tells whether this call removed the guide or added it.
    const bool had = Guides::instance().positions().contains(x);
    Guides::instance().toggle(x);
    Q_EMIT reported(had ? QStringLiteral("The guide at %1 px is gone.").arg(x)
                        : QStringLiteral("A guide at %1 px.").arg(x));
}

} // namespace glyphsmith
