/*
 * Declares a widget whose only member is a parent-taking constructor.
 */
#pragma once

#include <QWidget>

namespace glyphsmith {

class Form4 : public QWidget
{
    Q_OBJECT
public:
    explicit Form4(QWidget *parent = nullptr);
};

} // namespace glyphsmith
