#pragma once

#include "compressionwindow.h"

class QLineEdit;
class QListWidget;

namespace glyphsmith {

class Prompter;

/// The Compress Macro tool window: pick a macro file and write it as a compressed macro
/// file, named after the first file chosen, into the folder shown.
class Form1 : public CompressionWindow
{
    Q_OBJECT
public:
    explicit Form1(Prompter &prompter, QWidget *parent = nullptr);

private:
    void File1_Click();
    void Command1_Click();

    QListWidget *List1; ///< hidden: the queue of one entry
    QLineEdit *Text2;   ///< hidden: the archive's base name, the first file chosen
};

} // namespace glyphsmith
