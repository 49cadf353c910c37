/*
 * Declares a widget whose only member is a parent-taking constructor.
 */
#pragma once

#include <QWidget>

namespace glyphsmith {

class Form3 : public QWidget
{
    Q_OBJECT
public:
    explicit Form3(QWidget *parent = nullptr);
};

} // namespace glyphsmith
