/*
 * Builds the Align Lines dialog and converts between its controls and an AlignOptions. The
 * constructor lays out the edge radios, the widest-or-given width radios with their spin box, the
 * filler combo, the line-scope radios and a note. It ends with setOptions, so the starting choices
 * come from a default AlignOptions. options() reads the controls back into an AlignOptions, and
 * setOptions writes one onto them.
 */
#include "alignlinesdialog.h"

#include "widgets/choices.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>

namespace glyphsmith {

AlignLinesDialog::AlignLinesDialog(double widest, double blank, bool selection, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgAlignLines"));
    setWindowTitle(QStringLiteral("Align Lines"));
    auto *form = new QFormLayout;

    auto *edges = new QHBoxLayout;
    auto *edgeGroup = new QButtonGroup(this);
    m_left = addOption("optLeft", QStringLiteral("&Left"), edgeGroup, edges);
    m_centre = addOption("optCentre", QStringLiteral("&Centre"), edgeGroup, edges);
    m_right = addOption("optRight", QStringLiteral("&Right"), edgeGroup, edges);
    form->addRow(QStringLiteral("Line up:"), edges);

    auto *widths = new QHBoxLayout;
    auto *widthGroup = new QButtonGroup(this);
    m_widest = addOption("optWidest", QStringLiteral("The &widest line (%1 px)").arg(std::lround(widest)),
                         widthGroup, widths);
    m_givenWidth = addOption("optWidth", QStringLiteral("&Width:"), widthGroup, widths);
    m_width = new QDoubleSpinBox;
    m_width->setObjectName(QStringLiteral("spnWidth"));
    m_width->setRange(1, kMaxWidth);
    m_width->setDecimals(0);
    m_width->setSuffix(QStringLiteral(" px"));
    // Rounded to whole pixels and raised to the range's floor of 1: a widest line of 0.4 px starts
    // the box at 1.
    m_width->setValue(std::max(1.0, std::round(widest)));
    widths->addWidget(m_width);
    form->addRow(QStringLiteral("Against:"), widths);
    // The spin box is enabled only while "Width" is checked.
    connect(m_givenWidth, &QRadioButton::toggled, m_width, &QWidget::setEnabled);
    // Editing the value picks "Width" by itself. Because this also fires on setValue, setOptions
    // has to set the radios after the value.
    connect(m_width, &QDoubleSpinBox::valueChanged, m_givenWidth, [this] { m_givenWidth->setChecked(true); });

    m_filler = new QComboBox;
    m_filler->setObjectName(QStringLiteral("cboFiller"));
    m_filler->addItem(QStringLiteral("Spaces"), QVariant::fromValue(int(' ')));
    // The byte goes through uchar so that it is stored as 160 and not as a negative int. options()
    // and setOptions turn it back into a char.
    m_filler->addItem(QStringLiteral("No-break spaces (for programs that join runs of spaces)"),
                      QVariant::fromValue(int(uchar('\xA0'))));
    form->addRow(QStringLiteral("&Fill with:"), m_filler);

    const LineScope scope =
        addLineScope(form, this, QStringLiteral("Align:"), QStringLiteral("&Selected lines"), selection);
    m_selectedLines = scope.selectedLines;
    m_wholeText = scope.wholeText;

    // Half a blank, with one decimal: a 5 px blank shows as "2.5 px".
    auto *note = new QLabel(
        QStringLiteral("Blanks go in whole, so each line comes within half a blank's width (%1 px) of its "
                       "place: the best that blanks can do. A line wider than the width stays as it is; "
                       "a tab inside a line moves only from tab stop to tab stop.")
            .arg(blank / 2, 0, 'f', 1));
    note->setObjectName(QStringLiteral("lblNote"));
    note->setWordWrap(true);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(note);
    layout->addWidget(buttons);
    setOptions({});
}

AlignOptions AlignLinesDialog::options() const
{
    AlignOptions options;
    // Left is the fallback whenever neither Centre nor Right is checked.
    options.edge = m_centre->isChecked()  ? AlignEdge::Centre
                   : m_right->isChecked() ? AlignEdge::Right
                                          : AlignEdge::Left;
    // 0 stands for the widest line, so the spin box's value is dropped unless "Width" is chosen.
    options.width = m_givenWidth->isChecked() ? m_width->value() : 0;
    options.filler = char(m_filler->currentData().toInt());
    return options;
}

void AlignLinesDialog::setOptions(const AlignOptions &options)
{
    (options.edge == AlignEdge::Centre  ? m_centre
     : options.edge == AlignEdge::Right ? m_right
                                        : m_left)
        ->setChecked(true);
    if (options.width > 0)
        m_width->setValue(std::min(options.width, kMaxWidth));
    (options.width > 0 ? m_givenWidth : m_widest)->setChecked(true);
    m_width->setEnabled(options.width > 0);
    // Any filler other than the no-break space falls back to spaces.
    m_filler->setCurrentIndex(options.filler == '\xA0' ? 1 : 0);
}

bool AlignLinesDialog::selectedLinesOnly() const
{
    return m_selectedLines->isChecked();
}

} // namespace glyphsmith
