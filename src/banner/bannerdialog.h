#pragma once

#include "banner/figfont.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace glyphsmith {

class LineWidths;

/// Tools > Banner: a text typed, a font picked from the list, "Fit to the font" (on unless
/// told otherwise), and a preview in the document font that follows every key. A font that
/// cannot be read, or a banner beyond the limits, is said in the dialog and nothing can be
/// inserted. Its controls are named for the tests: txtText, lstFonts, chkFit, picPreview,
/// lblMessage, cmdInsert.
class BannerDialog : public QDialog
{
    Q_OBJECT
public:
    /// `widths` measures lines in the document font, for fitting.
    explicit BannerDialog(const LineWidths &widths, QWidget *parent = nullptr);

    void setText(const QString &text);
    /// Picks the font of that name; false when the list has none.
    bool setFontName(const QString &name);
    QString fontName() const;
    void setFitted(bool fitted);
    bool fitted() const;

    /// The banner as it would be inserted (Windows-1252, lines ended by CR LF); empty when
    /// there is nothing to insert.
    const QByteArray &banner() const { return m_banner; }
    /// What the dialog says under the preview: a problem, or the characters fitted.
    QString message() const;

private:
    void update();
    bool loadChosenFont(QString *error);

    const LineWidths &m_widths;
    QLineEdit *m_text;
    QListWidget *m_fonts;
    QCheckBox *m_fit;
    QLabel *m_preview;
    QLabel *m_message;
    QPushButton *m_insert;
    FigFont m_font;
    QString m_fontPath; // of m_font, once read
    QByteArray m_banner;
};

} // namespace glyphsmith
