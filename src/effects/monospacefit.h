#pragma once

// Fit Monospace Art: text art drawn for a fixed-width font, laid out again with blanks so
// that it keeps its shape in the document font. The core knows no fonts: the caller gives
// the measure of lines (LineWidths) and the font's size.

#include "effects/linelayout.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

namespace glyphsmith {

/// The cells a fit may choose, in pixels, for the document font at a size: a fixed-width
/// font's cell is 0.6 of the font's em (7.8 px at 9.75 pt), and a cell from 7/13 to 8.5/13
/// of the em (7 to 8.5 px at 9.75 pt) keeps the art's proportions.
struct FitCellRange
{
    double least = 0;
    double most = 0;
    double preferred = 0;
};
FitCellRange fitCellRange(double pointSize);

/// What Fit Monospace Art does.
struct FitOptions
{
    double cell = 0;         ///< the width of a cell in pixels; 0 or less: chosen (chooseFitCell)
    double pointSize = 9.75; ///< the size of the document font the widths measure, in points
};

/// What Fit Monospace Art made, and with which cell. As for Mirror and Align Lines, a text
/// larger than a document may be is not kept: `refused` is set, `text` is empty and `size`
/// is the size it would have had.
struct FittedText
{
    QByteArray text;
    qint64 size = 0;
    bool refused = false;
    double cell = 0;
};

/// What a fit tells of its cell, as the status bar and glyphsmith-cli say it: "Fitted to
/// cells of 7.85 pixels, the width that places the most characters." (`chosen` false: the
/// cell was given, and the text says only its width).
QString fitCellText(double cell, bool chosen);

/// How many of a text's glyphs a fit puts in their cells: for choosing the cell, and for the
/// figures of a fit.
struct FitScore
{
    qint64 glyphs = 0; ///< non-blank characters
    qint64 placed = 0; ///< of them, placed within half a blank of their cell's start
};

/// Fit Monospace Art. The text is art laid out in cells: each byte of a line takes one
/// cell, a tab reaches the next multiple of 8 cells. Every line is laid out again so that
/// each non-blank character starts as near as blanks allow to its column times the cell,
/// in pixels from the line's start: blanks (spaces) are put before it, even between two
/// characters that touched, and the blanks the text had (spaces, no-break spaces, tabs) are
/// dropped, those at the ends of lines too. No other byte changes, none moves out of its
/// order, and line ends stay as they are. A glyph wider than its cell pushes the
/// characters after it to the right until a gap takes the excess back, so that lines
/// never drift apart. The work is linear in the size of the text.
FittedText fitMonospaceArt(QByteArrayView text, const FitOptions &options, const LineWidths &widths);

/// The cell for fitting `text`: of the cells of fitCellRange, the one nearest the preferred
/// cell among those that place within a percent as many glyphs as the best (see the code). Only the
/// start of a long text is tried, so the cost is bounded whatever the text's size.
double chooseFitCell(QByteArrayView text, double pointSize, const LineWidths &widths);

/// How many glyphs of `text` fitMonospaceArt places within half a blank with `cell`.
FitScore scoreFit(QByteArrayView text, double cell, const LineWidths &widths);

/// Lines of fixed-width art (Windows-1252, without line ends), such as a banner, fitted as
/// fitMonospaceArt fits a text, with `cell` or, for 0 or less, the cell chooseFitCell
/// chooses for them.
struct FittedLines
{
    QList<QByteArray> lines;
    double cell = 0;
};
FittedLines fitMonospaceLines(const QList<QByteArray> &lines, double pointSize, const LineWidths &widths,
                              double cell = 0);

/// Whether a text looks like art drawn for a fixed-width font, for offering Fit Monospace
/// Art when such text is opened or pasted. The rules are in the code; ordinary paragraphs
/// of prose never qualify. Only the start of a long text is looked at.
bool looksLikeMonospaceArt(QByteArrayView text);

} // namespace glyphsmith
