#pragma once

// The program's own best fits: the shapes text art uses most (box drawing, block
// elements, arrows, stars, hearts, bullets, geometric shapes, check marks, dashes and
// quotes) as Windows-1252 text, for the characters that the libraries have no fallback for.

#include <span>

namespace glyphsmith::bestfit {

/// One row of the table: every character from `first` to `last` becomes `fit`, a text
/// whose characters are all in Windows-1252 (empty for an invisible character).
struct TableRow
{
    char32_t first;
    char32_t last;
    const char16_t *fit;
};

/// Every row, sorted by `first`, no two overlapping.
std::span<const TableRow> table();

/// The table's text for a character, or nullptr when the table has none.
const char16_t *tableFit(char32_t ch);

} // namespace glyphsmith::bestfit
