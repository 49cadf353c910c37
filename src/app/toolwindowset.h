#pragma once

#include <QPointer>

class QWidget;

namespace glyphsmith {

class Form1;
class Form2;
class Form3;
class Form4;
class frmHelp;
class Prompter;

/// The main window's tool windows: at most one of each kind, made on first use as a
/// window of its own that stays above the others, destroyed when closed. Showing one
/// that is open brings it forward instead of making a second.
class ToolWindowSet
{
public:
    ToolWindowSet(Prompter &prompter, QWidget *owner);

    Form1 *showForm1();  ///< Compress Macro
    Form2 *showForm2();  ///< DeCompress Macro
    Form3 *showForm3();  ///< Make Macro Project
    Form4 *showForm4();  ///< Preview Macro Project
    frmHelp *showHelp(); ///< Help

    /// Closes every tool window that is open.
    void closeAll();

private:
    template <typename Window, typename Make> Window *show(QPointer<Window> &slot, Make make);

    Prompter &m_prompter;
    QWidget *m_owner;
    QPointer<Form1> m_Form1;
    QPointer<Form2> m_Form2;
    QPointer<Form3> m_Form3;
    QPointer<Form4> m_Form4;
    QPointer<frmHelp> m_frmHelp;
};

} // namespace glyphsmith
