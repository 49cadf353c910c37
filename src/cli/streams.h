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

/// A name or path from a file as one line of UTF-8, control characters and backslashes escaped.
QByteArray listingText(QByteArrayView bytes);

/// A path in double quotes, as messages show it.
QString quoted(const QString &path);

/// How much of the pending bytes a transform may take now; the cut is looked for from `fresh` on.
using PieceEnd = qsizetype (*)(QByteArrayView pending, qsizetype fresh);

/// Reads an input piece by piece, cut by `pieceEnd`, and writes each piece through `apply`.
int transformInPieces(const QString &arg, PieceEnd pieceEnd,
                      const std::function<QByteArray(QByteArrayView)> &apply, QByteArrayView head = {});

/// A cut anywhere: for byte-for-byte transforms.
qsizetype anywhere(QByteArrayView pending, qsizetype);

/// A cut just after the last LF.
qsizetype afterLastLineFeed(QByteArrayView pending, qsizetype fresh);

/// A cut just after the last line end: CR LF, LF or a lone CR.
qsizetype afterLastLineEnd(QByteArrayView pending, qsizetype fresh);

} // namespace glyphsmith::cli
