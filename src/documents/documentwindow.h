#pragma once

#include <QString>
#include <QWidget>

#include <functional>

namespace glyphsmith {

class DocumentEditor;

/// A document window: a child of the main window's workspace whose only control is
/// the text box `rtfText`, covering the whole window.
class frmDocument : public QWidget
{
    Q_OBJECT
public:
    explicit frmDocument(QWidget *parent = nullptr);

    /// The text box.
    DocumentEditor *rtfText() const { return m_rtfText; }

    /// Decides whether a window with changed text may close; asked only when the text
    /// changed since it was created, loaded or last saved. Without one it closes.
    void setCloseQuestion(std::function<bool(frmDocument *)> question)
    {
        m_closeQuestion = std::move(question);
    }

    /// The file the text was read from or last saved to; empty when none.
    QString filePath() const { return m_filePath; }
    void setFilePath(const QString &path) { m_filePath = path; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    DocumentEditor *m_rtfText;
    std::function<bool(frmDocument *)> m_closeQuestion;
    QString m_filePath;
};

} // namespace glyphsmith
