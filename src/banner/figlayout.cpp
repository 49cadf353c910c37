#include "banner/figlayout.h"

#include <algorithm>
#include <string>
#include <vector>

namespace glyphsmith {

namespace {

bool among(const char32_t *set, char32_t c)
{
    return std::u32string_view(set).find(c) != std::u32string_view::npos;
}

// The banner line being built, row by row, with FIGlet's state between characters. A
// right-to-left font's rows are kept reversed, so that a character joins them at their
// end there too.
class LineBuilder
{
public:
    LineBuilder(const FigFont &font, int width, RightToLeftPadding padding)
        : m_font(font), m_width(width), m_limit(width - 1), m_textLimit(qsizetype(width) * 4 + 100),
          m_rtl(font.rightToLeft()), m_padding(padding), m_rows(size_t(font.height())),
          m_ink(size_t(font.height()), -1)
    {}

    bool addCharacter(char32_t c);
    void printLine();
    void splitLine();
    void printAlone();
    int length() const { return m_length; }
    bool overflowed() const { return m_cells > kMaxBannerCells; }
    QStringList finish();

private:
    char32_t cell(int r, qsizetype i) const
    {
        const std::u32string &row = m_rows[size_t(r)];
        if (i < 0 || size_t(i) >= row.size())
            return 0;
        return m_rtl ? row[row.size() - 1 - size_t(i)] : row[size_t(i)];
    }
    static char32_t at(std::u32string_view s, qsizetype i)
    {
        return i >= 0 && size_t(i) < s.size() ? s[size_t(i)] : 0;
    }
    char32_t smush(char32_t left, char32_t right) const;
    int overlap() const;
    void updateInk(int r, qsizetype from);
    void output(std::u32string_view row);
    void clear();

    const FigFont &m_font;
    const int m_width;
    const int m_limit;
    const qsizetype m_textLimit;
    const bool m_rtl;
    const RightToLeftPadding m_padding;
    std::vector<std::u32string> m_rows;
    // Where each row's last cell other than a blank is, as the row is kept (-1: none), so
    // that a character finds the line's edge without going over the line's blanks.
    std::vector<qsizetype> m_ink;
    std::vector<char32_t> m_text; // the characters of the line, for breaking it at a blank
    int m_length = 0;             // of the first row
    int m_glyph = 0;
    int m_previousWidth = 0;
    int m_currentWidth = 0;
    std::vector<std::u32string> m_printed;
    qsizetype m_cells = 0;
};

char32_t LineBuilder::smush(char32_t left, char32_t right) const
{
    if (left == ' ')
        return right;
    if (right == ' ')
        return left;
    // Characters one column wide or less never overlap.
    if (m_previousWidth < 2 || m_currentWidth < 2)
        return 0;
    const int layout = m_font.layout();
    if ((layout & figrule::Smushing) == 0)
        return 0;
    const char32_t hard = m_font.hardBlank();
    if ((layout & 63) == 0) {
        // Universal smushing: the visible character wins, else the later one of the text.
        if (left == hard)
            return right;
        if (right == hard)
            return left;
        return m_rtl ? left : right;
    }
    if ((layout & figrule::HardBlank) && left == hard && right == hard)
        return left;
    if (left == hard || right == hard)
        return 0;
    if ((layout & figrule::Equal) && left == right)
        return left;
    if (layout & figrule::Underscore) {
        if (left == '_' && among(U"|/\\[]{}()<>", right))
            return right;
        if (right == '_' && among(U"|/\\[]{}()<>", left))
            return left;
    }
    if (layout & figrule::Hierarchy) {
        // | is the weakest, then / \, [ ], { }, ( ) and < >: the stronger class wins.
        static const char32_t *const kClass[] = {U"|", U"/\\", U"[]", U"{}", U"()"};
        static const char32_t *const kStronger[] = {U"/\\[]{}()<>", U"[]{}()<>", U"{}()<>", U"()<>", U"<>"};
        for (int i = 0; i < 5; ++i) {
            if (among(kClass[i], left) && among(kStronger[i], right))
                return right;
            if (among(kClass[i], right) && among(kStronger[i], left))
                return left;
        }
    }
    if (layout & figrule::Pair) {
        const std::u32string pair{left, right};
        if (pair == U"[]" || pair == U"][" || pair == U"{}" || pair == U"}{" || pair == U"()" ||
            pair == U")(")
            return '|';
    }
    if (layout & figrule::BigX) {
        if (left == '/' && right == '\\')
            return '|';
        if (left == '\\' && right == '/')
            return 'Y';
        if (left == '>' && right == '<')
            return 'X';
    }
    return 0;
}

// How many columns the current character may overlap the line by.
int LineBuilder::overlap() const
{
    if ((m_font.layout() & (figrule::Smushing | figrule::Kerning)) == 0)
        return 0;
    int most = m_currentWidth;
    for (int r = 0; r < m_font.height(); ++r) {
        const std::u32string_view ch = m_font.row(m_glyph, r);
        const qsizetype lineLength = qsizetype(m_rows[size_t(r)].size());
        char32_t left = 0, right = 0;
        qsizetype amount = 0;
        if (m_rtl) {
            most = int(std::min<qsizetype>(most, lineLength));
            qsizetype charEdge = qsizetype(ch.size());
            for (left = at(ch, charEdge); charEdge > 0 && (left == 0 || left == ' ');
                 left = at(ch, --charEdge)) {
            }
            // The line's first cell other than a blank, or its end.
            const qsizetype ink = m_ink[size_t(r)];
            const qsizetype lineEdge = ink < 0 ? lineLength : lineLength - 1 - ink;
            right = ink < 0 ? 0 : m_rows[size_t(r)][size_t(ink)];
            amount = lineEdge + m_currentWidth - 1 - charEdge;
        } else {
            // The line's last cell other than a blank, or its first.
            const qsizetype ink = m_ink[size_t(r)];
            const qsizetype lineEdge = ink < 0 ? 0 : ink;
            left = cell(r, lineEdge);
            qsizetype charEdge = 0;
            for (right = at(ch, charEdge); right == ' '; right = at(ch, ++charEdge)) {
            }
            amount = charEdge + m_length - 1 - lineEdge;
        }
        if (left == 0 || left == ' ')
            ++amount;
        else if (right != 0 && smush(left, right) != 0)
            ++amount;
        most = int(std::min<qsizetype>(most, amount));
    }
    return most;
}

// After a character joined row `r`, whose cells before `from` stayed as they were.
void LineBuilder::updateInk(int r, qsizetype from)
{
    const std::u32string &row = m_rows[size_t(r)];
    qsizetype &ink = m_ink[size_t(r)];
    for (qsizetype i = qsizetype(row.size()) - 1; i >= from; --i) {
        if (row[size_t(i)] != ' ') {
            ink = i;
            return;
        }
    }
    if (ink < from)
        return;
    // The cell went with the character's overlap: look before it.
    for (ink = from - 1; ink >= 0 && row[size_t(ink)] == ' '; --ink) {
    }
}

bool LineBuilder::addCharacter(char32_t c)
{
    m_glyph = m_font.glyphOf(c);
    m_previousWidth = m_currentWidth;
    m_currentWidth = int(m_font.row(m_glyph, 0).size());
    const int amount = overlap();
    if (m_length + m_currentWidth - amount > m_limit || qsizetype(m_text.size()) + 1 > m_textLimit)
        return false;
    for (int r = 0; r < m_font.height(); ++r) {
        const std::u32string_view ch = m_font.row(m_glyph, r);
        std::u32string &row = m_rows[size_t(r)];
        if (m_rtl) {
            // The character, its last columns smushed with the line's first, then the line.
            std::u32string joined(ch);
            for (int k = 0; k < amount; ++k) {
                const qsizetype i = qsizetype(m_currentWidth) - amount + k;
                if (i < 0 || size_t(i) >= joined.size())
                    continue;
                // Rows as wide as each other never meet two cells that do not smush.
                const char32_t smushed = smush(joined[size_t(i)], cell(r, k));
                joined[size_t(i)] = smushed ? smushed : joined[size_t(i)];
            }
            row.resize(row.size() - std::min(row.size(), size_t(amount)));
            const qsizetype from = qsizetype(row.size());
            row.append(joined.rbegin(), joined.rend());
            updateInk(r, from);
        } else {
            const qsizetype from = std::max<qsizetype>(qsizetype(m_length) - amount, 0);
            for (int k = 0; k < amount; ++k) {
                const qsizetype column = std::max<qsizetype>(qsizetype(m_length) - amount + k, 0);
                if (size_t(column) >= row.size())
                    continue;
                const char32_t smushed = smush(row[size_t(column)], at(ch, k));
                row[size_t(column)] = smushed ? smushed : row[size_t(column)];
            }
            if (size_t(amount) < ch.size())
                row.append(ch.substr(size_t(amount)));
            updateInk(r, from);
        }
    }
    m_length = int(m_rows[0].size());
    m_text.push_back(c);
    return true;
}

void LineBuilder::output(std::u32string_view row)
{
    if (m_width > 1)
        row = row.substr(0, size_t(m_limit));
    std::u32string line;
    if (m_rtl && m_width > 1 && m_padding == RightToLeftPadding::ToWidth)
        line.assign(size_t(std::max<qsizetype>(m_limit - qsizetype(row.size()), 0)), U' ');
    line.append(row);
    std::replace(line.begin() + qsizetype(line.size() - row.size()), line.end(), m_font.hardBlank(), U' ');
    m_cells += qsizetype(line.size()) + 1;
    if (m_cells <= kMaxBannerCells)
        m_printed.push_back(std::move(line));
}

void LineBuilder::clear()
{
    for (std::u32string &row : m_rows)
        row.clear();
    std::fill(m_ink.begin(), m_ink.end(), -1);
    m_text.clear();
    m_length = 0;
}

void LineBuilder::printLine()
{
    for (std::u32string &row : m_rows) {
        if (m_rtl)
            std::reverse(row.begin(), row.end());
        output(row);
    }
    clear();
}

// A character wider than a whole line goes out alone, cut at the width.
void LineBuilder::printAlone()
{
    for (int r = 0; r < m_font.height(); ++r) {
        std::u32string_view row = m_font.row(m_glyph, r);
        if (m_rtl && m_width > 1 && row.size() > size_t(m_limit))
            row = row.substr(row.size() - size_t(m_limit));
        output(row);
    }
}

// Breaks the line at its last blank: what comes before goes out, what follows starts the
// next line.
void LineBuilder::splitLine()
{
    qsizetype i = qsizetype(m_text.size()) - 1;
    qsizetype lastBlank = i;
    bool gotBlank = false;
    for (; i >= 0; --i) {
        if (!gotBlank && m_text[size_t(i)] == ' ') {
            gotBlank = true;
            lastBlank = i;
        }
        if (gotBlank && m_text[size_t(i)] != ' ')
            break;
    }
    const std::vector<char32_t> first(m_text.begin(), m_text.begin() + (i + 1));
    const std::vector<char32_t> rest(m_text.begin() + (lastBlank + 1), m_text.end());
    clear();
    for (char32_t c : first)
        addCharacter(c);
    printLine();
    for (char32_t c : rest)
        addCharacter(c);
}

QStringList LineBuilder::finish()
{
    qsizetype widest = 0;
    for (const std::u32string &line : m_printed)
        widest = std::max(widest, qsizetype(line.size()));
    QStringList lines;
    lines.reserve(qsizetype(m_printed.size()));
    for (const std::u32string &line : m_printed) {
        QString text = QString::fromUcs4(line.data(), qsizetype(line.size()));
        if (m_rtl && m_padding == RightToLeftPadding::ToWidest)
            text.prepend(QString(widest - text.size(), QLatin1Char(' ')));
        lines.append(text);
    }
    return lines;
}

} // namespace

BannerLayout layOutBanner(const FigFont &font, std::u32string_view text, int width,
                          RightToLeftPadding padding)
{
    BannerLayout result;
    if (qsizetype(text.size()) > kMaxBannerText) {
        result.error = QStringLiteral("The text of a banner may have at most %1 characters; this one has %2")
                           .arg(kMaxBannerText)
                           .arg(text.size());
        return result;
    }
    LineBuilder line(font, std::max(width, 2), padding);
    // How the line may break: 0 in a word's first line, 1 in a word, 2 on blanks after a
    // word, 3 in a word after blanks, -1 after a break, where blanks are dropped.
    int breakMode = 0;
    for (char32_t c : text) {
        if (c < 128 && (c == ' ' || (c >= '\t' && c <= '\r')))
            c = c == '\t' || c == ' ' ? U' ' : U'\n';
        if ((c > 0 && c < ' ' && c != '\n') || c == 127)
            continue;
        bool again = false;
        do {
            again = false;
            if (breakMode == -1) {
                if (c == ' ')
                    break;
                if (c == '\n') {
                    breakMode = 0;
                    break;
                }
                breakMode = 0;
            }
            if (c == '\n') {
                line.printLine();
                breakMode = 0;
            } else if (line.addCharacter(c)) {
                if (c != ' ')
                    breakMode = breakMode >= 2 ? 3 : 1;
                else
                    breakMode = breakMode > 0 ? 2 : 0;
            } else if (line.length() == 0) {
                line.printAlone();
                breakMode = -1;
            } else if (c == ' ') {
                if (breakMode == 2)
                    line.splitLine();
                else
                    line.printLine();
                breakMode = -1;
            } else {
                if (breakMode >= 2)
                    line.splitLine();
                else
                    line.printLine();
                breakMode = breakMode == 3 ? 1 : 0;
                again = true;
            }
        } while (again && !line.overflowed());
        if (line.overflowed())
            break;
    }
    if (line.length() != 0)
        line.printLine();
    if (line.overflowed()) {
        result.error = QStringLiteral("The banner would have more than %1 million characters")
                           .arg(kMaxBannerCells >> 20);
        return result;
    }
    result.lines = line.finish();
    return result;
}

} // namespace glyphsmith
