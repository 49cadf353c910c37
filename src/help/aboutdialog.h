#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace glyphsmith {

/// The about window: the program's icon, title, version and description. Modal.
class frmAbout : public QDialog
{
    Q_OBJECT
public:
    explicit frmAbout(QWidget *parent = nullptr);

    QLabel *lblTitle() const { return m_title; }
    QLabel *lblVersion() const { return m_version; }
    QLabel *lblDescription() const { return m_description; }
    QPushButton *cmdOK() const { return m_ok; }
    QLabel *picIcon() const { return m_icon; }

    /// Where the etched separator's upper, grey line is drawn.
    int separatorY() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void Form_Load();

    QLabel *m_icon;
    QLabel *m_title;
    QLabel *m_version;
    QLabel *m_description;
    QPushButton *m_ok;
    int m_separatorShift = 0; ///< how far the separator and the button moved down
};

} // namespace glyphsmith
