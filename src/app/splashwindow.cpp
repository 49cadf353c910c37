/*
 * Paints a fixed-size, frameless splash window centred on the primary screen's available area. The
 * constructor only sizes and places the window; everything visible is drawn in paintEvent. It
 * draws a vertical gradient, two border lines of glyph art, two wave lines, a shadowed title, a
 * short symbol line and a version line, each in the document font at its own point size.
 */
#include "splashwindow.h"

#include "render/documentfont.h"
#include "text/codec.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>

namespace glyphsmith {
namespace {

constexpr int kWidth = 380;
constexpr int kHeight = 285;

// Glyph art in the program's own characters, one line per row of the frame.
const char *const kBorder = "\xB8,.-~*\xB4\xA8\xAF\xA8`*\xB7~-.\xB8-(_";
const char *const kWave = "\xA8`\xB7.,\xB8,.\xB7\xB4\xA8";

} // namespace

frmSplash::frmSplash(QWidget *parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmSplash"));
    setFixedSize(kWidth, kHeight);
    // With no primary screen the window keeps its default position; otherwise its centre meets the
    // screen's centre, so an available area centred at (960,520) puts the top-left at (771,378),
    // as rect().center() of a 380×285 rect is (189,142).
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void frmSplash::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    QLinearGradient sky(0, 0, 0, kHeight);
    sky.setColorAt(0, QColor(0x10, 0x14, 0x30));
    sky.setColorAt(1, QColor(0x30, 0x10, 0x40));
    p.fillRect(rect(), sky);

    p.setFont(documentFont(10));
    p.setPen(QColor(0x90, 0xA0, 0xFF));
    // The art literal holds single bytes, not UTF-8, so it is decoded as Windows-1252 before
    // drawing; the decoded line is then repeated four times.
    const QString border = cp1252::decode(QByteArrayView(kBorder)).repeated(4);
    p.drawText(QRect(8, 6, kWidth - 16, 20), Qt::AlignLeft | Qt::AlignVCenter, border);
    // The same border goes at the bottom, right-aligned, so it is anchored at the edge opposite to
    // the top line.
    p.drawText(QRect(8, kHeight - 26, kWidth - 16, 20), Qt::AlignRight | Qt::AlignVCenter, border);

    const QString wave = cp1252::decode(QByteArrayView(kWave));
    p.setPen(QColor(0xFF, 0xC0, 0x60));
    p.drawText(QRect(0, 48, kWidth, 24), Qt::AlignCenter, wave + QStringLiteral("  ") + wave);

    QFont title = documentFont(34);
    title.setBold(true);
    p.setFont(title);
    // A translucent black copy, 3 pixels right and down, is painted first so the white title drawn
    // over it reads as shadowed.
    p.setPen(QColor(0, 0, 0, 120));
    p.drawText(QRect(3, 83, kWidth, 60), Qt::AlignCenter, QStringLiteral("Glyphsmith"));
    p.setPen(Qt::white);
    p.drawText(QRect(0, 80, kWidth, 60), Qt::AlignCenter, QStringLiteral("Glyphsmith"));

    p.setFont(documentFont(18));
    p.setPen(QColor(0xFF, 0xC0, 0x60));
    p.drawText(QRect(0, 140, kWidth, 34), Qt::AlignCenter, QStringLiteral("\u00B2\u00B7\u00BA"));

    // The second wave line keeps the orange pen and the 18-point font set for the symbol line
    // above.
    p.drawText(QRect(0, 178, kWidth, 24), Qt::AlignCenter, wave + QStringLiteral("  ") + wave);

    p.setFont(documentFont(11));
    p.setPen(QColor(0xC0, 0xC8, 0xFF));
    p.drawText(QRect(0, 212, kWidth, 22), Qt::AlignCenter, QStringLiteral("version 2.0"));
}

} // namespace glyphsmith
