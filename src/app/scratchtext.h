#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QWidget>

namespace glyphsmith {

/// A hidden text box that holds a whole text as Windows-1252 bytes, with no length
/// limit and no layout: the effects assemble their result in it.
class ScratchText : public QWidget
{
    Q_OBJECT
public:
    explicit ScratchText(QWidget *parent = nullptr) : QWidget(parent) { hide(); }

    const QByteArray &Text() const { return m_text; }
    void setText(QByteArrayView text) { m_text = text.toByteArray(); }
    void setText(QByteArray &&text) { m_text = std::move(text); }

private:
    QByteArray m_text;
};

} // namespace glyphsmith
