#include "cli/streams.h"

#include "text/bestfit.h"
#include "text/codec.h"
#include "text/fileio.h"
#include "text/unicodefile.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace glyphsmith::cli {

// Messages go to stderr as one UTF-8 line: a line break inside (a file name may hold
// one) is shown escaped so that scripts can rely on one line per failure.
void printMessage(QString message)
{
    message.replace(QLatin1Char('\n'), QLatin1String("\\n")).replace(QLatin1Char('\r'), QLatin1String("\\r"));
    const QByteArray line = QStringLiteral("%1: %2\n").arg(QLatin1String(kTool), message).toUtf8();
    std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
    std::fflush(stderr);
}

int failure(const QString &message)
{
    printMessage(message);
    return ExitFailed;
}

// A usage error, with a hint at the help of the command (or of the tool).
int usageError(const QString &problem, const QString &command)
{
    QString help = QLatin1String(kTool);
    if (!command.isEmpty())
        help += QLatin1Char(' ') + command;
    QString text = problem;
    if (!text.endsWith(QLatin1Char('.')))
        text += QLatin1Char('.');
    printMessage(QStringLiteral("%1 Try \"%2 --help\".").arg(text, help));
    return ExitUsage;
}

// Writes bytes to standard output as they are (no line-end conversion).
bool writeOutput(QByteArrayView bytes, QString *error)
{
    errno = 0;
    const bool written =
        bytes.isEmpty() || std::fwrite(bytes.data(), 1, size_t(bytes.size()), stdout) == size_t(bytes.size());
    if (written && std::fflush(stdout) == 0)
        return true;
    const int code = errno;
    *error = QStringLiteral("Cannot write standard output: %1.")
                 .arg(code ? QString::fromLocal8Bit(std::strerror(code)) : QStringLiteral("write error"));
    return false;
}

int output(QByteArrayView bytes)
{
    QString error;
    return writeOutput(bytes, &error) ? ExitOk : failure(error);
}

bool isStandardInput(const QString &arg)
{
    return arg.isEmpty() || arg == QLatin1String("-");
}

// The whole input in one piece, as documents are read: a regular file of at most the
// file limit, or at most that much of standard input for "-" or no name.
bool readInput(const QString &arg, QByteArray *data, QString *error)
{
    if (!isStandardInput(arg))
        return readWholeFileWithinLimit(arg, data, error);
    QFile in;
    QString reason;
    if (!in.open(stdin, QIODevice::ReadOnly) || !readWholeDeviceWithinLimit(in, data, &reason)) {
        *error = QStringLiteral("Cannot read standard input: %1.")
                     .arg(reason.isEmpty() ? in.errorString() : reason);
        return false;
    }
    return true;
}

namespace {

TextEncoding g_encoding = TextEncoding::Windows1252;

QString inputName(const QString &arg)
{
    return isStandardInput(arg) ? QStringLiteral("Standard input") : quoted(arg);
}

// UTF-8 into Windows-1252 by best fit, counting what was replaced; `offset` is where the
// bytes start in the input, for the message.
bool bestFitUtf8(QByteArrayView utf8, qsizetype offset, const QString &arg, QByteArray *bytes,
                 BestFit *counts, QString *error)
{
    const qsizetype bad = unicodefile::firstInvalidUtf8(utf8);
    if (bad >= 0) {
        *error =
            QStringLiteral("%1 is not valid UTF-8 at byte offset %2.").arg(inputName(arg)).arg(offset + bad);
        return false;
    }
    BestFit fit = bestFitEncode(QString::fromUtf8(utf8));
    counts->fitted += fit.fitted;
    counts->unknown += fit.unknown;
    *bytes = std::move(fit.bytes);
    return true;
}

void noteReplaced(const QString &arg, const BestFit &counts)
{
    const QString note = replacedNote(counts.fitted, counts.unknown);
    if (!note.isEmpty())
        printMessage(QStringLiteral("%1: %2").arg(inputName(arg), note));
}

} // namespace

void setTextEncoding(TextEncoding encoding)
{
    g_encoding = encoding;
}

TextEncoding textEncoding()
{
    return g_encoding;
}

bool readTextInput(const QString &arg, QByteArray *bytes, QString *error)
{
    QByteArray raw;
    if (!readInput(arg, &raw, error))
        return false;
    if (g_encoding == TextEncoding::Windows1252) {
        *bytes = std::move(raw);
        return true;
    }
    const qsizetype bom = raw.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    BestFit counts;
    if (!bestFitUtf8(QByteArrayView(raw).sliced(bom), bom, arg, bytes, &counts, error))
        return false;
    noteReplaced(arg, counts);
    return true;
}

bool writeText(QByteArrayView bytes, QString *error)
{
    if (g_encoding == TextEncoding::Windows1252)
        return writeOutput(bytes, error);
    return writeOutput(cp1252::toUtf8(bytes), error);
}

int outputText(QByteArrayView bytes)
{
    QString error;
    return writeText(bytes, &error) ? ExitOk : failure(error);
}

QString replacedNote(qsizetype fitted, qsizetype unknown)
{
    const qsizetype all = fitted + unknown;
    if (all == 0)
        return {};
    const QString count =
        all == 1 ? QStringLiteral("1 character replaced") : QStringLiteral("%1 characters replaced").arg(all);
    if (unknown == 0)
        return count + QStringLiteral(" by a best fit");
    if (fitted == 0)
        return count + QStringLiteral(" by \"?\"");
    return QStringLiteral("%1: %2 by a best fit, %3 by \"?\"").arg(count).arg(fitted).arg(unknown);
}

// A name or a path from a file as one line of UTF-8 text: each byte as its Windows-1252
// character; control characters (C0, DEL, and the C1 range that the five bytes left
// unassigned by Windows-1252 stand for) as \xHH with the byte's value in lower-case hex,
// and a backslash as \\, so that a listing cannot move the terminal's cursor or hide a
// line, and reads back to the same bytes.
QByteArray listingText(QByteArrayView bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (const char c : bytes) {
        const uchar byte = uchar(c);
        const char16_t u = cp1252::toUnicode(byte);
        if (u < 0x20 || (u >= 0x7F && u <= 0x9F))
            text += QStringLiteral("\\x%1").arg(byte, 2, 16, QLatin1Char('0'));
        else if (u == u'\\')
            text += QLatin1String("\\\\");
        else
            text += QChar(u);
    }
    return text.toUtf8();
}

QString quoted(const QString &path)
{
    return QLatin1Char('"') + displayPath(path) + QLatin1Char('"');
}

// Long inputs go through a transform piece by piece: each piece is read, transformed
// and written before the next is read, so that memory stays small and the bytes stay
// in the processor's caches. `pieceEnd` says how much of what is pending may be
// transformed now, looking for a cut only from `fresh` on (what came with the last
// read); what is left waits for the next read. At the end of the input everything
// left goes through.
// `head`, when given, goes out once the input is open, before its first piece.
namespace {

int transform(const QString &arg, PieceEnd pieceEnd, const std::function<QByteArray(QByteArrayView)> &apply,
              QByteArrayView head, bool utf8)
{
    constexpr qsizetype kPiece = 1 << 20;
    QFile in;
    QString error;
    const bool fromStdin = isStandardInput(arg);
    if (fromStdin) {
        if (!in.open(stdin, QIODevice::ReadOnly))
            return failure(QStringLiteral("Cannot read standard input: %1.").arg(in.errorString()));
    } else if (!openStreamForReading(&in, arg, &error)) {
        return failure(error);
    }
    const QByteArray headText = utf8 ? cp1252::toUtf8(head) : head.toByteArray();
    if (!headText.isEmpty() && !writeOutput(headText, &error))
        return failure(error);
    QByteArray buffer;
    qsizetype pending = 0;
    qsizetype done = 0; // bytes of the input transformed so far
    BestFit counts;
    while (true) {
        if (buffer.size() < pending + kPiece)
            buffer.resize(pending + kPiece);
        const qint64 got = in.read(buffer.data() + pending, kPiece);
        if (got < 0) {
            const QString reason = in.errorString();
            return failure(fromStdin ? QStringLiteral("Cannot read standard input: %1.").arg(reason)
                                     : QStringLiteral("Cannot read %1: %2.").arg(quoted(arg), reason));
        }
        const qsizetype fresh = pending;
        pending += got;
        const QByteArrayView view(buffer.constData(), pending);
        qsizetype use = got == 0 ? pending : pieceEnd(view, fresh);
        // A UTF-8 sequence is never cut: a cut before a continuation byte moves back.
        for (int back = 0; utf8 && back < 3 && use > 0 && use < pending && (uchar(view[use]) & 0xC0) == 0x80;
             ++back)
            --use;
        if (use > 0) {
            QByteArrayView piece = view.first(use);
            QByteArray out;
            if (utf8) {
                const qsizetype bom = done == 0 && piece.startsWith("\xEF\xBB\xBF") ? 3 : 0;
                QByteArray text;
                if (!bestFitUtf8(piece.sliced(bom), done + bom, arg, &text, &counts, &error))
                    return failure(error);
                out = cp1252::toUtf8(apply(text));
            } else {
                out = apply(piece);
            }
            if (!writeOutput(out, &error))
                return failure(error);
            std::memmove(buffer.data(), buffer.constData() + use, size_t(pending - use));
            pending -= use;
            done += use;
        }
        if (got == 0) {
            noteReplaced(arg, counts);
            return ExitOk;
        }
    }
}

} // namespace

int transformInPieces(const QString &arg, PieceEnd pieceEnd,
                      const std::function<QByteArray(QByteArrayView)> &apply, QByteArrayView head)
{
    return transform(arg, pieceEnd, apply, head, false);
}

int transformTextInPieces(const QString &arg, PieceEnd pieceEnd,
                          const std::function<QByteArray(QByteArrayView)> &apply, QByteArrayView head)
{
    return transform(arg, pieceEnd, apply, head, g_encoding == TextEncoding::Utf8);
}

// A byte-for-byte transform may be cut anywhere.
qsizetype anywhere(QByteArrayView pending, qsizetype)
{
    return pending.size();
}

// Just after the last LF.
qsizetype afterLastLineFeed(QByteArrayView pending, qsizetype fresh)
{
    for (qsizetype i = pending.size(); i > fresh; --i) {
        if (pending[i - 1] == '\n')
            return i;
    }
    return 0;
}

// Just after the last line end: CR LF, LF or a lone CR. A CR that ends what has been
// read waits for the next read, which may bring its LF; a CR that came with an
// earlier read ends a line when the byte after it is not LF.
qsizetype afterLastLineEnd(QByteArrayView pending, qsizetype fresh)
{
    for (qsizetype i = pending.size(); i > qMax<qsizetype>(fresh - 1, 0); --i) {
        const char c = pending[i - 1];
        if (c == '\n' || (c == '\r' && i < pending.size()))
            return i;
    }
    return 0;
}

} // namespace glyphsmith::cli
