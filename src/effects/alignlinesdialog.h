#pragma once

#include "effects/linelayout.h"

#include <QDialog>

class QComboBox;
class QDoubleSpinBox;
class QRadioButton;

namespace glyphsmith {

/// Tools > Align Lines: which edge, against what width, with which blank, and on which
/// lines. Its controls are named for the tests: optLeft, optCentre, optRight, optWidest,
/// optWidth, spnWidth, cboFiller, optSelectedLines, optWholeText.
class AlignLinesDialog : public QDialog
{
    Q_OBJECT
public:
    /// `widest` is the width of the widest line that would be aligned, in pixels, and
    /// `blank` a blank's; `selection` tells whether there are selected lines to offer.
    AlignLinesDialog(double widest, double blank, bool selection, QWidget *parent = nullptr);

    /// The largest width that may be given, in pixels.
    static constexpr double kMaxWidth = 32767;

    /// The choices as they stand; a width of 0 means the widest line's.
    AlignOptions options() const;
    void setOptions(const AlignOptions &options);

    /// True when only the lines of the selection are aligned.
    bool selectedLinesOnly() const;

private:
    QRadioButton *m_left;
    QRadioButton *m_centre;
    QRadioButton *m_right;
    QRadioButton *m_widest;
    QRadioButton *m_givenWidth;
    QDoubleSpinBox *m_width;
    QComboBox *m_filler;
    QRadioButton *m_selectedLines;
    QRadioButton *m_wholeText;
};

} // namespace glyphsmith
