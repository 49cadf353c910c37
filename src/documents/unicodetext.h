#pragma once

// Unicode text where it meets the documents, which are Windows-1252: a file that turns out
// to be UTF-8 or UTF-16, the question whether to convert it, and the words that say how
// many characters best fit replaced.

#include "text/unicodefile.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

class QWidget;

namespace glyphsmith {

class Prompter;

/// What a file's bytes are and what they become when converted to Windows-1252.
struct UnicodeFileText
{
    unicodefile::Form form = unicodefile::Form::None; ///< None: Windows-1252, opened with no question
    QByteArray converted;                             ///< the text in Windows-1252 by best fit
    qsizetype fitted = 0;                             ///< characters given their nearest form
    qsizetype unknown = 0;                            ///< characters that became "?"
};

/// Looks at a file's bytes: for UTF-8 and UTF-16 the text converted by best fit, its line
/// breaks kept as they are; for any other bytes only form None.
UnicodeFileText examineUnicodeFile(QByteArrayView bytes);

/// Asks whether Unicode text is converted to Windows-1252 or opened as its bytes are.
/// `subject` says what is asked about ("\"name\" is a UTF-8 file."); the question adds how
/// many characters would be replaced. True for Convert.
bool askToConvertUnicode(Prompter &prompter, QWidget *parent, const QString &subject, qsizetype fitted,
                         qsizetype unknown);

/// How many characters that Windows-1252 lacks were replaced, and by what, as one sentence.
QString replacedCharactersText(qsizetype fitted, qsizetype unknown);

} // namespace glyphsmith
