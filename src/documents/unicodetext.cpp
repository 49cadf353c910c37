#include "unicodetext.h"

#include "documents/documentwindow.h"
#include "text/codec.h"
#include "text/fileio.h"
#include "widgets/prompter.h"

#include <QDir>
#include <QFileInfo>

namespace glyphsmith {
namespace {

QString characters(qsizetype count)
{
    return count == 1 ? QStringLiteral("1 character") : QStringLiteral("%1 characters").arg(count);
}

// The counts of replaced characters in a sentence; `done` for what was replaced, else for
// what would be.
QString replacedText(qsizetype fitted, qsizetype unknown, bool done)
{
    const qsizetype total = fitted + unknown;
    QString text = characters(total) + QStringLiteral(" that Windows-1252 lacks ") +
                   (done ? (total == 1 ? QStringLiteral("was replaced") : QStringLiteral("were replaced"))
                         : QStringLiteral("would be replaced"));
    if (unknown == 0)
        return text + QStringLiteral(" by the nearest Windows-1252 form.");
    if (fitted == 0)
        return text + QStringLiteral(" by \"?\".");
    return text +
           QStringLiteral(": %1 by the nearest Windows-1252 form, %2 by \"?\".").arg(fitted).arg(unknown);
}

// A character as the question shows it: itself, or its code point when it would not be seen.
QString shown(const QString &text)
{
    for (const QChar ch : text) {
        if (ch.isSpace() || ch.category() == QChar::Other_Control || ch.category() == QChar::Other_Format)
            return QStringLiteral("U+%1")
                .arg(uint(text.toUcs4().value(0)), 4, 16, QLatin1Char('0'))
                .toUpper();
    }
    return text;
}

// "│ → ¦, ★ → *, 😀 → ?": each example and what it becomes.
QString examplesText(const BestFit &fit)
{
    QStringList pairs;
    for (const BestFit::Example &example : fit.examples) {
        const QString becomes = cp1252::decode(example.bytes);
        pairs.append(shown(example.character) + QStringLiteral(" \u2192 ") +
                     (becomes.trimmed().isEmpty() ? QStringLiteral("\"%1\"").arg(becomes) : becomes));
    }
    return pairs.join(QStringLiteral(", ")) + (fit.moreExamples ? QStringLiteral(", ...") : QString());
}

} // namespace

UnicodeFileText examineUnicodeFile(QByteArrayView bytes)
{
    UnicodeFileText file;
    file.form = unicodefile::detect(bytes);
    if (file.form == unicodefile::Form::None)
        return file;
    // An invalid sequence after a byte-order mark decoded as U+FFFD, which becomes "?".
    file.fit = bestFitEncode(unicodefile::decode(bytes, file.form).text);
    return file;
}

UnicodeAnswer askToConvertUnicode(Prompter &prompter, QWidget *parent, const QString &subject,
                                  const BestFit &fit)
{
    QString text = subject + QStringLiteral("\n\nConvert turns the text into Windows-1252, the program's "
                                            "character set. ");
    if (fit.fitted + fit.unknown == 0)
        text += QStringLiteral("Every character of it is in Windows-1252.");
    else
        text += replacedText(fit.fitted, fit.unknown, false) + QLatin1Char('\n') + examplesText(fit);
    text += QStringLiteral("\nOpen as Is shows the bytes as they are, each one a Windows-1252 character."
                           "\nCancel opens nothing.");
    // Converting is the usual answer, and leaves the file itself as it is; Escape opens nothing.
    switch (prompter.choose(
        parent,
        {text, {QStringLiteral("Convert"), QStringLiteral("Open as Is"), QStringLiteral("Cancel")}, 0, 2})) {
    case 0:
        return UnicodeAnswer::Convert;
    case 1:
        return UnicodeAnswer::OpenAsIs;
    default:
        return UnicodeAnswer::Cancel;
    }
}

QString replacedCharactersText(qsizetype fitted, qsizetype unknown)
{
    return replacedText(fitted, unknown, true);
}

QString convertedFileReplaceQuestion(const ConvertedFile &file)
{
    QString text = QStringLiteral("\"%1\" was in %2 when it was opened; saving writes Windows-1252 over it")
                       .arg(displayPath(file.path), unicodefile::formName(file.form));
    if (file.replaced > 0)
        text += QStringLiteral(", and the %1 replaced when it was opened cannot come back")
                    .arg(characters(file.replaced));
    return text + QStringLiteral(".\nDo you want to replace it?");
}

QString macroNameFor(const QString &path)
{
    const QFileInfo file(path);
    const QString base = file.completeBaseName().isEmpty() ? file.fileName() : file.completeBaseName();
    return file.dir().filePath(base + QStringLiteral(".gly"));
}

} // namespace glyphsmith
