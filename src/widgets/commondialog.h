#pragma once

#include <QString>
#include <QStringList>

namespace glyphsmith {

/// A file dialog's settings that outlive one use, like the common dialog control the
/// windows share: each command sets only what it needs and the rest stays as it was.
struct CommonDialog
{
    QString DialogTitle; ///< empty: the system's default title
    QString Filter;      ///< pairs of description and pattern, "|"-separated
    int FilterIndex = 0; ///< the preselected pair, from 1; 0 when never set
    QString FileName;    ///< the chosen file's full path, empty after a cancel
    QString InitDir;     ///< the folder shown first; empty: the system's choice

    /// The filter as Qt name filters: "description (patterns)". "*.*" becomes "*", so
    /// that files without an extension are listed too.
    QStringList nameFilters() const;

    /// The name filter of FilterIndex (the first one when it is not set or out of range).
    QString selectedNameFilter() const;
};

} // namespace glyphsmith
