#pragma once

// The standard-stream plumbing of glyphsmith-cli: messages and exit codes, reading
// inputs, writing results, and the piecewise transform of long inputs.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>

namespace glyphsmith::cli {

/// The tool's name, as its messages and its help show it.
inline constexpr char kTool[] = "glyphsmith-cli";

/// What the tool returns: success, a failed command, or a usage error.
enum ExitCode { ExitOk = 0, ExitFailed = 1, ExitUsage = 2 };

/// Prints a message to stderr as one line, prefixed with the tool's name.
void printMessage(QString message);

/// Prints a message and returns ExitFailed.
int failure(const QString &message);

/// Prints a usage error with a hint at the help of `command` (or of the tool); returns ExitUsage.
int usageError(const QString &problem, const QString &command = {});

/// Writes bytes to standard output as they are; sets `error` when they cannot be written.
bool writeOutput(QByteArrayView bytes, QString *error);

/// Writes bytes to standard output; returns ExitOk, or reports the failure.
int output(QByteArrayView bytes);

/// True when an argument names standard input: "-" or nothing.
bool isStandardInput(const QString &arg);

/// The whole input in one piece, from a file or standard input, within the file limit.
bool readInput(const QString &arg, QByteArray *data, QString *error);

/// The encoding of the text that text commands read and print (the tool's --encoding):
/// Windows-1252 bytes as they are, or UTF-8 turned into Windows-1252 by best fit on the way
/// in and back into UTF-8 on the way out.
enum class TextEncoding { Windows1252, Utf8 };

/// Sets the encoding of text inputs and outputs for the whole run, as chosen by --encoding.
void setTextEncoding(TextEncoding encoding);

/// Sets the encoding from the value of --encoding (windows-1252 or utf-8, in any case); false
/// for any other value.
bool setTextEncoding(const QString &name);

/// The encoding set for this run (Windows-1252 unless set).
TextEncoding textEncoding();

/// The whole input as Windows-1252 text, within the file limit: the bytes as they are (with
/// the note of noteIfUtf8 when they look like UTF-8), or with UTF-8 chosen, decoded from UTF-8 (a byte-order
/// mark dropped; invalid UTF-8 is an error naming the input) and turned into Windows-1252 by best fit, a note
/// on stderr saying how many characters were replaced.
bool readTextInput(const QString &arg, QByteArray *bytes, QString *error);

/// Writes Windows-1252 text to standard output in the chosen encoding.
bool writeText(QByteArrayView bytes, QString *error);

/// Writes Windows-1252 text in the chosen encoding; returns ExitOk, or reports the failure.
int outputText(QByteArrayView bytes);

/// Whether bytes read as Windows-1252 look like UTF-8 as Open tells it: valid UTF-8 with at
/// least one multi-byte sequence. Sees an input piece by piece, wherever the pieces are cut.
class Utf8Sniffer
{
public:
    void see(QByteArrayView piece);

    /// After the last piece: whether everything seen was such UTF-8.
    bool looksLikeUtf8() const { return m_valid && m_multiByte && m_carry.isEmpty(); }

private:
    QByteArray m_carry; // a sequence that the last piece cut, completed by the next
    bool m_valid = true;
    bool m_multiByte = false;
};

/// Unless the run chose an encoding, says once on stderr that the input looks like UTF-8 and
/// that --encoding utf-8 reads it as text. What the command prints does not change.
void noteLooksLikeUtf8(const QString &arg);

/// noteLooksLikeUtf8 when the whole input `bytes` looks like UTF-8 (see Utf8Sniffer).
void noteIfUtf8(const QString &arg, QByteArrayView bytes);

/// The note on replaced characters, as "3 characters replaced: 2 by a best fit, 1 by "?""; empty for none.
QString replacedNote(qsizetype fitted, qsizetype unknown);

/// A name or path from a file as one line of UTF-8, control characters and backslashes escaped.
QByteArray listingText(QByteArrayView bytes);

/// A path in double quotes, as messages show it.
QString quoted(const QString &path);

/// How much of the pending bytes a transform may take now; the cut is looked for from `fresh` on.
using PieceEnd = qsizetype (*)(QByteArrayView pending, qsizetype fresh);

/// Reads an input piece by piece, cut by `pieceEnd`, and writes each piece through `apply`.
/// A piece that `pieceEnd` cannot cut (a line that does not end) is held until it can, up to
/// the file limit; beyond it the input is refused with a message.
int transformInPieces(const QString &arg, PieceEnd pieceEnd,
                      const std::function<QByteArray(QByteArrayView)> &apply, QByteArrayView head = {});

/// transformInPieces for a text transform: pieces go in and out in the chosen encoding. In
/// UTF-8 a piece never ends inside a sequence nor before a combining mark (the character
/// the mark belongs to waits for the next piece), so the result is that of the whole text;
/// a byte-order mark at the start is dropped. Read as Windows-1252, the input gets the note
/// of noteLooksLikeUtf8 when it looks like UTF-8.
int transformTextInPieces(const QString &arg, PieceEnd pieceEnd,
                          const std::function<QByteArray(QByteArrayView)> &apply, QByteArrayView head = {});

/// A cut anywhere: for byte-for-byte transforms.
qsizetype anywhere(QByteArrayView pending, qsizetype);

/// A cut just after the last LF.
qsizetype afterLastLineFeed(QByteArrayView pending, qsizetype fresh);

/// A cut just after the last line end: CR LF, LF or a lone CR.
qsizetype afterLastLineEnd(QByteArrayView pending, qsizetype fresh);

} // namespace glyphsmith::cli
