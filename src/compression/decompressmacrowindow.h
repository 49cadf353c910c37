#pragma once

#include "compressionwindow.h"

class QLineEdit;
class QListWidget;
class QPlainTextEdit;

namespace glyphsmith {

class Prompter;

/// The DeCompress Macro tool window: pick a compressed macro file and write every macro
/// it holds into the folder shown.
class Form2 : public CompressionWindow
{
    Q_OBJECT
public:
    explicit Form2(Prompter &prompter, QWidget *parent = nullptr);

private:
    void Command1_Click();

    QPlainTextEdit *Text1; ///< hidden: the decoded text of the last run
    QListWidget *List1;    ///< hidden: the record names, in order
    QLineEdit *Text2;      ///< hidden: how many files are still to be written
};

} // namespace glyphsmith
