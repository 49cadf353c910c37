#pragma once

#include "effects/pictureart.h"

#include <QDialog>
#include <QImage>

#include <memory>
#include <vector>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;

namespace glyphsmith {

class LineMeasure;
class PictureConversion;
class Prompter;

/// Tools > Picture to Glyphs: a picture chosen (typed, or through Browse), the width in
/// pixels with the number of lines it makes, the glyph set, brightness, contrast, gamma,
/// Invert and the emphasis, and a preview drawn in the document font that follows every
/// change, made on a worker thread (the newest change wins). A picture that cannot be read,
/// an empty glyph set or a picture too large for the width are said in the dialog, and
/// nothing can be inserted. Insert (the default) or New Document accept the dialog.
/// Its controls are named for the tests: txtFile, cmdBrowse, spnWidth, lblLines, optAscii,
/// optCp1252, optOwn, txtGlyphs, sldBrightness, sldContrast, sldGamma, chkInvert, optTone,
/// optEdges, picPreview, lblMessage, cmdInsert, cmdNewDocument.
class PictureDialog : public QDialog
{
    Q_OBJECT
public:
    /// Where the glyph art goes.
    enum class Target { Caret, NewDocument };

    /// `measure` is the document font's; `document` tells whether there is a document to
    /// insert into; `folder` is where Browse starts.
    PictureDialog(const LineMeasure &measure, Prompter &prompter, bool document, const QString &folder,
                  QWidget *parent = nullptr);
    ~PictureDialog() override;

    /// Reads the picture at `path` (once; the same path again reads nothing); false, with
    /// the problem in the message, when it cannot be read.
    bool setPath(const QString &path);
    /// The picture's path as typed.
    QString path() const;

    void setOptions(const PictureOptions &options);
    /// The options as the controls stand.
    PictureOptions options() const;

    /// The glyph art of the options as they stand (lines ended by CR LF) once its conversion
    /// has arrived; empty while there is none.
    const QByteArray &art() const { return m_art; }
    /// True while a conversion the preview waits for runs.
    bool converting() const;
    /// What the dialog says under the preview: a problem, or nothing.
    QString message() const;
    Target target() const { return m_target; }

    /// Insert and New Document: the conversion of the options as they stand is waited for
    /// (or made) first, and the dialog stays open when it fails.
    void accept() override;

Q_SIGNALS:
    /// The preview shows a new conversion, or a problem.
    void previewChanged();

private:
    QWidget *makeControls();
    QWidget *makePreview();
    void browse();
    void convert();
    void showArt(const PictureArt &art);
    void showProblem(const QString &problem);
    void enableButtons();
    std::shared_ptr<const GlyphBank> bank(const QByteArray &glyphs);

    const LineMeasure &m_measure;
    Prompter &m_prompter;
    const bool m_document;
    QString m_folder;
    PictureConversion *m_conversion;

    QLineEdit *m_file;
    QSpinBox *m_width;
    QLabel *m_lines;
    QRadioButton *m_ascii;
    QRadioButton *m_cp1252;
    QRadioButton *m_own;
    QLineEdit *m_glyphs;
    QSlider *m_brightness;
    QSlider *m_contrast;
    QSlider *m_gamma;
    QCheckBox *m_invert;
    QRadioButton *m_tone;
    QRadioButton *m_edges;
    QLabel *m_preview;
    QLabel *m_message;
    QPushButton *m_insert;
    QPushButton *m_newDocument;

    QString m_picturePath; // of m_picture, once read
    QImage m_picture;
    QString m_readProblem; // why m_picturePath could not be read
    QString m_problem;     // what keeps the art from being made, until the next change
    QByteArray m_art;
    Target m_target = Target::Caret;
    // The glyph banks of the last sets, the newest first.
    struct KeptBank
    {
        QByteArray glyphs;
        std::shared_ptr<const GlyphBank> bank;
    };
    static constexpr std::size_t kKeptBanks = 3;
    std::vector<KeptBank> m_banks;
    int m_lineHeight = 0;
    bool m_settingOptions = false; // the controls are being set: one conversion at the end
};

} // namespace glyphsmith
