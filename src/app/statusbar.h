#pragma once

#include <QStatusBar>

#include <functional>

class QLabel;
class QTimer;

namespace glyphsmith {

class Workspace;

/// The main window's status bar, `sbStatusBar`: six panels. Panel 1 holds the text the
/// program writes; the bar keeps the other five itself: the date, the time, and the
/// NUM, INS and CAPS lights, dimmed while their key is off.
class StatusBar : public QStatusBar
{
    Q_OBJECT
public:
    explicit StatusBar(QWidget *parent = nullptr);
    ~StatusBar() override;

    /// Panel 1, the one panel the program writes.
    void setText(const QString &text);
    QString text() const;

    /// Where the INS light reads whether the active document overtypes.
    void setOvertypeSource(std::function<bool()> source) { m_overtype = std::move(source); }

    /// Lights the key panels for the active document of `workspace`, read again as it changes.
    void follow(Workspace &workspace);

    /// Reads the keys' states again and lights the panels to match.
    void updateKeyPanels();

    /// The welcome text of panel 1, and the text it shows when the mouse acts on the bar.
    static QString welcomeText();
    static QString ownText();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void updateClockPanels();

    QLabel *m_panels[6] = {};
    QTimer *m_clock = nullptr;
    bool m_numLock = false;
    bool m_capsLock = false;
    std::function<bool()> m_overtype;
};

} // namespace glyphsmith
