#include "documentwindow.h"

#include "documenteditor.h"
#include "guideoverlay.h"

#include "widgets/resources.h"

#include <QCloseEvent>
#include <QIcon>
#include <QVBoxLayout>

namespace glyphsmith {

namespace {

// One icon for every document window: it is read once, not once per window. It is
// never freed, as it may outlive the application object.
const QIcon &documentIcon()
{
    static const QIcon *icon = new QIcon(QStringLiteral(":/icons/document.svg"));
    return *icon;
}

} // namespace

frmDocument::frmDocument(QWidget *parent) : QWidget(parent), m_rtfText(new DocumentEditor(this))
{
    loadResources();
    setObjectName(QStringLiteral("frmDocument"));
    setWindowIcon(documentIcon());
    m_rtfText->setObjectName(QStringLiteral("rtfText"));
    new GuideOverlay(m_rtfText);
    // The text box covers the client area exactly, with no margin, at every size.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_rtfText);
    setFocusProxy(m_rtfText);
    resize(400, 260);
}

void frmDocument::closeEvent(QCloseEvent *event)
{
    if (m_rtfText->isChanged() && m_closeQuestion && !m_closeQuestion(this)) {
        event->ignore();
        return;
    }
    event->accept();
}

} // namespace glyphsmith
