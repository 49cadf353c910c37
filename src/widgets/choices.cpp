/*
 * Builds radio-button rows for dialogs: addOption makes one named button, joins it to a group and
 * puts it into a layout, and addLineScope calls it twice for the selected-lines or whole-text
 * choice of a form row.
 */
#include "choices.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QRadioButton>

namespace glyphsmith {

QRadioButton *addOption(const char *name, const QString &caption, QButtonGroup *group, QLayout *layout)
{
    auto *button = new QRadioButton(caption);
    button->setObjectName(QLatin1String(name));
    group->addButton(button);
    layout->addWidget(button);
    return button;
}

LineScope addLineScope(QFormLayout *form, QWidget *dialog, const QString &label,
                       const QString &selectedCaption, bool selection)
{
    auto *row = new QHBoxLayout;
    auto *group = new QButtonGroup(dialog);
    const LineScope scope{addOption("optSelectedLines", selectedCaption, group, row),
                          addOption("optWholeText", QStringLiteral("W&hole text"), group, row)};
    scope.selectedLines->setEnabled(selection);
    (selection ? scope.selectedLines : scope.wholeText)->setChecked(true);
    form->addRow(label, row);
    return scope;
}

} // namespace glyphsmith
