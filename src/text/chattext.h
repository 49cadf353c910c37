#pragma once

// Windows-1252 text as UTF-8 for the world outside the program: a file for other editors,
// and text for chat programs, which collapse runs of spaces.

#include <QByteArray>
#include <QByteArrayView>

namespace glyphsmith {

/// The line end that exported text gets.
enum class LineEnd { CrLf, Lf };

/// Windows-1252 bytes as UTF-8, every line break (CR LF, LF or a lone CR) made `lineEnd`.
/// Nothing is added at the end.
QByteArray utf8ExportText(QByteArrayView text, LineEnd lineEnd);

/// How the spaces that carry a text's shape reach a chat: as no-break spaces, for chats that
/// collapse runs of spaces, or as they are, for those that keep them.
enum class ChatSpaces { NoBreak, Plain };

/// Windows-1252 bytes as UTF-8 for a chat program: every line break becomes LF, and the
/// text's last line end is dropped, as a chat sends on Enter. With `ChatSpaces::NoBreak`,
/// the spaces at the start of a line and every run of two or more spaces become no-break
/// spaces (U+00A0), so that the shape survives; a single space between words stays a space.
QByteArray chatText(QByteArrayView text, ChatSpaces spaces = ChatSpaces::NoBreak);

} // namespace glyphsmith
