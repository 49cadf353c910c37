/*
 * A document window filled by one DocumentEditor text box, which also takes the window's focus;
 * closing asks a question callback first, but only when the text has changed.
 */
#include "frmdocument.h"

#include "documenteditor.h"

#include "app/resources.h"

#include <QCloseEvent>
#include <QIcon>
#include <QVBoxLayout>

namespace glyphsmith {

frmDocument::frmDocument(QWidget *parent) : QWidget(parent), m_rtfText(new DocumentEditor(this))
{
    loadResources();
    setObjectName(QStringLiteral("frmDocument"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/document.svg")));
    m_rtfText->setObjectName(QStringLiteral("rtfText"));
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
    // With no question set, a changed document closes unasked; a false answer keeps the window
    // open.
    if (m_rtfText->isChanged() && m_closeQuestion && !m_closeQuestion(this)) {
        event->ignore();
        return;
    }
    event->accept();
}

} // namespace glyphsmith
