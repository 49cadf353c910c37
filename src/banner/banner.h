#pragma once

// A banner: a text in big letters of a FIGlet font, as Windows-1252 lines ready to go into a
// document, and the one place where a banner is fitted to the document font.

#include "banner/figlayout.h"
#include "text/bestfit.h"

#include <QByteArray>
#include <QByteArrayView>

namespace glyphsmith {

class LineWidths;

/// A banner as a document takes it.
struct Banner
{
    QByteArray text; ///< every line followed by CR LF; empty for an empty text
    BestFit fit;     ///< the characters of the font that Windows-1252 lacks, and their fits
    QString error;   ///< set when the text or the banner is beyond the limits
};

/// The banner of a Windows-1252 text in `font`, as `figlet -w 32767` lays it out (see
/// layOutBanner), every line ended by CR LF. The glyphs of a .tlf font that Windows-1252
/// lacks become their best fits.
Banner makeBanner(const FigFont &font, QByteArrayView text,
                  RightToLeftPadding padding = RightToLeftPadding::ToWidth);

/// The one place where a banner's monospace lines (each ended by CR LF) are fitted to the
/// document font at `pointSize`, which `widths` measures, before they are printed or
/// inserted (glyphsmith-cli banner without --monospace, and the Banner dialog's "Fit to
/// the font"): Fit Monospace Art with the cell it chooses for them.
QByteArray fitBannerToFont(QByteArray monospaceLines, const LineWidths &widths, double pointSize = 9.75);

} // namespace glyphsmith
