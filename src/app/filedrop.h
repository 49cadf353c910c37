#pragma once

#include <QObject>
#include <QStringList>

#include <functional>

class QMimeData;
class QWidget;

namespace glyphsmith {

/// Takes files dragged onto a window anywhere on it, its text boxes included (which
/// would otherwise take them as text, their names landing in the document), and hands
/// their paths on. Anything else that is dragged goes on as before.
class FileDropTarget : public QObject
{
public:
    FileDropTarget(QWidget *window, std::function<void(const QStringList &)> open);
    ~FileDropTarget() override;

    /// The local files a drag carries; none when it carries anything else.
    static QStringList droppedPaths(const QMimeData *data);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_window;
    std::function<void(const QStringList &)> m_open;
};

} // namespace glyphsmith
