/*
 * Checks the program's shared-icon style in two ways. Each listed standard icon must draw the same
 * 16×16 pixels as a separate instance of its base style, and asking for it a second time must give
 * back an icon with the same cache key. Calling useSharedIconStyle again must leave QApplication's
 * style object as it was.
 */
#include "testmain.h"

#include "widgets/appstyle.h"

#include <QApplication>
#include <QStyleFactory>

using namespace glyphsmith;

namespace {

// Renders at 16×16 and converts to ARGB32, so two icons compare pixel by pixel whatever format
// each pixmap came back in.
QImage picture(const QIcon &icon)
{
    return icon.pixmap(QSize(16, 16)).toImage().convertToFormat(QImage::Format_ARGB32);
}

} // namespace

class TestAppStyle : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The program's style draws the standard icons as the platform's style does; it
    // only makes each once.
    void standardIconsLookAsTheBaseStyleDraws_data()
    {
        QTest::addColumn<int>("icon");
        QTest::newRow("title bar menu") << int(QStyle::SP_TitleBarMenuButton);
        QTest::newRow("title bar close") << int(QStyle::SP_TitleBarCloseButton);
        QTest::newRow("title bar maximize") << int(QStyle::SP_TitleBarMaxButton);
        QTest::newRow("message warning") << int(QStyle::SP_MessageBoxWarning);
    }

    void standardIconsLookAsTheBaseStyleDraws()
    {
        QFETCH(int, icon);
        auto *style = qobject_cast<SharedIconStyle *>(QApplication::style());
        QVERIFY(style);
        // A separate instance of the base style, created by its name; if the factory does not know
        // that name, the QVERIFY below fails.
        const std::unique_ptr<QStyle> plain(QStyleFactory::create(style->baseStyle()->name()));
        QVERIFY(plain);
        const auto which = QStyle::StandardPixmap(icon);
        const QIcon shared = style->standardIcon(which);
        QVERIFY(!shared.isNull());
        QCOMPARE(picture(shared), picture(plain->standardIcon(which)));
        // Equal cache keys show that the second request handed back the icon already made rather
        // than a new one.
        QCOMPARE(style->standardIcon(which).cacheKey(), shared.cacheKey());
    }

    // Asking again keeps the one style rather than wrapping it twice.
    void installsOnce()
    {
        QStyle *style = QApplication::style();
        useSharedIconStyle();
        QCOMPARE(QApplication::style(), style);
    }
};

GLYPHSMITH_TEST(TestAppStyle)
#include "tst_appstyle.moc"
