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

/// Sets the encoding of text inputs and outputs for the whole run.
void setTextEncoding(TextEncoding encoding);

/// The encoding set for this run (Windows-1252 unless set).
TextEncoding textEncoding();

/// The whole input as Windows-1252 text, within the file limit: the bytes as they are, or
/// with UTF-8 chosen, decoded from UTF-8 (a byte-order mark dropped; invalid UTF-8 is an
/// error naming the input) and turned into Windows-1252 by best fit, a note on stderr
/// saying how many characters were replaced.
bool readTextInput(const QString &arg, QByteArray *bytes, QString *error);

/// Writes Windows-1252 text to standard output in the chosen encoding.
bool writeText(QByteArrayView bytes, QString *error);

/// Writes Windows-1252 text in the chosen encoding; returns ExitOk, or reports the failure.
int outputText(QByteArrayView bytes);

/// The note on replaced characters, as "3 characters replaced: 2 by a best fit, 1 by "?""; empty for none.
QString replacedNote(qsizetype fitted, qsizetype unknown);

/// A name or path from a file as one line of UTF-8, control characters and backslashes escaped.
QByteArray listingText(QByteArrayView bytes);

/// A path in double quotes, as messages show it.
QString quoted(const QString &path);

/// How much of the pending bytes a transform may take now; the cut is looked for from `fresh` on.
using PieceEnd = qsizetype (*)(QByteArrayView pending, qsizetype fresh);

/// Reads an input piece by piece, cut by `pieceEnd`, and writes each piece through `apply`.
int transformInPieces(const QString &arg, PieceEnd pieceEnd,
                      const std::function<QByteArray(QByteArrayView)> &apply, QByteArrayView head = {});

/// transformInPieces for a text transform: pieces go in and out in the chosen encoding, a
/// UTF-8 sequence never cut, a byte-order mark at the start dropped.
int transformTextInPieces(const QString &arg, PieceEnd pieceEnd,
                          const std::function<QByteArray(QByteArrayView)> &apply, QByteArrayView head = {});

/// A cut anywhere: for byte-for-byte transforms.
qsizetype anywhere(QByteArrayView pending, qsizetype);

/// A cut just after the last LF.
qsizetype afterLastLineFeed(QByteArrayView pending, qsizetype fresh);

/// A cut just after the last line end: CR LF, LF or a lone CR.
qsizetype afterLastLineEnd(QByteArrayView pending, qsizetype fresh);

} // namespace glyphsmith::cli
