/*
 * Turns the "|"-separated Filter into Qt name filters and picks the one FilterIndex names.
 */
#include "commondialog.h"

namespace glyphsmith {

QStringList CommonDialog::nameFilters() const
{
    QStringList out;
    const QStringList parts = Filter.split(QLatin1Char('|'));
    // Parts are read in pairs, so a trailing description without a pattern is dropped:
    // "Text|*.txt|All" gives the one filter "Text (*.txt)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString &p : patterns) {
            p = p.trimmed();
            if (p == QLatin1String("*.*"))
                p = QStringLiteral("*");
        }
        // The dialog hides this trailing group and shows the description as written.
        out.append(parts[i] + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')'));
    }
    return out;
}

QString CommonDialog::selectedNameFilter() const
{
    const QStringList filters = nameFilters();
    if (filters.isEmpty())
        return {};
    const int index = (FilterIndex >= 1 && FilterIndex <= filters.size()) ? FilterIndex : 1;
    return filters[index - 1];
}

} // namespace glyphsmith
