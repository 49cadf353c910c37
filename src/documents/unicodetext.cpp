/*
 * Converts the bytes of a UTF-8 or UTF-16 file into Windows-1252 text by best fit, counting the
 * characters fitted to a nearest form and those that became "?". It also turns those counts into
 * sentences for the question whether to convert. examineUnicodeFile fills the counts that
 * askToConvertUnicode and replacedCharactersText then word.
 */
#include "unicodetext.h"

#include "text/bestfit.h"
#include "widgets/prompter.h"

namespace glyphsmith {
namespace {

// One gives "1 character"; any other count, zero included, takes the plural, as "3 characters".
QString characters(qsizetype count)
{
    return count == 1 ? QStringLiteral("1 character") : QStringLiteral("%1 characters").arg(count);
}

} // namespace

UnicodeFileText examineUnicodeFile(QByteArrayView bytes)
{
    UnicodeFileText file;
    file.form = unicodefile::detect(bytes);
    // Form None returns before any decoding, so the converted bytes and both counts stay as a new
    // UnicodeFileText has them.
    if (file.form == unicodefile::Form::None)
        return file;
    // An invalid sequence after a byte-order mark decoded as U+FFFD, which becomes "?".
    BestFit fit = bestFitEncode(unicodefile::decode(bytes, file.form).text);
    file.converted = std::move(fit.bytes);
    file.fitted = fit.fitted;
    file.unknown = fit.unknown;
    return file;
}

bool askToConvertUnicode(Prompter &prompter, QWidget *parent, const QString &subject, qsizetype fitted,
                         qsizetype unknown)
{
    // With nothing replaced, the question says every character fits rather than reporting a count
    // of zero.
    const QString replaced = fitted + unknown == 0
                                 ? QStringLiteral("Every character of it is in Windows-1252.")
                                 : replacedCharactersText(fitted, unknown);
    // Converting is the usual answer, and leaves the file itself as it is.
    return prompter.askUsuallyYes(
        parent,
        subject +
            QStringLiteral("\n\nConvert turns the text into Windows-1252, the program's "
                           "character set. ") +
            replaced +
            QStringLiteral("\nOpen as Is shows the bytes as they are, each one a "
                           "Windows-1252 character."),
        QStringLiteral("Convert"), QStringLiteral("Open as Is"));
}

QString replacedCharactersText(qsizetype fitted, qsizetype unknown)
{
    const qsizetype total = fitted + unknown;
    QString text =
        characters(total) + (total == 1 ? QStringLiteral(" that Windows-1252 lacks was replaced")
                                        : QStringLiteral(" that Windows-1252 lacks were replaced"));
    // When only one kind of replacement occurred, the sentence names that kind alone and gives no
    // split of the count.
    if (unknown == 0)
        return text + QStringLiteral(" by the nearest Windows-1252 form.");
    if (fitted == 0)
        return text + QStringLiteral(" by \"?\".");
    // For example, fitted 2 and unknown 1 give "3 characters that Windows-1252 lacks were
    // replaced: 2 by the nearest Windows-1252 form, 1 by "?".".
    return text +
           QStringLiteral(": %1 by the nearest Windows-1252 form, %2 by \"?\".").arg(fitted).arg(unknown);
}

} // namespace glyphsmith
