#pragma once

// A FIGlet font (.flf, or .tlf with UTF-8 glyphs) as the banner lays it out: the header's
// height, hard blank, layout and direction, and every character's rows of cells.

#include <QByteArrayView>
#include <QHash>
#include <QString>

#include <string_view>
#include <vector>

namespace glyphsmith {

/// The most rows a character of a font may have: the fonts people draw stay below 40.
inline constexpr int kMaxFigFontHeight = 256;
/// The most cells a row of a character may hold.
inline constexpr int kMaxFigFontRowCells = 4096;
/// The most characters a font may define beyond its 102 required ones.
inline constexpr int kMaxFigFontCharacters = 65536;
/// The largest font file, unpacked: the largest of Debian's fonts is 1.1 MB.
inline constexpr qsizetype kMaxFigFontBytes = 8 << 20;

/// The horizontal layout bits of a font's full layout, as the FIGfont format numbers them.
namespace figrule {
inline constexpr int Equal = 1;      ///< two equal characters become one
inline constexpr int Underscore = 2; ///< an underscore gives way to | / \ [ ] { } ( ) < >
inline constexpr int Hierarchy = 4;  ///< the stronger of | /\ [] {} () <> wins
inline constexpr int Pair = 8;       ///< [ ], { } and ( ) facing each other become |
inline constexpr int BigX = 16;      ///< /\ becomes |, \/ Y, >< X
inline constexpr int HardBlank = 32; ///< two hard blanks become one
inline constexpr int Kerning = 64;   ///< characters touch
inline constexpr int Smushing = 128; ///< characters overlap by one column, by the rules above
} // namespace figrule

class FigFont
{
public:
    /// The font's rows per character (1 or more).
    int height() const { return m_height; }
    /// The character that stands for a blank which no smushing takes away.
    char32_t hardBlank() const { return m_hardBlank; }
    /// The horizontal layout bits (figrule): none for full width.
    int layout() const { return m_layout; }
    /// True for a font written right to left.
    bool rightToLeft() const { return m_rightToLeft; }
    /// True when the font is a .tlf (its header starts with tlf2).
    bool unicodeFont() const { return m_unicode; }
    /// How many characters the font defines, its required ones included.
    qsizetype characterCount() const { return m_glyphs.size(); }

    /// The glyph of a character: its row `row` (0 to height - 1). A character the font
    /// lacks is the font's character 0, which is empty unless the font draws one. Every row
    /// of a glyph is as wide as its widest: narrower ones are padded with blanks (every
    /// font of Debian's draws its rows alike).
    int glyphOf(char32_t ch) const;
    std::u32string_view row(int glyph, int row) const;

    /// Reads a font from its unpacked bytes. On failure returns false and sets `error` to
    /// the problem, as a message names it after the file ("is not a FIGlet font: ...").
    bool parse(QByteArrayView bytes, QString *error);

private:
    struct Row
    {
        quint32 offset;
        quint32 length;
    };
    int addGlyph(qint64 code);

    int m_height = 1;
    char32_t m_hardBlank = U'$';
    int m_layout = 0;
    bool m_rightToLeft = false;
    bool m_unicode = false;
    std::vector<char32_t> m_cells;
    std::vector<Row> m_rows; // height() rows per glyph, glyph by glyph
    QHash<char32_t, int> m_glyphs;
    friend class FigFontReader;
};

} // namespace glyphsmith
