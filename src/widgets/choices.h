#pragma once

#include <QString>

class QButtonGroup;
class QFormLayout;
class QLayout;
class QRadioButton;
class QWidget;

namespace glyphsmith {

/// A radio button named `name` with `caption`, one of `group`, put into `layout`.
QRadioButton *addOption(const char *name, const QString &caption, QButtonGroup *group, QLayout *layout);

/// The choice of the lines a command works on, as a row `label` of `form`: the selected
/// lines (`optSelectedLines`, offered only when there is a `selection`, and then chosen) or
/// the whole text (`optWholeText`).
struct LineScope
{
    QRadioButton *selectedLines;
    QRadioButton *wholeText;
};
LineScope addLineScope(QFormLayout *form, QWidget *dialog, const QString &label,
                       const QString &selectedCaption, bool selection);

} // namespace glyphsmith
