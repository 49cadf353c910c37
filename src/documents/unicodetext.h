#pragma once

// Unicode text where it meets the documents, which are Windows-1252: a file that turns out
// to be UTF-8 or UTF-16, the question whether to convert it, the words that say how many
// characters best fit replaced, and the question before Save writes over such a file.

#include "text/bestfit.h"
#include "text/unicodefile.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

class QWidget;

namespace glyphsmith {

class Prompter;
struct ConvertedFile;

/// What a file's bytes are and what they become when converted to Windows-1252.
struct UnicodeFileText
{
    unicodefile::Form form = unicodefile::Form::None; ///< None: Windows-1252, opened with no question
    BestFit fit; ///< the text in Windows-1252 by best fit, and what was replaced
};

/// Looks at a file's bytes: for UTF-8 and UTF-16 the text converted by best fit, its line
/// breaks kept as they are; for any other bytes only form None.
UnicodeFileText examineUnicodeFile(QByteArrayView bytes);

/// The answers to the question whether Unicode text is converted.
enum class UnicodeAnswer { Convert, OpenAsIs, Cancel };

/// Asks whether Unicode text is converted to Windows-1252, opened as its bytes are, or not
/// opened. `subject` says what is asked about ("\"name\" is in UTF-8."); the question adds
/// how many characters would be replaced and names the first of them with what each
/// becomes. Enter converts; Escape cancels.
UnicodeAnswer askToConvertUnicode(Prompter &prompter, QWidget *parent, const QString &subject,
                                  const BestFit &fit);

/// How many characters that Windows-1252 lacks were replaced, and by what, as one sentence.
QString replacedCharactersText(qsizetype fitted, qsizetype unknown);

/// The question before Save writes over `file`, which a document's text was converted from:
/// what the file was, and that what the conversion replaced is lost.
QString convertedFileReplaceQuestion(const ConvertedFile &file);

/// The name Save proposes for the text converted from `path`: the same name in the same
/// folder with the extension of a macro, ".gly".
QString macroNameFor(const QString &path);

} // namespace glyphsmith
