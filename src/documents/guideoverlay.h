#pragma once

#include <QWidget>

namespace glyphsmith {

class DocumentEditor;

/// The guide lines over a document's text: a see-through layer on the editor's view that
/// draws each guide at its pixel position from the lines' start, following the editor's
/// scrolling and zoom. Clicks go through to the text.
class GuideOverlay : public QWidget
{
    Q_OBJECT
public:
    explicit GuideOverlay(DocumentEditor *editor);

    /// The colours of the user's guides and of the chat target's.
    static constexpr QColor kGuide{0x20, 0x90, 0xd0, 170};
    static constexpr QColor kTargetGuide{0xd0, 0x40, 0x20, 170};

    /// Where the guide at `pixels` is drawn in the editor's view, zoom and scrolling
    /// followed.
    double viewX(int pixels) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    DocumentEditor *m_editor;
};

} // namespace glyphsmith
