// The commands over texts: the effects, the generator, the coding of compressed macro
// files and the palette.

#include "app/palette.h"
#include "cli/commands.h"
#include "cli/streams.h"
#include "compression/coding.h"
#include "effects/generator.h"
#include "effects/transforms.h"

namespace glyphsmith::cli {

int runEffect(const QCommandLineParser &parser, const QStringList &args)
{
    // Requires the effect name first; the file is optional because args.value(1) yields an empty
    // string when absent, which isStandardInput takes as standard input.
    if (args.isEmpty())
        return usageError(QStringLiteral("Name an effect: flip, compress, flame or mirror"),
                          QStringLiteral("effect"));
    // Allows at most two arguments: the effect name and one file.
    if (args.size() > 2)
        return usageError(QStringLiteral("An effect takes one file at most"), QStringLiteral("effect"));
    const QString &name = args[0];
    // Mirror goes through withMeasuredText, which reads the whole text at once and takes
    // --font-size, unlike the piecewise effects below.
    if (name == QLatin1String("mirror"))
        return runMirror(parser, args.value(1));
    if (name == QLatin1String("flip")) {
        // Empty lines are dropped only at the top of the whole text: until something
        // has been written, each piece is still at the top.
        bool started = false;
        // Cutting after the last line end hands the flip only whole lines. started becomes true
        // only when a piece yields output, so a piece holding nothing but top empty lines leaves
        // the next piece still treated as the top.
        return transformTextInPieces(args.value(1), afterLastLineEnd, [&started](QByteArrayView piece) {
            QByteArray flipped = started ? flipFollowingText(piece) : flipText(piece);
            started = started || !flipped.isEmpty();
            return flipped;
        });
    }
    // Cuts after the last LF, so each piece reaching the transform ends with a whole LF-terminated
    // line.
    if (name == QLatin1String("compress"))
        return transformTextInPieces(args.value(1), afterLastLineFeed, fn5198);
    // Past the three names checked above, only flame is left; any other name is a usage error that
    // lists the effects.
    if (name != QLatin1String("flame"))
        return usageError(
            QStringLiteral("Unknown effect \"%1\"; the effects are flip, compress, flame and mirror")
                .arg(name),
            QStringLiteral("effect"));
    // The flame block, then the text as it comes.
    return transformTextInPieces(
        args.value(1), anywhere, [](QByteArrayView piece) { return piece.toByteArray(); }, flameBlock());
}

void generateOptions(QCommandLineParser &parser)
{
    parser.addOption({QStringLiteral("count"), QStringLiteral("Print <N> lines (default 1)."),
                      QStringLiteral("N"), QStringLiteral("1")});
    parser.addOption({QStringLiteral("seed"),
                      QStringLiteral("Draw from a sequence started at <S> (0 to 18446744073709551615): "
                                     "the same seed gives the same lines. Without it the clock decides."),
                      QStringLiteral("S")});
}

int runGenerate(const QCommandLineParser &parser, const QStringList &args)
{
    const QString command = QStringLiteral("generate");
    if (!args.isEmpty())
        return usageError(QStringLiteral("Unexpected argument \"%1\"").arg(args[0]), command);
    bool ok = false;
    const QString countText = parser.value(QStringLiteral("count"));
    const qulonglong count = countText.toULongLong(&ok, 10);
    // A leading '+' is refused even where the conversion would accept it, so only plain digits
    // pass; a count of 0 prints nothing and still succeeds.
    if (!ok || countText.startsWith(QLatin1Char('+')))
        return usageError(
            QStringLiteral("--count needs a whole number of 0 or more, not \"%1\"").arg(countText), command);
    const bool seeded = parser.isSet(QStringLiteral("seed"));
    std::uint64_t state = 0;
    // Without --seed, state stays 0 and unused: each line's draws then come from the clock instead
    // of the sequence.
    if (seeded) {
        const QString seedText = parser.value(QStringLiteral("seed"));
        state = seedText.toULongLong(&ok, 10);
        if (!ok || seedText.startsWith(QLatin1Char('+')))
            return usageError(
                QStringLiteral("--seed needs a whole number from 0 to 18446744073709551615, not \"%1\"")
                    .arg(seedText),
                command);
    }
    // Lines go out in blocks so that any count runs in little memory.
    constexpr qsizetype kBlock = 1 << 20;
    QByteArray block;
    // The extra room above kBlock holds the line that pushes the block past the threshold.
    block.reserve(kBlock + 128);
    QString error;
    for (qulonglong i = 0; i < count; ++i) {
        const Draws draws = seeded ? drawsFromSequence(state) : drawsFromClock();
        // Each line ends in CR LF.
        block.append(buildDecoratedLine(draws)).append("\r\n");
        // Flushes once the block holds at least 1 << 20 = 1048576 bytes; the rest, possibly empty,
        // goes out through outputText at the end.
        if (block.size() >= kBlock) {
            if (!writeText(block, &error))
                return failure(error);
            block.clear();
        }
    }
    return outputText(block);
}

int runEncode(const QCommandLineParser &, const QStringList &args)
{
    if (args.size() > 1)
        return usageError(QStringLiteral("encode takes one file at most"), QStringLiteral("encode"));
    // Goes through transformInPieces rather than the text variant, so the bytes are not recoded by
    // --encoding, and the cut may fall anywhere.
    return transformInPieces(args.value(0), anywhere, fn5320);
}

int runDecode(const QCommandLineParser &, const QStringList &args)
{
    if (args.size() > 1)
        return usageError(QStringLiteral("decode takes one file at most"), QStringLiteral("decode"));
    // Like encode: the bytes are read and written as they are, cut anywhere.
    return transformInPieces(args.value(0), anywhere, fn5208);
}

int runPalette(const QCommandLineParser &, const QStringList &args)
{
    if (!args.isEmpty())
        return usageError(QStringLiteral("Unexpected argument \"%1\"").arg(args[0]),
                          QStringLiteral("palette"));
    QByteArray out;
    for (const QByteArray &item : paletteItems())
        out.append(item).append('\n');
    return outputText(out);
}

} // namespace glyphsmith::cli
