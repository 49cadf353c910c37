#pragma once

#include "effects/framelines.h"

#include <QDialog>

class QComboBox;
class QDialogButtonBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace glyphsmith {

/// Tools > Frame Lines: the style (a built-in one, or custom corners and edges), where the
/// lines sit inside, the padding, and on which lines. Its controls are named for the tests:
/// cboStyle (the built-in styles, then "Custom"), txtCorners, txtEdges, optLeft, optCentre,
/// optRight, spnPadding, optSelectedLines, optWholeText, lblProblem.
class FrameLinesDialog : public QDialog
{
    Q_OBJECT
public:
    /// `selection` tells whether there are selected lines to offer.
    explicit FrameLinesDialog(bool selection, QWidget *parent = nullptr);

    /// The choices as they stand; false with the reason in `problem` when the custom
    /// corners or edges are not glyphs a frame can use (OK is disabled then).
    bool options(FrameOptions *options, QString *problem = nullptr) const;
    void setOptions(const FrameOptions &options);

    /// True when only the lines of the selection are framed.
    bool selectedLinesOnly() const;

private:
    void check();

    QComboBox *m_style;
    QLineEdit *m_corners;
    QLineEdit *m_edges;
    QRadioButton *m_left;
    QRadioButton *m_centre;
    QRadioButton *m_right;
    QDoubleSpinBox *m_padding;
    QRadioButton *m_selectedLines;
    QRadioButton *m_wholeText;
    QLabel *m_problem;
    QDialogButtonBox *m_buttons;
};

} // namespace glyphsmith
