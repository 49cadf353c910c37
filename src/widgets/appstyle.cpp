#include "appstyle.h"

#include "widgets/resources.h"

#include <QApplication>
#include <QStyleFactory>

namespace glyphsmith {

QIcon SharedIconStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption *option,
                                    const QWidget *widget) const
{
    // With an option the icon may follow it; without one it follows only the layout
    // direction of the application and the icon theme, which are part of the key.
    if (option)
        return QProxyStyle::standardIcon(standardIcon, option, widget);
    const QString key = QString::number(int(standardIcon)) + QLatin1Char('/') +
                        QString::number(int(QGuiApplication::layoutDirection())) + QLatin1Char('/') +
                        QIcon::themeName();
    auto found = m_icons.constFind(key);
    if (found == m_icons.constEnd())
        found = m_icons.insert(key, QProxyStyle::standardIcon(standardIcon, nullptr, widget));
    return *found;
}

void useSharedIconStyle()
{
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    if (!app || qobject_cast<SharedIconStyle *>(QApplication::style()))
        return;
    // A style of the same kind as the one in use, wrapped; the application owns both.
    QStyle *base = QStyleFactory::create(QApplication::style()->name());
    QApplication::setStyle(new SharedIconStyle(base));
}

QFont defaultControlFont()
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSize(8);
    return font;
}

void setUpApplication()
{
    auto *app = qobject_cast<QApplication *>(QCoreApplication::instance());
    if (!app)
        return;
    // The settings live in ~/.config/glyphsmith/glyphsmith.conf and the recovery copies
    // under ~/.local/share/glyphsmith/glyphsmith, whatever the program file is called.
    QCoreApplication::setOrganizationName(QStringLiteral("glyphsmith"));
    QCoreApplication::setApplicationName(QStringLiteral("glyphsmith"));
    loadResources();
    useSharedIconStyle();
    QApplication::setFont(defaultControlFont());
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/glyphsmith.svg")));
    // The desktop finds the program's entry, and with it the icon, by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.glyphsmith.Glyphsmith"));
}

} // namespace glyphsmith
