/*
 * Runs the Banner dialog. The constructor builds the text box, the font list, a scrolled preview,
 * the fit box and an Insert button, then wires every change of text, font or fit to update().
 * update reloads the font only when its path differs from the cached one. It makes the banner with
 * right-to-left lines padded to the widest line, fits it to the document font when asked, and
 * renders it into the preview. Insert is enabled only when a banner exists, and the result stays
 * in m_banner for the caller to read.
 */
#include "bannerdialog.h"

#include "banner/banner.h"
#include "banner/bannerfonts.h"
#include "render/render.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace glyphsmith {

BannerDialog::BannerDialog(const LineWidths &widths, QWidget *parent) : QDialog(parent), m_widths(widths)
{
    setObjectName(QStringLiteral("dlgBanner"));
    setWindowTitle(QStringLiteral("Banner"));

    m_text = new QLineEdit;
    m_text->setObjectName(QStringLiteral("txtText"));
    // Typing is capped at the same character limit that makeBanner checks.
    m_text->setMaxLength(int(kMaxBannerText));
    auto *textLabel = new QLabel(QStringLiteral("&Text:"));
    textLabel->setBuddy(m_text);

    m_fonts = new QListWidget;
    m_fonts->setObjectName(QStringLiteral("lstFonts"));
    for (const BannerFontFile &font : bannerFonts()) {
        auto *item = new QListWidgetItem(font.name, m_fonts);
        // The list shows only the name; the full path rides in UserRole, where loadChosenFont
        // reads it back.
        item->setData(Qt::UserRole, font.path);
        item->setToolTip(font.path);
    }
    // The font list is held to about 24 'x' widths so the preview column gets the remaining space.
    m_fonts->setMaximumWidth(fontMetrics().horizontalAdvance(QLatin1Char('x')) * 24);
    auto *fontsLabel = new QLabel(QStringLiteral("&Font:"));
    fontsLabel->setBuddy(m_fonts);

    m_preview = new QLabel;
    m_preview->setObjectName(QStringLiteral("picPreview"));
    m_preview->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto *scroll = new QScrollArea;
    scroll->setWidget(m_preview);
    scroll->setWidgetResizable(true);
    scroll->setMinimumSize(480, 200);
    scroll->setBackgroundRole(QPalette::Base);

    m_fit = new QCheckBox(QStringLiteral("Fit to the font"));
    m_fit->setObjectName(QStringLiteral("chkFit"));
    m_fit->setChecked(true);
    m_message = new QLabel;
    m_message->setObjectName(QStringLiteral("lblMessage"));
    m_message->setWordWrap(true);
    m_message->setTextFormat(Qt::PlainText);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Cancel);
    m_insert = buttons->addButton(QStringLiteral("&Insert"), QDialogButtonBox::AcceptRole);
    m_insert->setObjectName(QStringLiteral("cmdInsert"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *fontColumn = new QVBoxLayout;
    fontColumn->addWidget(fontsLabel);
    fontColumn->addWidget(m_fonts);
    auto *previewColumn = new QVBoxLayout;
    previewColumn->addWidget(scroll, 1);
    previewColumn->addWidget(m_fit);
    previewColumn->addWidget(m_message);
    auto *middle = new QHBoxLayout;
    middle->addLayout(fontColumn);
    middle->addLayout(previewColumn, 1);
    auto *textRow = new QHBoxLayout;
    textRow->addWidget(textLabel);
    textRow->addWidget(m_text, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(textRow);
    layout->addLayout(middle, 1);
    layout->addWidget(buttons);
    // Insert is Enter's answer; a button is the default of the dialog it is already in.
    m_insert->setDefault(true);

    // The default font is picked before the signals are connected, so it triggers no update; the
    // explicit update() below draws the first preview.
    setFontName(QLatin1String(kDefaultBannerFont));
    connect(m_text, &QLineEdit::textChanged, this, &BannerDialog::update);
    connect(m_fonts, &QListWidget::currentRowChanged, this, &BannerDialog::update);
    connect(m_fit, &QCheckBox::toggled, this, &BannerDialog::update);
    update();
}

void BannerDialog::setText(const QString &text)
{
    m_text->setText(text);
}

bool BannerDialog::setFontName(const QString &name)
{
    const QList<QListWidgetItem *> found = m_fonts->findItems(name, Qt::MatchExactly);
    if (found.isEmpty())
        return false;
    m_fonts->setCurrentItem(found.first());
    return true;
}

QString BannerDialog::fontName() const
{
    const QListWidgetItem *item = m_fonts->currentItem();
    return item ? item->text() : QString();
}

void BannerDialog::setFitted(bool fitted)
{
    m_fit->setChecked(fitted);
}

bool BannerDialog::fitted() const
{
    return m_fit->isChecked();
}

QString BannerDialog::message() const
{
    return m_message->text();
}

bool BannerDialog::loadChosenFont(QString *error)
{
    const QListWidgetItem *item = m_fonts->currentItem();
    if (!item) {
        *error = QStringLiteral("No FIGlet font was found in %1.")
                     .arg(bannerFontFolders().join(QLatin1String(" or ")));
        return false;
    }
    const QString path = item->data(Qt::UserRole).toString();
    // The same path as the font already held needs no reread, so typing does not reload the font.
    if (path == m_fontPath)
        return true;
    // The cached path is cleared before loading, so after a failed load no path matches the partly
    // filled m_font, and the next update tries again.
    m_fontPath.clear();
    if (!loadBannerFont(path, &m_font, error))
        return false;
    m_fontPath = path;
    return true;
}

// Lays the banner out again and draws it: at every key, so the font is read only when
// another is picked.
void BannerDialog::update()
{
    // Cleared first, so any failure below leaves nothing to insert and Insert disabled.
    m_banner.clear();
    QString note;
    if (loadChosenFont(&note)) {
        // makeBanner takes bytes, so the typed text is best-fit encoded to Windows-1252 first.
        const QByteArray text = bestFitEncode(m_text->text()).bytes;
        // A right-to-left font's lines are lined up at the banner's widest line, not at
        // FIGlet's width of 32767 columns.
        const Banner made = makeBanner(m_font, text, RightToLeftPadding::ToWidest);
        if (!made.error.isEmpty()) {
            note = made.error + QLatin1Char('.');
        } else {
            // The single way a banner reaches the document font: the same as glyphsmith-cli's.
            m_banner = m_fit->isChecked() ? fitBannerToFont(made.text, m_widths) : made.text;
            // Fitted and unknown characters both count as replaced; 2 fitted and 1 unknown give a
            // note of 3.
            const qsizetype replaced = made.fit.fitted + made.fit.unknown;
            if (replaced > 0)
                note = QStringLiteral(
                           "%1 of the font's characters are not in Windows-1252 and went in by best fit.")
                           .arg(replaced);
        }
    }
    QString error;
    // A rendering error is assigned last and replaces any earlier note.
    const QImage picture = m_banner.isEmpty() ? QImage() : renderText(m_banner, RenderStyle(), &error);
    if (!error.isEmpty())
        note = error;
    m_preview->setPixmap(QPixmap::fromImage(picture));
    m_message->setText(note);
    m_insert->setEnabled(!m_banner.isEmpty());
}

} // namespace glyphsmith
