#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace glyphsmith::cp1252 {

/// The Unicode character that one Windows-1252 byte stands for.
char16_t toUnicode(uchar byte);

/// The Windows-1252 byte of a Unicode character, or -1 when the code page cannot hold it.
int fromUnicode(char32_t ch);

/// Result of converting text into Windows-1252: the bytes, with every character the
/// code page cannot hold replaced, and where the first such character was.
struct Encoded
{
    QByteArray bytes;
    qsizetype unmappable = 0;       ///< how many characters were replaced
    qsizetype firstUnmappable = -1; ///< index (in characters) of the first one, -1 if none
};

/// Windows-1252 bytes to Unicode text; every byte maps to exactly one character.
QString decode(QByteArrayView bytes);

/// Unicode text to Windows-1252 bytes; characters outside the code page become `replacement`.
Encoded encode(QStringView text, char replacement = '?');

/// Windows-1252 bytes straight to UTF-8 (for the editor, which keeps UTF-8).
QByteArray toUtf8(QByteArrayView bytes);

/// How many bytes the UTF-8 form of Windows-1252 bytes takes.
qsizetype utf8Length(QByteArrayView bytes);

/// Writes the UTF-8 form of `bytes` at `out`, which has room for 3 * bytes.size() + 8
/// bytes (the form, and slack that the conversion writes over), and returns the length
/// of the form. For converting a large text piece by piece into a buffer that is reused.
qsizetype toUtf8(QByteArrayView bytes, char *out);

/// UTF-8 straight to Windows-1252 bytes; malformed sequences count as unmappable.
Encoded fromUtf8(QByteArrayView utf8, char replacement = '?');

/// The same written at `out`, which has room for utf8.size() bytes (never fewer are
/// enough); returns how many bytes were written. For a text read where it lies in pieces.
qsizetype fromUtf8(QByteArrayView utf8, char *out, char replacement = '?');

/// Text from the clipboard as it goes into a document: every line break (CR LF, LF or
/// a lone CR) becomes CR LF, as Enter writes it, and characters outside the code page
/// are replaced as typed ones are. Every way of pasting goes through this.
Encoded fromClipboardText(QStringView text, char replacement = '?');

/// Clipboard text with every line break (CR LF, LF or a lone CR) made CR LF, as documents
/// hold them.
QString withCrLfLineBreaks(QStringView text);

} // namespace glyphsmith::cp1252
