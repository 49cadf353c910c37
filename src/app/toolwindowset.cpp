/*
 * Keeps at most one instance of each tool window in a QPointer slot, which turns null once its
 * window closes and deletes itself. Each showX method hands its slot and a factory lambda to the
 * shared show template. The template builds the window only when the slot is empty, then shows,
 * raises and activates it either way.
 */
#include "toolwindowset.h"

#include "compression/compressmacrowindow.h"
#include "compression/decompressmacrowindow.h"
#include "help/helpwindow.h"
#include "projects/makeprojectwindow.h"
#include "projects/previewprojectwindow.h"
#include "widgets/toolwindow.h"

namespace glyphsmith {

ToolWindowSet::ToolWindowSet(Prompter &prompter, QWidget *owner) : m_prompter(prompter), m_owner(owner) {}

template <typename Window, typename Make> Window *ToolWindowSet::show(QPointer<Window> &slot, Make make)
{
    // A null slot means never made or already closed, since WA_DeleteOnClose deletes the window on
    // close and the QPointer then reads null.
    if (!slot) {
        Window *window = make();
        window->setAttribute(Qt::WA_DeleteOnClose);
        // A window of its own, never a child inside the main window.
        window->setWindowFlag(Qt::Window, true);
        keepOnTop(window);
        slot = window;
    }
    slot->show();
    slot->raise();
    slot->activateWindow();
    return slot;
}

Form1 *ToolWindowSet::showForm1()
{
    return show(m_Form1, [this] { return new Form1(m_prompter, m_owner); });
}

Form2 *ToolWindowSet::showForm2()
{
    return show(m_Form2, [this] { return new Form2(m_prompter, m_owner); });
}

Form3 *ToolWindowSet::showForm3()
{
    return show(m_Form3, [this] { return new Form3(m_prompter, m_owner); });
}

Form4 *ToolWindowSet::showForm4()
{
    return show(m_Form4, [this] { return new Form4(m_prompter, m_owner); });
}

frmHelp *ToolWindowSet::showHelp()
{
    return show(m_frmHelp, [this] { return new frmHelp(m_owner); });
}

void ToolWindowSet::closeAll()
{
    // Slots of closed windows convert to null pointers and are skipped below.
    const QList<QWidget *> tools = {m_Form1, m_Form2, m_Form3, m_Form4, m_frmHelp};
    for (QWidget *tool : tools) {
        if (tool)
            tool->close();
    }
}

} // namespace glyphsmith
