#pragma once

#include "text/unicodefile.h"

#include <QString>
#include <QWidget>

#include <functional>

namespace glyphsmith {

class DocumentEditor;

/// A UTF-8 or UTF-16 file that a document's text was converted from: its bytes are not
/// what Save writes, and the characters that best fit replaced are not in the text.
struct ConvertedFile
{
    QString path; ///< empty: the text was not converted from a file
    unicodefile::Form form = unicodefile::Form::None;
    qsizetype replaced = 0; ///< characters that best fit replaced
};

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

    /// The file this text was converted from, kept until a save writes over that file.
    const ConvertedFile &convertedFrom() const { return m_convertedFrom; }
    void setConvertedFrom(const ConvertedFile &file) { m_convertedFrom = file; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    DocumentEditor *m_rtfText;
    std::function<bool(frmDocument *)> m_closeQuestion;
    QString m_filePath;
    ConvertedFile m_convertedFrom;
};

} // namespace glyphsmith
