/*
 * Builds the Frame Lines dialog and turns its controls into FrameOptions and back. setOptions
 * fills the controls from a FrameOptions, and options reads them back: it takes a built-in style
 * by its combo index, or builds a custom one from the two edits through glyphs and then
 * customFrameStyle. check runs at the end of setOptions and on every change of the style combo or
 * of either edit. It enables the edits only for the Custom item and shows the problem options
 * reports, disabling OK, while the choices cannot make a frame.
 */
#include "framelinesdialog.h"

#include "widgets/choices.h"

#include "text/codec.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace glyphsmith {
namespace {

// A line edit for at most `length` characters, sized to three 'W' advances more than that, so the
// four corners get seven 'W' widths and the two edges five.
QLineEdit *glyphsEdit(const char *name, int length)
{
    auto *edit = new QLineEdit;
    edit->setObjectName(QLatin1String(name));
    edit->setMaxLength(length);
    edit->setFixedWidth(edit->fontMetrics().horizontalAdvance(QLatin1Char('W')) * (length + 3));
    return edit;
}

// The Windows-1252 bytes of what an edit holds, or false having said which character is
// not one.
bool glyphs(const QString &text, QByteArray *bytes, QString *problem)
{
    // Works by code points, so a character outside the Basic Multilingual Plane is named whole in
    // the problem rather than as two halves; bytes are appended to what `bytes` already holds, and
    // on failure those before the bad character stay there.
    for (const char32_t ch : text.toUcs4()) {
        const int byte = cp1252::fromUnicode(ch);
        if (byte < 0) {
            *problem =
                QStringLiteral("\"%1\" is not a character of Windows-1252").arg(QString::fromUcs4(&ch, 1));
            return false;
        }
        bytes->append(char(byte));
    }
    return true;
}

} // namespace

FrameLinesDialog::FrameLinesDialog(bool selection, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgFrameLines"));
    setWindowTitle(QStringLiteral("Frame Lines"));
    auto *form = new QFormLayout;

    m_style = new QComboBox;
    m_style->setObjectName(QStringLiteral("cboStyle"));
    // One item per built-in style, in their order, so an item's index is that style's index in
    // builtInFrameStyles; options and check rely on this, with Custom as the single item after
    // them.
    for (const FrameStyle &style : builtInFrameStyles())
        m_style->addItem(QStringLiteral("%1   %2").arg(QLatin1String(style.name),
                                                       cp1252::decode(frameStyleGlyphs(style))));
    m_style->addItem(QStringLiteral("Custom"));
    form->addRow(QStringLiteral("&Style:"), m_style);

    auto *custom = new QHBoxLayout;
    m_corners = glyphsEdit("txtCorners", 4);
    m_edges = glyphsEdit("txtEdges", 2);
    auto *cornersLabel = new QLabel(QStringLiteral("C&orners:"));
    cornersLabel->setBuddy(m_corners);
    auto *edgesLabel = new QLabel(QStringLiteral("&Edges:"));
    edgesLabel->setBuddy(m_edges);
    custom->addWidget(cornersLabel);
    custom->addWidget(m_corners);
    custom->addWidget(edgesLabel);
    custom->addWidget(m_edges);
    custom->addStretch();
    form->addRow(QStringLiteral("Custom:"), custom);

    auto *edges = new QHBoxLayout;
    auto *edgeGroup = new QButtonGroup(this);
    m_left = addOption("optLeft", QStringLiteral("&Left"), edgeGroup, edges);
    m_centre = addOption("optCentre", QStringLiteral("&Centre"), edgeGroup, edges);
    m_right = addOption("optRight", QStringLiteral("&Right"), edgeGroup, edges);
    form->addRow(QStringLiteral("Lines sit:"), edges);

    m_padding = new QDoubleSpinBox;
    m_padding->setObjectName(QStringLiteral("spnPadding"));
    // Whole pixels only, from zero up to the largest padding the effect accepts.
    m_padding->setRange(0, kMaxFramePadding);
    m_padding->setDecimals(0);
    m_padding->setSuffix(QStringLiteral(" px"));
    form->addRow(QStringLiteral("&Padding:"), m_padding);

    const LineScope scope =
        addLineScope(form, this, QStringLiteral("Frame:"), QStringLiteral("Selected l&ines"), selection);
    m_selectedLines = scope.selectedLines;
    m_wholeText = scope.wholeText;

    auto *note = new QLabel(QStringLiteral(
        "Corners: top left, top right, bottom left, bottom right. Edges: the one along the top and "
        "bottom, then the one down the sides. Blanks go in whole, so every right border starts within "
        "half a space of the same place: the best that blanks can do. Lines that already have a frame "
        "of a known style get a new one in its place."));
    note->setObjectName(QStringLiteral("lblNote"));
    note->setWordWrap(true);
    m_problem = new QLabel;
    m_problem->setObjectName(QStringLiteral("lblProblem"));
    m_problem->setWordWrap(true);

    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(note);
    layout->addWidget(m_problem);
    layout->addWidget(m_buttons);

    // Only the style and the two edits rerun check: options can fail only in its custom branch,
    // which the alignment and padding do not reach.
    connect(m_style, &QComboBox::currentIndexChanged, this, &FrameLinesDialog::check);
    connect(m_corners, &QLineEdit::textChanged, this, &FrameLinesDialog::check);
    connect(m_edges, &QLineEdit::textChanged, this, &FrameLinesDialog::check);
    // The default options carry an empty style name, so this selects Custom with corners "++++"
    // and edges "-|", even though those glyphs equal the ascii style's.
    setOptions(FrameOptions());
}

bool FrameLinesDialog::options(FrameOptions *options, QString *problem) const
{
    QString said;
    FrameOptions chosen;
    // With no button checked the choice falls back to Left.
    chosen.align = m_centre->isChecked()  ? AlignEdge::Centre
                   : m_right->isChecked() ? AlignEdge::Right
                                          : AlignEdge::Left;
    chosen.padding = m_padding->value();
    const int index = m_style->currentIndex();
    bool ok = true;
    // Any index past the built-in styles, that is the Custom item, goes to the custom branch.
    if (index >= 0 && index < builtInFrameStyles().size()) {
        chosen.style = builtInFrameStyles().at(index);
    } else {
        QByteArray corners, edges;
        // The && stops at the first failure, so `said` holds one reason: a character of the
        // corners first, then of the edges, then customFrameStyle's counts and glyph checks.
        ok = glyphs(m_corners->text(), &corners, &said) && glyphs(m_edges->text(), &edges, &said) &&
             customFrameStyle(corners, edges, &chosen.style, &said);
    }
    // Written on success too, then empty, which lets check clear the label.
    if (problem)
        *problem = said;
    // On failure the caller's options are left as they were.
    if (ok)
        *options = chosen;
    return ok;
}

void FrameLinesDialog::setOptions(const FrameOptions &options)
{
    // indexOf uses FrameStyle's operator==, which compares glyphs only; a style without a name
    // still counts as custom even when its glyphs equal a built-in one's.
    const qsizetype builtIn = builtInFrameStyles().indexOf(options.style);
    const bool custom = options.style.name.isEmpty() || builtIn < 0;
    m_style->setCurrentIndex(custom ? int(builtInFrameStyles().size()) : int(builtIn));
    const FrameStyle &s = options.style;
    // The edits are filled for built-in styles as well, so switching to Custom afterwards starts
    // from that style's glyphs.
    m_corners->setText(cp1252::decode(
        QByteArray().append(s.topLeft).append(s.topRight).append(s.bottomLeft).append(s.bottomRight)));
    // The edges edit shows top and left only, the two glyphs customFrameStyle takes, making bottom
    // equal top and right equal left.
    m_edges->setText(cp1252::decode(QByteArray().append(s.top).append(s.left)));
    (options.align == AlignEdge::Centre  ? m_centre
     : options.align == AlignEdge::Right ? m_right
                                         : m_left)
        ->setChecked(true);
    m_padding->setValue(options.padding);
    // Run last so the enabled edits, the problem label and OK match every value just set.
    check();
}

bool FrameLinesDialog::selectedLinesOnly() const
{
    return m_selectedLines->isChecked();
}

void FrameLinesDialog::check()
{
    // The Custom item is the one at index builtInFrameStyles().size().
    const bool custom = m_style->currentIndex() == builtInFrameStyles().size();
    m_corners->setEnabled(custom);
    m_edges->setEnabled(custom);
    FrameOptions chosen;
    QString problem;
    const bool ok = options(&chosen, &problem);
    m_problem->setText(problem);
    m_problem->setVisible(!ok);
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(ok);
}

} // namespace glyphsmith
