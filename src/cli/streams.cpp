#include "cli/streams.h"

#include "text/bestfit.h"
#include "text/codec.h"
#include "text/fileio.h"
#include "text/unicodefile.h"

#include <QFile>

#include <unicode/uchar.h>

#include <algorithm>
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
bool g_encodingChosen = false;

QString inputName(const QString &arg)
{
    return isStandardInput(arg) ? QStringLiteral("Standard input") : quoted(arg);
}

// The length of the UTF-8 sequence a lead byte starts, or 0 for a byte that starts none.
int sequenceLength(uchar lead)
{
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        return 2;
    if (lead >= 0xE0 && lead <= 0xEF)
        return 3;
    if (lead >= 0xF0 && lead <= 0xF4)
        return 4;
    return 0;
}

bool isContinuation(uchar byte)
{
    return (byte & 0xC0) == 0x80;
}

// Where a sequence that `bytes` end inside of starts; the size of `bytes` when none is cut.
qsizetype cutSequenceStart(QByteArrayView bytes)
{
    const qsizetype n = bytes.size();
    for (qsizetype k = 1; k <= 3 && k <= n; ++k) {
        const uchar byte = uchar(bytes[n - k]);
        if (!isContinuation(byte))
            return sequenceLength(byte) > k ? n - k : n;
    }
    return n;
}

} // namespace

void Utf8Sniffer::see(QByteArrayView piece)
{
    if (!m_valid || piece.isEmpty())
        return;
    QByteArray joined;
    if (!m_carry.isEmpty()) {
        joined = m_carry + piece;
        piece = joined;
    }
    const qsizetype whole = cutSequenceStart(piece);
    const QByteArrayView checked = piece.first(whole);
    m_valid = unicodefile::firstInvalidUtf8(checked) < 0;
    if (m_valid && !m_multiByte)
        m_multiByte = std::any_of(checked.begin(), checked.end(), [](char c) { return uchar(c) >= 0x80; });
    m_carry = piece.sliced(whole).toByteArray();
}

namespace {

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

void noteLooksLikeUtf8(const QString &arg)
{
    static bool noted = false;
    if (g_encodingChosen || noted)
        return;
    noted = true;
    printMessage(QStringLiteral("%1 looks like UTF-8 text; its bytes were taken as Windows-1252 characters. "
                                "--encoding utf-8 reads it as UTF-8.")
                     .arg(inputName(arg)));
}

void noteIfUtf8(const QString &arg, QByteArrayView bytes)
{
    if (g_encodingChosen)
        return;
    Utf8Sniffer sniffer;
    sniffer.see(bytes);
    if (sniffer.looksLikeUtf8())
        noteLooksLikeUtf8(arg);
}

void setTextEncoding(TextEncoding encoding)
{
    g_encoding = encoding;
    g_encodingChosen = true;
}

bool setTextEncoding(const QString &name)
{
    const QString value = name.toLower();
    if (value == QLatin1String("utf-8"))
        setTextEncoding(TextEncoding::Utf8);
    else if (value == QLatin1String("windows-1252"))
        setTextEncoding(TextEncoding::Windows1252);
    else
        return false;
    return true;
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
        noteIfUtf8(arg, raw);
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
// read); what is left waits for the next read, up to the file limit. At the end of the
// input everything left goes through.
// `head`, when given, goes out once the input is open, before its first piece.
namespace {

// Whether a character takes the combining marks after it: a control character (line
// breaks among them) stands alone, as best fit sees it.
bool takesMarks(char32_t ch)
{
    return !(ch < 0x20 || (ch >= 0x7F && ch <= 0x9F));
}

// Whether the character at `i` may belong to the one before it: a combining mark, or a
// character not yet read whole, which may be one.
bool mayJoinPrevious(QByteArrayView bytes, qsizetype i)
{
    if (i == bytes.size())
        return true;
    const int length = sequenceLength(uchar(bytes[i]));
    if (length <= 1)
        return false;
    if (i + length > bytes.size())
        return true;
    const QString ch = QString::fromUtf8(bytes.sliced(i, length));
    const char32_t code = ch.size() == 2 ? QChar::surrogateToUcs4(ch[0], ch[1]) : ch[0].unicode();
    return code >= 0x300 && u_hasBinaryProperty(UChar32(code), UCHAR_GRAPHEME_EXTEND);
}

// A cut of UTF-8 text moved back, so that no sequence is cut and no character is parted
// from its combining marks; at the end of what has been read the next character is not
// known yet, so the last character and its marks wait. What came before `fresh` waited
// already: a character whose marks reach back into it waits with it, without a second
// look at what waited, so that a run of marks across many reads costs each byte once.
qsizetype utf8Cut(QByteArrayView bytes, qsizetype cut, qsizetype fresh)
{
    cut = cutSequenceStart(bytes.first(cut));
    while (cut > 0 && mayJoinPrevious(bytes, cut)) {
        qsizetype previous = cut - 1;
        for (int back = 0; back < 3 && previous > 0 && isContinuation(uchar(bytes[previous])); ++back)
            --previous;
        const int length = sequenceLength(uchar(bytes[previous]));
        if (length == 0 || previous + length != cut)
            break; // not valid UTF-8, which the conversion reports
        const QString ch = QString::fromUtf8(bytes.sliced(previous, length));
        if (!takesMarks(ch[0].unicode()))
            break;
        if (previous < fresh)
            return 0;
        cut = previous;
    }
    return cut;
}

enum class Content { Bytes, Text };

int transform(const QString &arg, PieceEnd pieceEnd, const std::function<QByteArray(QByteArrayView)> &apply,
              QByteArrayView head, Content content)
{
    constexpr qsizetype kPiece = 1 << 20;
    const bool utf8 = content == Content::Text && g_encoding == TextEncoding::Utf8;
    const bool sniff = content == Content::Text && !g_encodingChosen;
    QFile in;
    QString error;
    const bool fromStdin = isStandardInput(arg);
    if (fromStdin) {
        if (!in.open(stdin, QIODevice::ReadOnly))
            return failure(QStringLiteral("Cannot read standard input: %1.").arg(in.errorString()));
    } else if (!openStreamForReading(&in, arg, &error)) {
        return failure(error);
    }
    auto cannotRead = [&](const QString &reason) {
        return failure(fromStdin ? QStringLiteral("Cannot read standard input: %1.").arg(reason)
                                 : QStringLiteral("Cannot read %1: %2.").arg(quoted(arg), reason));
    };
    const QByteArray headText = utf8 ? cp1252::toUtf8(head) : head.toByteArray();
    if (!headText.isEmpty() && !writeOutput(headText, &error))
        return failure(error);
    QByteArray buffer;
    qsizetype pending = 0;
    qsizetype done = 0; // bytes of the input transformed so far
    BestFit counts;
    Utf8Sniffer sniffer;
    while (true) {
        if (buffer.size() < pending + kPiece)
            buffer.resize(pending + kPiece);
        const qint64 got = in.read(buffer.data() + pending, kPiece);
        if (got < 0)
            return cannotRead(in.errorString());
        const qsizetype fresh = pending;
        pending += got;
        const QByteArrayView view(buffer.constData(), pending);
        const qsizetype end = got == 0 ? pending : pieceEnd(view, fresh);
        const qsizetype use = utf8 && got != 0 ? utf8Cut(view, end, fresh) : end;
        if (use == 0 && pending > kMaxFileBytes) {
            return cannotRead(end == 0
                                  ? QStringLiteral("a line is longer than %1, and longer lines are not read")
                                        .arg(maxFileSizeText())
                                  : QStringLiteral("a character with its combining marks is longer than %1")
                                        .arg(maxFileSizeText()));
        }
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
                if (sniff)
                    sniffer.see(piece);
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
            if (sniff && sniffer.looksLikeUtf8())
                noteLooksLikeUtf8(arg);
            return ExitOk;
        }
    }
}

} // namespace

int transformInPieces(const QString &arg, PieceEnd pieceEnd,
                      const std::function<QByteArray(QByteArrayView)> &apply, QByteArrayView head)
{
    return transform(arg, pieceEnd, apply, head, Content::Bytes);
}

int transformTextInPieces(const QString &arg, PieceEnd pieceEnd,
                          const std::function<QByteArray(QByteArrayView)> &apply, QByteArrayView head)
{
    return transform(arg, pieceEnd, apply, head, Content::Text);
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
