/*
 * Draws the program-wide guides as vertical lines on a see-through child of the editor's viewport.
 * The constructor sizes the layer to the viewport and repaints it when the guides change, the view
 * scrolls sideways, zooms or updates. Its event filter keeps the size and stacking on each
 * viewport resize. paintEvent turns each guide's pixel offset into a view x through viewX,
 * skipping lines over the margins or past the right edge.
 */
#include "guideoverlay.h"

#include "documents/documenteditor.h"
#include "documents/guides.h"

#include <QEvent>
#include <QPainter>
#include <QScrollBar>

#include <cmath>

namespace glyphsmith {

GuideOverlay::GuideOverlay(DocumentEditor *editor) : QWidget(editor->viewport()), m_editor(editor)
{
    setObjectName(QStringLiteral("guideOverlay"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(editor->viewport()->rect());
    editor->viewport()->installEventFilter(this);
    auto repaint = [this] { update(); };
    connect(&Guides::instance(), &Guides::changed, this, repaint);
    connect(editor->horizontalScrollBar(), &QScrollBar::valueChanged, this, repaint);
    connect(editor, &QsciScintillaBase::SCN_ZOOM, this, repaint);
    connect(editor, &QsciScintillaBase::SCN_UPDATEUI, this, repaint);
    raise();
    show();
}

double GuideOverlay::viewX(int pixels) const
{
    // The x of a line's start in the view, margins and horizontal scrolling included.
    const long start =
        m_editor->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE,
                                m_editor->SendScintilla(QsciScintillaBase::SCI_GETFIRSTVISIBLELINE));
    const long lineStart = m_editor->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, start);
    // Zoom adds points to the document font's size, and every width grows with it.
    const double size = m_editor->font().pointSizeF();
    const double zoom = double(m_editor->SendScintilla(QsciScintillaBase::SCI_GETZOOM));
    // Example: a 10 pt font at zoom +2 gives scale 1.2, so a guide at 100 pixels lands 120 pixels
    // right of the line start. The 0.1 floor keeps a large negative zoom from collapsing or
    // flipping the scale, and a font without a point size uses 1.
    const double scale = size > 0 ? std::max(0.1, (size + zoom) / size) : 1.0;
    return double(lineStart) + pixels * scale;
}

bool GuideOverlay::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize) {
        setGeometry(m_editor->viewport()->rect());
        raise();
    }
    return QWidget::eventFilter(watched, event);
}

void GuideOverlay::paintEvent(QPaintEvent *)
{
    const Guides &guides = Guides::instance();
    const QList<int> positions = guides.all();
    if (positions.isEmpty())
        return;
    // Where the text starts (left of it are the margins, which no guide crosses).
    long textLeft = m_editor->SendScintilla(QsciScintillaBase::SCI_GETMARGINLEFT);
    const long margins = m_editor->SendScintilla(QsciScintillaBase::SCI_GETMARGINS);
    for (long margin = 0; margin < margins; ++margin)
        textLeft += m_editor->SendScintilla(QsciScintillaBase::SCI_GETMARGINWIDTHN,
                                            static_cast<unsigned long>(margin));
    QPainter painter(this);
    for (int pixels : positions) {
        // Flooring and adding half a pixel centres the 1-pixel line on a pixel so it draws sharp.
        const double x = std::floor(viewX(pixels)) + 0.5;
        if (x < double(textLeft) || x > width())
            continue;
        // The target width gets its own colour and dashes only when no user guide sits at the same
        // position.
        const bool target = pixels == guides.targetWidth() && !guides.positions().contains(pixels);
        painter.setPen(QPen(target ? kTargetGuide : kGuide, 1, target ? Qt::DashLine : Qt::SolidLine));
        painter.drawLine(QPointF(x, 0), QPointF(x, height()));
    }
}

} // namespace glyphsmith
