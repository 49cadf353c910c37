#pragma once

#include <QFont>
#include <QHash>
#include <QIcon>
#include <QProxyStyle>

namespace glyphsmith {

/// The application's style: the platform's own, except that the standard icons (the
/// buttons and menu of a window's title bar, the icons of messages) are made once and
/// shared. Every document window's frame asks for the same few, and making one reads
/// and decodes its pictures anew, which a project of a thousand macros feels.
class SharedIconStyle : public QProxyStyle
{
    Q_OBJECT
public:
    using QProxyStyle::QProxyStyle;

    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;

private:
    mutable QHash<QString, QIcon> m_icons;
};

/// Makes SharedIconStyle the application's style, on the style it has; does nothing
/// when it already is, or when there is no QApplication.
void useSharedIconStyle();

/// The controls' font where a window names none: 8-point Liberation Sans, the sans
/// that the windows' layouts in twips are measured for.
QFont defaultControlFont();

/// Gives the application its look once, at start-up: the shared-icon style, the
/// controls' default font and the program's icon, which every window, the About box
/// and the desktop then show.
void setUpApplication();

} // namespace glyphsmith
