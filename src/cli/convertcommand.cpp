// The command that converts texts between Windows-1252 and UTF-8: convert.

#include "cli/commands.h"
#include "cli/streams.h"
#include "text/bestfit.h"
#include "text/codec.h"
#include "text/unicodefile.h"

namespace glyphsmith::cli {

void convertOptions(QCommandLineParser &parser)
{
    parser.addOption({QStringLiteral("to"),
                      QStringLiteral("The encoding to convert to: utf-8 (from Windows-1252) or windows-1252 "
                                     "(from UTF-8, or UTF-16 with a byte-order mark)."),
                      QStringLiteral("ENCODING")});
    parser.addOption({QStringLiteral("best-fit"),
                      QStringLiteral("To windows-1252: a character that does not fit becomes its nearest "
                                     "Windows-1252 form (\"->\" for an arrow, \"+\" for a box corner) rather "
                                     "than \"?\".")});
}

int runConvert(const QCommandLineParser &parser, const QStringList &args)
{
    const QString command = QStringLiteral("convert");
    if (args.size() > 1)
        return usageError(QStringLiteral("convert takes one file at most"), command);
    if (!parser.isSet(QStringLiteral("to")))
        return usageError(
            QStringLiteral("Name the encoding to convert to with --to utf-8 or --to windows-1252"), command);
    // The value is lowercased, so "UTF-8" and "Windows-1252" are accepted too; any other spelling,
    // such as "utf8", is refused below.
    const QString to = parser.value(QStringLiteral("to")).toLower();
    // To UTF-8 the input is handled in pieces: each Windows-1252 byte stands for one character on
    // its own, so a piece can end at any byte without splitting a character.
    if (to == QLatin1String("utf-8"))
        return transformInPieces(args.value(0), anywhere,
                                 [](QByteArrayView bytes) { return cp1252::toUtf8(bytes); });
    if (to != QLatin1String("windows-1252"))
        return usageError(QStringLiteral("--to needs utf-8 or windows-1252, not \"%1\"")
                              .arg(parser.value(QStringLiteral("to"))),
                          command);

    const QString arg = args.value(0);
    // Capitalised because it starts the messages below.
    const QString name = isStandardInput(arg) ? QStringLiteral("Standard input") : quoted(arg);
    QByteArray bytes;
    QString error;
    if (!readInput(arg, &bytes, &error))
        return failure(error);
    const unicodefile::Form form = unicodefile::detect(bytes);
    // No form detected: the bytes go out unchanged, but only once firstInvalidUtf8 gives a
    // negative result, meaning no invalid byte was found.
    if (form == unicodefile::Form::None) {
        // Plain ASCII is the same in both; anything else is not UTF-8.
        const qsizetype bad = unicodefile::firstInvalidUtf8(bytes);
        if (bad >= 0)
            return failure(QStringLiteral("%1 is not valid UTF-8 at byte offset %2.").arg(name).arg(bad));
        return output(bytes);
    }
    const unicodefile::Decoded decoded = unicodefile::decode(bytes, form);
    // A negative firstInvalid means the whole text decoded; otherwise the byte offset of the first
    // bad sequence is reported and nothing is written.
    if (decoded.firstInvalid >= 0)
        return failure(QStringLiteral("%1 is not valid %2 at byte offset %3.")
                           .arg(name, unicodefile::formName(form))
                           .arg(decoded.firstInvalid));
    QByteArray out;
    QString note;
    if (parser.isSet(QStringLiteral("best-fit"))) {
        BestFit fit = bestFitEncode(decoded.text);
        // replacedNote gets both counts from the best fit; the plain path below passes 0 fitted,
        // since there each unmappable character simply becomes "?".
        note = replacedNote(fit.fitted, fit.unknown);
        out = std::move(fit.bytes);
    } else {
        cp1252::Encoded plain = cp1252::encode(decoded.text);
        note = replacedNote(0, plain.unmappable);
        out = std::move(plain.bytes);
    }
    // The note is only a message: the converted bytes are written all the same.
    if (!note.isEmpty())
        printMessage(QStringLiteral("%1: %2").arg(name, note));
    return output(out);
}

} // namespace glyphsmith::cli
