/*
 * Runs the main window's six-panel status bar. Panel 1 carries program text, panels 2 and 3 show a
 * locale date and time refreshed by a one-second timer, and panels 4 to 6 are the NUM, INS and
 * CAPS lights. Lock states come from keyboard LED files where Linux exposes them; otherwise they
 * are toggled on key presses seen by an application-wide event filter. The INS light reads a
 * callback that follow() aims at the workspace's active document. Timer ticks, lock-key presses
 * and document switches all end in updateKeyPanels, which only enables or dims the panels.
 */
#include "statusbar.h"

#include "documents/documenteditor.h"
#include "documents/documentwindow.h"
#include "documents/workspace.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QTime>
#include <QTimer>

namespace glyphsmith {
namespace {

// A lock key's state as the keyboard's own light shows it, where the system exposes the
// lights; `known` is false when it does not.
bool lockLight(const char *name, bool *known)
{
    *known = false;
#ifdef Q_OS_LINUX
    // Every LED directory named "<anything>::" plus the key name counts. The key is known once any
    // brightness file opens, and on if any of them holds a positive number, so several keyboards
    // combine by OR.
    const QDir leds(QStringLiteral("/sys/class/leds"));
    const QStringList entries =
        leds.entryList({QStringLiteral("*::") + QLatin1String(name)}, QDir::Dirs | QDir::System);
    bool on = false;
    for (const QString &entry : entries) {
        QFile brightness(leds.filePath(entry + QStringLiteral("/brightness")));
        if (!brightness.open(QIODevice::ReadOnly))
            continue;
        *known = true;
        on = on || brightness.readAll().trimmed().toInt() > 0;
    }
    return on;
#else
    Q_UNUSED(name);
    return false;
#endif
}

} // namespace

QString StatusBar::welcomeText()
{
    return QStringLiteral("Welcome to Glyphsmith ²·º");
}

QString StatusBar::ownText()
{
    return QStringLiteral("I am a StatusBar =P");
}

StatusBar::StatusBar(QWidget *parent) : QStatusBar(parent)
{
    setObjectName(QStringLiteral("sbStatusBar"));
    static const char *const names[6] = {"Panel1", "Panel2", "Panel3", "Panel4", "Panel5", "Panel6"};
    for (int i = 0; i < 6; ++i) {
        m_panels[i] = new QLabel(this);
        m_panels[i]->setObjectName(QLatin1String(names[i]));
        m_panels[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        m_panels[i]->setContentsMargins(3, 0, 3, 0);
        // Panel 1 is the one stretching, non-permanent widget and takes the spare width; the other
        // five sit at the right.
        if (i == 0)
            addWidget(m_panels[i], 1);
        else
            addPermanentWidget(m_panels[i]);
    }
    m_panels[0]->setText(welcomeText());
    m_panels[3]->setText(QStringLiteral("NUM"));
    m_panels[4]->setText(QStringLiteral("INS"));
    m_panels[5]->setText(QStringLiteral("CAPS"));
    // The bar and each panel are watched so a click on any of them replaces panel 1's text.
    installEventFilter(this);
    for (QLabel *panel : m_panels)
        panel->installEventFilter(this);
    // The lock keys are followed wherever they are pressed in the program.
    qApp->installEventFilter(this);

    m_clock = new QTimer(this);
    m_clock->setInterval(1000);
    connect(m_clock, &QTimer::timeout, this, &StatusBar::updateClockPanels);
    m_clock->start();
    updateClockPanels();
}

StatusBar::~StatusBar()
{
    qApp->removeEventFilter(this);
}

void StatusBar::setText(const QString &text)
{
    m_panels[0]->setText(text);
}

QString StatusBar::text() const
{
    return m_panels[0]->text();
}

void StatusBar::updateClockPanels()
{
    const QLocale locale = QLocale::system();
    m_panels[1]->setText(locale.toString(QDate::currentDate(), QLocale::ShortFormat));
    m_panels[2]->setText(locale.toString(QTime::currentTime(), QLocale::ShortFormat));
    // Key panels are re-read every second too, which picks up lock changes made outside the
    // program.
    updateKeyPanels();
}

void StatusBar::updateKeyPanels()
{
    bool known = false;
    // A lock state changes here only when its LED was readable; otherwise the value toggled in
    // eventFilter stands.
    const bool num = lockLight("numlock", &known);
    if (known)
        m_numLock = num;
    const bool caps = lockLight("capslock", &known);
    if (known)
        m_capsLock = caps;
    // The Insert key switches the active document between inserting and overtyping;
    // the panel lights while it overtypes.
    m_panels[3]->setEnabled(m_numLock);
    // With no overtype source set, the INS panel stays dimmed.
    m_panels[4]->setEnabled(m_overtype && m_overtype());
    m_panels[5]->setEnabled(m_capsLock);
}

bool StatusBar::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // A click on the bar itself or on one of its direct children, such as the panels, shows
        // ownText.
        if (watched == this || (watched && watched->parent() == this))
            m_panels[0]->setText(ownText());
        break;
    case QEvent::KeyPress: {
        // Where the system shows no keyboard lights, follow the lock keys as they are pressed.
        const auto *key = static_cast<QKeyEvent *>(event);
        if (!key->isAutoRepeat() && (key->key() == Qt::Key_NumLock || key->key() == Qt::Key_CapsLock ||
                                     key->key() == Qt::Key_Insert)) {
            // The filter is on the whole application, so a press can reach it once for each object
            // it passes through; toggling only for the focus widget counts each press once.
            if (key->key() == Qt::Key_NumLock && watched == QApplication::focusWidget())
                m_numLock = !m_numLock;
            if (key->key() == Qt::Key_CapsLock && watched == QApplication::focusWidget())
                m_capsLock = !m_capsLock;
            // The panels are re-read on the next turn of the event loop, after the press has been
            // delivered.
            QTimer::singleShot(0, this, &StatusBar::updateKeyPanels);
        }
        break;
    }
    default:
        break;
    }
    // Nothing is consumed here; the filter only observes.
    return QStatusBar::eventFilter(watched, event);
}

void StatusBar::follow(Workspace &workspace)
{
    // The lambda holds the workspace by reference, so the workspace must outlive this bar or the
    // source be replaced.
    setOvertypeSource([&workspace] {
        const frmDocument *document = workspace.activeDocument();
        return document && document->rtfText()->overwriteMode();
    });
    connect(&workspace, &Workspace::activeDocumentChanged, this, &StatusBar::updateKeyPanels);
}

} // namespace glyphsmith
