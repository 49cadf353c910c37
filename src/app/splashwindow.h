#pragma once

#include <QWidget>

namespace glyphsmith {

/// The start-up window: the title artwork with the version, centred, with no frame.
class frmSplash : public QWidget
{
    Q_OBJECT
public:
    explicit frmSplash(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace glyphsmith
