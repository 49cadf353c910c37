#pragma once

// Unicode text into Windows-1252 by best fit: a character the code page cannot hold
// becomes its nearest Windows-1252 form where one exists, and "?" only where none does.

#include <QByteArray>
#include <QStringView>

namespace glyphsmith {

/// Windows-1252 bytes made by best fit, and how many characters did not go in as they were.
/// A character is a code point (a surrogate pair being one) with the combining marks
/// (Unicode's Grapheme_Extend: accents, variation selectors, enclosing marks) after it; a
/// control character or line break never takes marks. A character takes at most
/// kMaxMarks marks (Unicode's stream-safe limit): the marks after those in one run are
/// left out, as marks that do not compose are, so that a long run of marks costs time
/// linear in its length instead of its square.
struct BestFit
{
    QByteArray bytes;
    qsizetype fitted = 0;  ///< characters replaced by a substitute of one or more bytes
    qsizetype unknown = 0; ///< characters that became "?"
    /// The work of the normalisations done: the square of the length of each piece of text
    /// normalised, which bounds the reordering of its marks.
    qint64 normalizationWork = 0;
};

/// The most combining marks that one character takes.
inline constexpr int kMaxMarks = 30;

/// Text to Windows-1252 bytes. Characters the code page holds, line breaks among them, stay as
/// they are (a base and its marks that compose to one, e + U+0301 to é, too). Any other
/// character is tried, in order: the windows-1252 converter of ICU with its fallbacks, the
/// program's own table (text/bestfittable.h), and the compatibility decomposition with the
/// marks that do not compose into a Windows-1252 letter left out, every piece of it held
/// exactly or fitted by the first two; then "?".
BestFit bestFitEncode(QStringView text);

/// Text from the clipboard as it goes into a document by best fit: every line break
/// (CR LF, LF or a lone CR) becomes CR LF, as Enter writes it, then bestFitEncode.
BestFit bestFitClipboardText(QStringView text);

} // namespace glyphsmith
