#include "aboutdialog.h"

#include "glyphsmith/version.h"
#include "text/programtext.h"
#include "widgets/toolwindow.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace glyphsmith {
namespace {

constexpr int kMajor = GLYPHSMITH_VERSION_MAJOR, kMinor = GLYPHSMITH_VERSION_MINOR,
              kRevision = GLYPHSMITH_VERSION_PATCH;

} // namespace

frmAbout::frmAbout(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      m_icon(new QLabel(this)), m_title(new QLabel(QStringLiteral("Application Title"), this)),
      m_version(new QLabel(QStringLiteral("Version"), this)), m_description(new QLabel(this)),
      m_ok(new QPushButton(QStringLiteral("OK"), this))
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("About ") + QString::fromUtf8(kProgramTitle));
    setModal(true);
    setFixedSize(twipsToPixels(5895), twipsToPixels(2790));

    m_icon->setObjectName(QStringLiteral("picIcon"));
    m_icon->setGeometry(twips(240, 240, 540, 540));
    m_icon->setPixmap(QApplication::windowIcon().pixmap(32, 32));
    m_icon->setAlignment(Qt::AlignCenter);

    // The title and version start right of the icon so that their text stays clear of it.
    QFont titleFont = m_title->font();
    titleFont.setBold(true);
    m_title->setFont(titleFont);
    m_title->setObjectName(QStringLiteral("lblTitle"));
    m_title->setGeometry(twips(900, 240, 4575, 240));
    m_version->setObjectName(QStringLiteral("lblVersion"));
    m_version->setGeometry(twips(900, 600, 4575, 225));

    m_description->setObjectName(QStringLiteral("lblDescription"));
    m_description->setGeometry(twips(120, 1125, 5655, 1170));
    m_description->setWordWrap(true);
    m_description->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_description->setText(QStringLiteral(
        "Sup! Alright here is Version 2 of my Glyphsmith =). This is a Major Improvement over Version 1, "
        "if you ever used Version 1 You will know what i'm talking about. I desided that the 1st Version "
        "was a bit HARD to use, plus it didn't have many features... so here you are, a perfect "
        "glyphsmith to use =)"));

    m_ok->setObjectName(QStringLiteral("cmdOK"));
    m_ok->setGeometry(twips(2160, 2280, 1467, 345));

    // The description takes as many lines as its font needs. When they reach the
    // separator, the separator and the button move down below them and the window
    // grows by as much, so that no line is crossed or cut off.
    const int needed = m_description->heightForWidth(m_description->width());
    m_separatorShift = qMax(0, m_description->y() + needed + 2 - twipsToPixels(2070));
    if (m_separatorShift > 0) {
        m_description->resize(m_description->width(), needed);
        m_ok->move(m_ok->x(), m_ok->y() + m_separatorShift);
        setFixedSize(width(), height() + m_separatorShift);
    }
    m_ok->setDefault(true);
    m_ok->setAutoDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    // Esc closes the dialog through QDialog::reject, as the cancel button would.

    Form_Load();
}

void frmAbout::Form_Load()
{
    m_version->setText(QStringLiteral("Version %1.%2.%3").arg(kMajor).arg(kMinor).arg(kRevision));
    m_title->setText(QString::fromUtf8(kProgramTitle));
}

int frmAbout::separatorY() const
{
    return twipsToPixels(2070) + m_separatorShift;
}

void frmAbout::paintEvent(QPaintEvent *event)
{
    QDialog::paintEvent(event);
    // The etched separator: a grey line with a white one just below it.
    QPainter p(this);
    p.setPen(QPen(QColor(128, 128, 128), 1));
    const int grey = separatorY(), white = twipsToPixels(2085) + 1 + m_separatorShift;
    p.drawLine(twipsToPixels(240), grey, twipsToPixels(5672), grey);
    p.setPen(QPen(Qt::white, 2));
    p.drawLine(twipsToPixels(240), white, twipsToPixels(5640), white);
}

void frmAbout::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (QWidget *owner = parentWidget()) {
        const QRect frame = owner->window()->frameGeometry();
        move(frame.center() - rect().center());
    }
}

} // namespace glyphsmith
