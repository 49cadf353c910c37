#include "banner/figfont.h"

#include <QStringDecoder>

#include <algorithm>
#include <limits>

namespace glyphsmith {

namespace {

constexpr int kRequiredAscii = 95;
// The seven characters every font draws after the ASCII ones: Ä Ö Ü ä ö ü ß.
constexpr char32_t kDeutsch[] = {196, 214, 220, 228, 246, 252, 223};

bool isAsciiSpace(char32_t c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The font's characters as code points: a .tlf is UTF-8; a .flf is UTF-8 when its bytes are
// valid UTF-8, and otherwise Latin-1, a byte a character, as the older fonts were written.
std::u32string decodeFont(QByteArrayView bytes, bool unicode)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder(bytes);
    if (decoder.hasError() && !unicode)
        text = QString::fromLatin1(bytes);
    std::u32string cells;
    cells.reserve(size_t(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            cells.push_back(QChar::surrogateToUcs4(c, text.at(i + 1)));
            ++i;
        } else {
            cells.push_back(c.unicode());
        }
    }
    return cells;
}

// A number as the header and the code tags write it: blanks, a sign, then decimal digits or
// (with `prefixes`) 0x... hexadecimal or 0... octal. A number beyond 32 bits stays just
// beyond them, which every limit refuses.
bool readNumber(std::u32string_view line, size_t *pos, bool prefixes, qint64 *value)
{
    size_t i = *pos;
    while (i < line.size() && isAsciiSpace(line[i]))
        ++i;
    bool negative = false;
    if (i < line.size() && (line[i] == '+' || line[i] == '-'))
        negative = line[i++] == '-';
    int base = 10;
    if (prefixes && i < line.size() && line[i] == '0') {
        base = 8;
        const char32_t h = i + 2 < line.size() ? line[i + 2] : 0;
        const bool hex = (h >= '0' && h <= '9') || (h >= 'a' && h <= 'f') || (h >= 'A' && h <= 'F');
        if (hex && (line[i + 1] == 'x' || line[i + 1] == 'X')) {
            base = 16;
            i += 2;
        }
    }
    auto digit = [base](char32_t c) -> int {
        int d = 99;
        if (c >= '0' && c <= '9')
            d = int(c - '0');
        else if (c >= 'a' && c <= 'f')
            d = int(c - 'a') + 10;
        else if (c >= 'A' && c <= 'F')
            d = int(c - 'A') + 10;
        return d < base ? d : -1;
    };
    const size_t start = i;
    qint64 n = 0;
    constexpr qint64 kLargest = std::numeric_limits<qint32>::max();
    while (i < line.size() && digit(line[i]) >= 0) {
        n = n * base + digit(line[i]);
        if (n > kLargest)
            n = kLargest + 1;
        ++i;
    }
    if (i == start)
        return false;
    *pos = i;
    *value = negative ? -n : n;
    return true;
}

} // namespace

// Reads the lines of a decoded font one by one, as FIGlet's reader takes them.
class FigFontReader
{
public:
    FigFontReader(FigFont &font, std::u32string text) : m_font(font), m_text(std::move(text)) {}

    bool atEnd() const { return m_pos >= m_text.size(); }

    // The next line without its LF; `ended` tells whether an LF ended it.
    std::u32string_view nextLine(bool *ended = nullptr)
    {
        const size_t start = m_pos;
        const size_t lf = m_text.find(U'\n', start);
        const size_t end = lf == std::u32string::npos ? m_text.size() : lf;
        m_pos = lf == std::u32string::npos ? m_text.size() : lf + 1;
        if (ended)
            *ended = lf != std::u32string::npos;
        return std::u32string_view(m_text).substr(start, end - start);
    }

    // Reads the rows of one character. Rows past the end of the file are empty when
    // `emptyAtEnd`, and are an error otherwise. A row ends at a NUL, as in FIGlet's C
    // strings, and rows narrower than the character's widest are padded with blanks, so
    // that every row of a character, and of a banner, is as wide as the others.
    bool readCharacter(qint64 code, bool emptyAtEnd, const QString &name, QString *error)
    {
        m_glyphRows.clear();
        size_t widest = 0;
        for (int r = 0; r < m_font.m_height; ++r) {
            if (atEnd() && !emptyAtEnd) {
                *error = QStringLiteral("ends inside the character %1").arg(name);
                return false;
            }
            std::u32string_view line = nextLine();
            // Blanks at the end go, then the end mark (the last character) however often
            // it repeats.
            size_t k = line.size();
            while (k > 0 && isAsciiSpace(line[k - 1]))
                --k;
            if (k > 0) {
                const char32_t endMark = line[k - 1];
                while (k > 0 && line[k - 1] == endMark)
                    --k;
            }
            line = line.substr(0, std::min(k, line.find(U'\0')));
            if (line.size() > size_t(kMaxFigFontRowCells)) {
                *error = QStringLiteral("draws the character %1 wider than %2 columns")
                             .arg(name)
                             .arg(kMaxFigFontRowCells);
                return false;
            }
            m_glyphRows.push_back(line);
            widest = std::max(widest, line.size());
        }
        const int glyph = m_font.addGlyph(code);
        for (int r = 0; r < m_font.m_height; ++r) {
            FigFont::Row &row = m_font.m_rows[size_t(glyph) * size_t(m_font.m_height) + size_t(r)];
            row.offset = quint32(m_font.m_cells.size());
            row.length = quint32(widest);
            const std::u32string_view line = m_glyphRows[size_t(r)];
            m_font.m_cells.insert(m_font.m_cells.end(), line.begin(), line.end());
            m_font.m_cells.insert(m_font.m_cells.end(), widest - line.size(), U' ');
        }
        return true;
    }

private:
    FigFont &m_font;
    std::u32string m_text;
    size_t m_pos = 0;
    std::vector<std::u32string_view> m_glyphRows;
};

int FigFont::addGlyph(qint64 code)
{
    const int glyph = int(m_rows.size() / size_t(m_height));
    m_rows.resize(m_rows.size() + size_t(m_height), Row{0, 0});
    // A later drawing of a character takes the place of an earlier one; codes outside
    // Unicode are read and left aside, since no text reaches them.
    if (code >= 0 && code <= 0x10FFFF)
        m_glyphs.insert(char32_t(code), glyph);
    return glyph;
}

int FigFont::glyphOf(char32_t ch) const
{
    auto found = m_glyphs.constFind(ch);
    if (found == m_glyphs.cend())
        found = m_glyphs.constFind(0);
    return found == m_glyphs.cend() ? 0 : found.value();
}

std::u32string_view FigFont::row(int glyph, int r) const
{
    const Row &found = m_rows[size_t(glyph) * size_t(m_height) + size_t(r)];
    return std::u32string_view(m_cells.data() + found.offset, found.length);
}

bool FigFont::parse(QByteArrayView bytes, QString *error)
{
    *this = FigFont();
    if (bytes.size() > kMaxFigFontBytes) {
        *error = QStringLiteral("is larger than %1 MB").arg(kMaxFigFontBytes >> 20);
        return false;
    }
    const bool flf = bytes.startsWith("flf2");
    m_unicode = bytes.startsWith("tlf2");
    if (!flf && !m_unicode) {
        *error = QStringLiteral("is not a FIGlet font: it does not start with flf2a or tlf2a");
        return false;
    }
    FigFontReader reader(*this, decodeFont(bytes, m_unicode));

    // flf2a$ height baseline width old-layout comment-lines [direction [full-layout [count]]]
    const std::u32string_view header = reader.nextLine();
    qint64 field[7] = {};
    int fields = 0;
    if (header.size() > 5) {
        m_hardBlank = header[5];
        fields = 1;
        size_t pos = 6;
        qint64 baseline = 0;
        for (int i = 1; i < 7; ++i) {
            if (i == 2 && !readNumber(header, &pos, false, &baseline))
                break;
            if (!readNumber(header, &pos, false, &field[i]))
                break;
            fields = i + 1;
        }
    }
    if (fields < 5) {
        *error = QStringLiteral("is not a FIGlet font: its first line does not give the height, "
                                "layout and comment lines");
        return false;
    }
    // field[1] height, [2] width, [3] old layout, [4] comment lines, [5] direction, [6] full layout
    if (field[1] > kMaxFigFontHeight) {
        *error = QStringLiteral("asks for characters %1 rows high; a font may have at most %2")
                     .arg(field[1])
                     .arg(kMaxFigFontHeight);
        return false;
    }
    m_height = int(qMax<qint64>(field[1], 1));
    m_rightToLeft = fields >= 6 && field[5] != 0;
    if (fields >= 7) {
        m_layout = int(field[6] & 0xFF);
    } else if (field[3] == 0) {
        m_layout = figrule::Kerning;
    } else if (field[3] > 0) {
        m_layout = int(field[3] & 31) | figrule::Smushing;
    }
    for (qint64 i = 0; i < field[4]; ++i) {
        if (reader.atEnd()) {
            *error =
                QStringLiteral("ends inside its comment, which the header gives as %1 lines").arg(field[4]);
            return false;
        }
        reader.nextLine();
    }

    // The character a text's unknown characters take: empty unless the font draws code 0.
    addGlyph(0);
    for (int i = 0; i < kRequiredAscii; ++i) {
        const QString name = QStringLiteral("\"%1\"").arg(QChar(char16_t(' ' + i)));
        if (!reader.readCharacter(' ' + i, false, name, error))
            return false;
    }
    // Fonts older than the format's second version may stop before these seven.
    for (char32_t ch : kDeutsch) {
        if (!reader.readCharacter(ch, true, {}, error))
            return false;
    }
    int tagged = 0;
    while (!reader.atEnd()) {
        bool ended = false;
        const std::u32string_view tag = reader.nextLine(&ended);
        size_t pos = 0;
        qint64 code = 0;
        if (!ended || !readNumber(tag, &pos, true, &code))
            break;
        if (++tagged > kMaxFigFontCharacters) {
            *error = QStringLiteral("defines more than %1 characters").arg(kMaxFigFontCharacters);
            return false;
        }
        const QString name = QStringLiteral("%1").arg(code);
        if (!reader.readCharacter(code, false, name, error))
            return false;
    }
    return true;
}

} // namespace glyphsmith
