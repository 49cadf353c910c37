/*
 * Runs the Picture to Glyphs dialog. Each control change calls convert, which reads the controls
 * through options() and checks the picture and the options. It then asks PictureConversion for
 * art, using a glyph bank taken from a small cache. The converted signal reaches showArt, which
 * renders the preview; any failure goes through showProblem instead. Both paths end in
 * enableButtons. setOptions sets m_settingOptions so that loading many controls asks for a
 * conversion only once. accept makes the pending conversion finish before the dialog closes.
 */
#include "picturedialog.h"

#include "picture/glyphbank.h"
#include "picture/pictureconversion.h"
#include "picture/picturefile.h"
#include "render/linewidths.h"
#include "render/render.h"
#include "text/codec.h"
#include "text/programtext.h"
#include "widgets/choices.h"
#include "widgets/commondialog.h"
#include "widgets/prompter.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <functional>

namespace glyphsmith {
namespace {

// Brightness and contrast run from -1 to 1 in hundredths; gamma from 0.2 to 5 on a
// logarithmic slider, 1 in its middle, so that lightening and darkening move alike.
constexpr int kSliderSteps = 100;
// Gamma is 5 raised to position / 100, so slider positions -100, 0 and 100 give 0.2, 1 and 5.
constexpr double kGammaBase = 5;

// Position 50, for example, gives the square root of 5, about 2.24.
double gammaOf(int position)
{
    return std::pow(kGammaBase, double(position) / kSliderSteps);
}

// Inverse of gammaOf: gamma is clamped to 0.2 to 5, then its base-5 logarithm is taken, multiplied
// by 100 and rounded. A gamma of 2 gives log5(2) = 0.43, so position 43.
int positionOfGamma(double gamma)
{
    return int(std::lround(std::log(std::clamp(gamma, 1 / kGammaBase, kGammaBase)) / std::log(kGammaBase) *
                           kSliderSteps));
}

// Clamps to -1 to 1, then multiplies by 100 and rounds: 0.256 gives 26, and 3 gives 100.
int positionOf(double value)
{
    return int(std::lround(std::clamp(value, -1.0, 1.0) * kSliderSteps));
}

// A dark chat theme's text and background, for the preview of inverted art.
const QColor kDarkPaper(0x31, 0x33, 0x38);
const QColor kLightInk(0xdb, 0xde, 0xe1);

// Adds a form row holding a slider from -100 to 100 and a label that shows valueText of the
// slider's position. The label follows each valueChanged. The row's label becomes the slider's
// buddy, so its mnemonic moves focus to the slider.
QSlider *addSlider(QFormLayout *form, const char *name, const QString &label,
                   const std::function<QString(int)> &valueText)
{
    auto *slider = new QSlider(Qt::Horizontal);
    slider->setObjectName(QLatin1String(name));
    slider->setRange(-kSliderSteps, kSliderSteps);
    slider->setPageStep(kSliderSteps / 10);
    // The label starts at valueText(0) because a new slider's value is 0, which lies inside its
    // range.
    auto *value = new QLabel(valueText(0));
    // Reserving the width of "-0.00" keeps the slider's length steady while the shown value
    // changes.
    value->setMinimumWidth(value->fontMetrics().horizontalAdvance(QStringLiteral("-0.00")));
    QObject::connect(slider, &QSlider::valueChanged, value,
                     [value, valueText](int position) { value->setText(valueText(position)); });
    auto *row = new QHBoxLayout;
    row->addWidget(slider, 1);
    row->addWidget(value);
    form->addRow(label, row);
    // Adding the row with a string makes the form create a QLabel for it, so the cast finds that
    // label.
    qobject_cast<QLabel *>(form->labelForField(row))->setBuddy(slider);
    return slider;
}

// Position 25 gives "+0.25", and -100 gives "-1.00".
QString signedHundredths(int position)
{
    return QString::asprintf("%+.2f", double(position) / kSliderSteps);
}

} // namespace

PictureDialog::PictureDialog(const LineMeasure &measure, Prompter &prompter, bool document,
                             const QString &folder, QWidget *parent)
    : QDialog(parent), m_measure(measure), m_prompter(prompter), m_document(document), m_folder(folder),
      m_conversion(new PictureConversion(this))
{
    setObjectName(QStringLiteral("dlgPicture"));
    setWindowTitle(QStringLiteral("Picture to Glyphs"));
    // Only the line height of a one-glyph bank is kept. pictureLineCount needs it to report how
    // many lines the art will take.
    m_lineHeight = makeGlyphBank(" ", m_measure.pointSize(), m_measure).lineHeight;

    m_file = new QLineEdit;
    m_file->setObjectName(QStringLiteral("txtFile"));
    auto *fileLabel = new QLabel(QStringLiteral("&Picture:"));
    fileLabel->setBuddy(m_file);
    auto *browse = new QPushButton(QStringLiteral("&Browse\u2026"));
    browse->setObjectName(QStringLiteral("cmdBrowse"));
    // Only Insert may answer Enter, so Browse is kept from becoming the default.
    browse->setAutoDefault(false);
    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(fileLabel);
    fileRow->addWidget(m_file, 1);
    fileRow->addWidget(browse);

    m_message = new QLabel;
    m_message->setObjectName(QStringLiteral("lblMessage"));
    m_message->setWordWrap(true);
    m_message->setTextFormat(Qt::PlainText);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Cancel);
    // Both answers accept the dialog and say where the art goes: their own roles, so that
    // the target is set before accept() runs.
    m_insert = buttons->addButton(QStringLiteral("&Insert"), QDialogButtonBox::ActionRole);
    m_insert->setObjectName(QStringLiteral("cmdInsert"));
    m_newDocument = buttons->addButton(QStringLiteral("&New Document"), QDialogButtonBox::ActionRole);
    m_newDocument->setObjectName(QStringLiteral("cmdNewDocument"));
    m_newDocument->setAutoDefault(false);
    connect(m_insert, &QPushButton::clicked, this, [this] {
        m_target = Target::Caret;
        accept();
    });
    connect(m_newDocument, &QPushButton::clicked, this, [this] {
        m_target = Target::NewDocument;
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *middle = new QHBoxLayout;
    middle->addWidget(makeControls());
    middle->addWidget(makePreview(), 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(fileRow);
    layout->addLayout(middle, 1);
    layout->addWidget(m_message);
    layout->addWidget(buttons);
    // Enter's answer; made the default once the button is inside the dialog, which
    // otherwise gives the part to the first button of its focus chain when shown.
    m_insert->setDefault(true);

    connect(browse, &QPushButton::clicked, this, &PictureDialog::browse);
    // Leaving or confirming the file field reads the typed path as a picture.
    connect(m_file, &QLineEdit::editingFinished, this, [this] { setPath(m_file->text()); });
    connect(m_conversion, &PictureConversion::converted, this, &PictureDialog::showArt);
    // The first convert runs with no picture, which clears the preview and leaves the answers
    // disabled.
    convert();
}

PictureDialog::~PictureDialog()
{
    // The worker stops before the dialog's parts go.
    delete m_conversion;
}

QWidget *PictureDialog::makeControls()
{
    auto *controls = new QWidget;
    auto *form = new QFormLayout(controls);
    form->setContentsMargins(0, 0, 0, 0);

    // The width in pixels; its range and its starting value come from the picture code's own
    // limits and defaults.
    m_width = new QSpinBox;
    m_width->setObjectName(QStringLiteral("spnWidth"));
    m_width->setRange(kMinPictureWidth, kMaxPictureWidth);
    m_width->setValue(PictureOptions().width);
    m_width->setSuffix(QStringLiteral(" px"));
    form->addRow(QStringLiteral("&Width:"), m_width);
    m_lines = new QLabel;
    m_lines->setObjectName(QStringLiteral("lblLines"));
    form->addRow(QStringLiteral("Lines:"), m_lines);

    auto *glyphs = new QVBoxLayout;
    auto *glyphGroup = new QButtonGroup(this);
    m_ascii = addOption("optAscii", QStringLiteral("&ASCII"), glyphGroup, glyphs);
    m_cp1252 = addOption("optCp1252", QStringLiteral("&Every Windows-1252 glyph"), glyphGroup, glyphs);
    auto *ownRow = new QHBoxLayout;
    m_own = addOption("optOwn", QStringLiteral("T&hese glyphs:"), glyphGroup, ownRow);
    m_glyphs = new QLineEdit;
    m_glyphs->setObjectName(QStringLiteral("txtGlyphs"));
    m_glyphs->setMinimumWidth(m_glyphs->fontMetrics().horizontalAdvance(QLatin1Char('x')) * 16);
    ownRow->addWidget(m_glyphs, 1);
    glyphs->addLayout(ownRow);
    // The defaults are checked before the toggles are connected below, so building the controls
    // asks for no conversion.
    m_cp1252->setChecked(true);
    form->addRow(QStringLiteral("Glyphs:"), glyphs);

    m_brightness = addSlider(form, "sldBrightness", QStringLiteral("B&rightness:"), signedHundredths);
    m_contrast = addSlider(form, "sldContrast", QStringLiteral("&Contrast:"), signedHundredths);
    m_gamma = addSlider(form, "sldGamma", QStringLiteral("&Gamma:"),
                        [](int position) { return QString::number(gammaOf(position), 'f', 2); });
    m_invert = new QCheckBox(QStringLiteral("In&vert, for dark chat themes"));
    m_invert->setObjectName(QStringLiteral("chkInvert"));
    form->addRow(QString(), m_invert);

    auto *emphasis = new QHBoxLayout;
    auto *emphasisGroup = new QButtonGroup(this);
    m_tone = addOption("optTone", QStringLiteral("&Tone"), emphasisGroup, emphasis);
    m_edges = addOption("optEdges", QStringLiteral("E&dges"), emphasisGroup, emphasis);
    m_tone->setChecked(true);
    form->addRow(QStringLiteral("Emphasis:"), emphasis);

    // Every change asks for a new conversion; the newest wins.
    connect(m_width, &QSpinBox::valueChanged, this, &PictureDialog::convert);
    for (QSlider *slider : {m_brightness, m_contrast, m_gamma})
        connect(slider, &QSlider::valueChanged, this, &PictureDialog::convert);
    // buttonToggled fires once for the button turned off and once for the button turned on.
    // Reacting only to the turn-on gives one conversion per change of choice.
    for (QButtonGroup *group : {glyphGroup, emphasisGroup})
        connect(group, &QButtonGroup::buttonToggled, this, [this](QAbstractButton *, bool on) {
            if (on)
                convert();
        });
    connect(m_invert, &QCheckBox::toggled, this, &PictureDialog::convert);
    // Editing the own glyphs only matters when that choice is checked; otherwise the text is
    // ignored until it is.
    connect(m_glyphs, &QLineEdit::textChanged, this, [this] {
        if (m_own->isChecked())
            convert();
    });
    // Typing glyphs of one's own chooses them.
    connect(m_glyphs, &QLineEdit::textEdited, m_own, [this] { m_own->setChecked(true); });
    return controls;
}

// The preview is a label inside a resizable scroll area. autoFillBackground paints the label's
// Window color, which showArt sets to the art's paper, over the whole visible area.
QWidget *PictureDialog::makePreview()
{
    m_preview = new QLabel;
    m_preview->setObjectName(QStringLiteral("picPreview"));
    m_preview->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_preview->setAutoFillBackground(true); // the art's paper, beyond the art too
    auto *scroll = new QScrollArea;
    scroll->setWidget(m_preview);
    scroll->setWidgetResizable(true);
    scroll->setMinimumSize(480, 320);
    scroll->setBackgroundRole(QPalette::Base);
    return scroll;
}

// Returns whether a picture is loaded for path. The same path is read only once when it was read
// successfully; a path that failed is read again on each call.
bool PictureDialog::setPath(const QString &path)
{
    if (m_file->text() != path)
        m_file->setText(path);
    // A picture is read once; one that could not be read is tried again.
    if (path == m_picturePath && !m_picture.isNull())
        return true;
    m_picturePath = path;
    // Clearing the old picture first means a failed read leaves no picture, with m_readProblem
    // holding the reason.
    m_picture = QImage();
    m_readProblem.clear();
    if (!path.isEmpty()) {
        // Read once here, on the windows' thread: a camera's 16 megapixels take a good
        // half second, which the pointer shows.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        QImage picture;
        if (readPicture(path, &picture, &m_readProblem))
            m_picture = std::move(picture);
        QApplication::restoreOverrideCursor();
    }
    // Converts even when the picture did not change, so the line count and the preview follow the
    // current controls.
    convert();
    return !m_picture.isNull();
}

QString PictureDialog::path() const
{
    return m_file->text();
}

// Each control set here would call convert on its own; m_settingOptions holds them back so that
// only the convert at the end asks for art.
void PictureDialog::setOptions(const PictureOptions &options)
{
    m_settingOptions = true;
    m_width->setValue(options.width);
    (options.glyphs == GlyphSetKind::Ascii ? m_ascii
     : options.glyphs == GlyphSetKind::Own ? m_own
                                           : m_cp1252)
        ->setChecked(true);
    m_glyphs->setText(cp1252::decode(options.ownGlyphs));
    m_brightness->setValue(positionOf(options.brightness));
    m_contrast->setValue(positionOf(options.contrast));
    m_gamma->setValue(positionOfGamma(options.gamma));
    m_invert->setChecked(options.invert);
    (options.emphasis == PictureEmphasis::Edges ? m_edges : m_tone)->setChecked(true);
    m_settingOptions = false;
    convert();
}

// Reads the controls into PictureOptions, with the font size taken from the measure so that the
// art matches the document.
PictureOptions PictureDialog::options() const
{
    PictureOptions options;
    options.width = m_width->value();
    options.fontSize = m_measure.pointSize();
    options.glyphs = m_ascii->isChecked() ? GlyphSetKind::Ascii
                     : m_own->isChecked() ? GlyphSetKind::Own
                                          : GlyphSetKind::Windows1252;
    // Characters that Windows-1252 lacks are left out, as glyphsmith-cli picture does.
    for (const char32_t c : m_glyphs->text().toUcs4()) {
        const int byte = cp1252::fromUnicode(c);
        if (byte >= 0)
            options.ownGlyphs += char(byte);
    }
    options.brightness = double(m_brightness->value()) / kSliderSteps;
    options.contrast = double(m_contrast->value()) / kSliderSteps;
    options.gamma = gammaOf(m_gamma->value());
    options.invert = m_invert->isChecked();
    options.emphasis = m_edges->isChecked() ? PictureEmphasis::Edges : PictureEmphasis::Tone;
    return options;
}

bool PictureDialog::converting() const
{
    return m_conversion->busy();
}

QString PictureDialog::message() const
{
    return m_message->text();
}

// Keeps at most kKeptBanks glyph banks, most recently used first. A hit is rotated to the front,
// keeping the others in order. A miss drops the last bank when the cache is full, then builds a
// new one and puts it first. The result is always the front entry.
std::shared_ptr<const GlyphBank> PictureDialog::bank(const QByteArray &glyphs)
{
    // Drawing a set's glyphs and measuring their pairs is the slow part of a change of the
    // set: the sliders and the width keep the bank, and the last few sets stay at hand, so
    // that going back to ASCII or every glyph costs nothing.
    const auto kept = std::find_if(m_banks.begin(), m_banks.end(),
                                   [&](const KeptBank &bank) { return bank.glyphs == glyphs; });
    if (kept != m_banks.end()) {
        std::rotate(m_banks.begin(), kept, kept + 1);
    } else {
        if (m_banks.size() == kKeptBanks)
            m_banks.pop_back();
        // The bank is shared as const, so the worker and the cache can both hold it while later
        // requests replace it.
        m_banks.insert(m_banks.begin(), {glyphs, std::make_shared<const GlyphBank>(makeGlyphBank(
                                                     glyphs, m_measure.pointSize(), m_measure))});
    }
    return m_banks.front().bank;
}

// Asks for the art of the options as they stand; the preview keeps the last art until the
// new one arrives.
void PictureDialog::convert()
{
    if (m_settingOptions)
        return;
    // The old art is forgotten at once: until the new art arrives, the answers stay enabled only
    // through converting().
    m_art.clear();
    m_problem.clear();
    const PictureOptions chosen = options();
    // The line count follows the width even when a problem below stops the conversion.
    m_lines->setText(m_picture.isNull()
                         ? QString()
                         : QString::number(pictureLineCount(m_picture.width(), m_picture.height(),
                                                            chosen.width, m_lineHeight)));
    // Problems are checked in order: the read problem first, then the options, then the glyph set.
    // Only the first one found is shown.
    if (!m_readProblem.isEmpty())
        return showProblem(m_readProblem);
    QString problem = checkPictureOptions(chosen);
    if (!problem.isEmpty())
        return showProblem(problem);
    const QByteArray glyphs = pictureGlyphs(chosen, &problem);
    if (glyphs.isEmpty())
        return showProblem(problem);
    m_message->clear();
    // With no picture, any pending request is dropped so that a late result cannot bring back an
    // old preview.
    if (m_picture.isNull()) {
        m_conversion->cancel();
        m_preview->clear();
        Q_EMIT previewChanged();
    } else {
        m_conversion->request(m_picture, chosen, bank(glyphs));
    }
    enableButtons();
}

// Replaces the preview with new art. An error in the art goes to showProblem. A render error only
// shows as the message, and the art text is still kept for accept.
void PictureDialog::showArt(const PictureArt &art)
{
    if (!art.error.isEmpty())
        return showProblem(art.error);
    m_art = pictureText(art.lines);
    RenderStyle style;
    style.fontSize = m_measure.pointSize();
    // Inverted art is previewed as light glyphs on a dark chat background; otherwise RenderStyle's
    // own colors are used.
    if (m_invert->isChecked()) {
        style.foreground = kLightInk;
        style.background = kDarkPaper;
    }
    // The label's Window color matches the art's paper, so the area beyond the rendered image
    // looks like the same page.
    QPalette paper = m_preview->palette();
    paper.setColor(QPalette::Window, style.background);
    m_preview->setPalette(paper);
    QString error;
    m_preview->setPixmap(QPixmap::fromImage(renderText(m_art, style, &error)));
    m_message->setText(error);
    enableButtons();
    Q_EMIT previewChanged();
}

// Cancelling first keeps a result already under way from replacing the problem.
void PictureDialog::showProblem(const QString &problem)
{
    m_conversion->cancel();
    m_problem = problem;
    m_art.clear();
    m_message->setText(problem);
    m_preview->clear();
    enableButtons();
    Q_EMIT previewChanged();
}

// Both answers need no problem and a loaded picture, plus either art or a running conversion.
// Insert also needs m_document.
void PictureDialog::enableButtons()
{
    // While a conversion runs, the answers stay as they were: accept() waits for it.
    const bool ready = m_problem.isEmpty() && !m_picture.isNull() && (!m_art.isEmpty() || converting());
    m_insert->setEnabled(m_document && ready);
    m_newDocument->setEnabled(ready);
}

// Starts in the picture's folder, or in m_folder when no picture path is set. Cancelling, or an
// empty file name, changes nothing.
void PictureDialog::browse()
{
    // A dialog of its own, starting at the picture's folder or where the shared one would.
    CommonDialog dialog;
    dialog.DialogTitle = QString::fromUtf8(kProgramTitle) + QStringLiteral(" - Picture to Glyphs");
    dialog.Filter = pictureFilter();
    dialog.FilterIndex = 1;
    dialog.InitDir = m_picturePath.isEmpty() ? m_folder : QFileInfo(m_picturePath).absolutePath();
    if (!m_prompter.showOpen(this, dialog) || dialog.FileName.isEmpty())
        return;
    setPath(dialog.FileName);
}

// Runs for both answers, after m_target is set. setPath reads any newly typed path, and finish
// completes the pending conversion at once, so showArt has run before the check. The dialog closes
// only when the chosen answer's button is enabled and there is art.
void PictureDialog::accept()
{
    // Enter in the file's field reads the picture typed there first.
    setPath(m_file->text());
    m_conversion->finish();
    const bool ready = m_target == Target::Caret ? m_insert->isEnabled() : m_newDocument->isEnabled();
    if (ready && !m_art.isEmpty())
        QDialog::accept();
}

} // namespace glyphsmith
