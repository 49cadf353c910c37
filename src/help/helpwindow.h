#pragma once

#include <QWidget>

class QListWidget;
class QPlainTextEdit;

namespace glyphsmith {

/// The help window: a list of topics and a text box that shows the chosen topic's text.
class frmHelp : public QWidget
{
    Q_OBJECT
public:
    explicit frmHelp(QWidget *parent = nullptr);

    QListWidget *List1() const { return m_list; }    ///< the topics
    QPlainTextEdit *Text1() const { return m_text; } ///< the topic's text; the user may type in it

    /// The text shown for topic `index` (0 to 17).
    static QString topicText(int index);

public Q_SLOTS:
    void List1_Click();

private:
    void Form_Load();

    QListWidget *m_list;
    QPlainTextEdit *m_text;
};

} // namespace glyphsmith
