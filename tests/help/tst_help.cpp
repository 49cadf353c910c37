#include "testmain.h"

#include "help/frmabout.h"
#include "help/frmhelp.h"

#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

using namespace glyphsmith;

class TestHelpWindows : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void helpOpensWithItsTopicsAndGreeting()
    {
        frmHelp help;
        QCOMPARE(help.windowTitle(), QStringLiteral("Glyphsmith   by Tavrin - Help File"));
        QVERIFY(help.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QVERIFY(help.windowFlags().testFlag(Qt::Tool));
        const QStringList expected = {QStringLiteral("Glyphsmith ²·º"), QStringLiteral("Whats New!"),
                                      QStringLiteral("Macro Compression"), QStringLiteral("Macro Projects"),
                                      QStringLiteral("Effects"), QStringLiteral("Ascii Generator"), QString()};
        QStringList entries;
        for (int i = 0; i < help.List1()->count(); ++i)
            entries << help.List1()->item(i)->text();
        QCOMPARE(entries, expected);
        QCOMPARE(help.List1()->currentRow(), -1);
        QCOMPARE(help.Text1()->toPlainText(), QStringLiteral("Select an Item to learn about. - Tavrin\n"));
        QVERIFY(!help.Text1()->isReadOnly());
    }

    void choosingATopicShowsItsText_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::newRow("about") << 0 << QStringLiteral("Sup! I made this program because, i was tired")
                               << QStringLiteral("I hope you like this program! L8ter,   Tavrin");
        QTest::newRow("whats new") << 1 << QStringLiteral("Ok, As you can see Glyphsmith 2 is MUCH BETTER")
                                   << QStringLiteral("is where it will put ascii). ");
        QTest::newRow("compression") << 2 << QStringLiteral("This is for those LARGE macros,")
                                     << QStringLiteral("'encrypting secret macro projects' i guess");
        QTest::newRow("projects") << 3 << QStringLiteral("This is for those Projects, like if u need")
                                  << QStringLiteral("=) Like i said, VERY useful.");
        QTest::newRow("effects") << 4 << QString()
                                 << QStringLiteral(" There just a few useful things to use with your Macros.");
        QTest::newRow("generator") << 5 << QStringLiteral("Generates some Ascii for you. For quick access just press F3!")
                                   << QStringLiteral("You will now get better generated Ascii! YaY!");
    }
    void choosingATopicShowsItsText()
    {
        QFETCH(int, row);
        QFETCH(QString, start);
        QFETCH(QString, end);
        frmHelp help;
        help.List1()->setCurrentRow(row);
        const QString text = help.Text1()->toPlainText();
        QVERIFY2(text.startsWith(start), qPrintable(text));
        if (row == 1) {
            QVERIFY(text.contains(end));
            QVERIFY(text.endsWith(QStringLiteral("Read rest of Help to learn about everyting else! =)")));
        } else {
            QVERIFY2(text.endsWith(end), qPrintable(text));
        }
        QVERIFY(!text.contains(QLatin1Char('\n')));
    }

    void emptyTopicClearsAndTypedTextIsReplaced()
    {
        frmHelp help;
        help.List1()->setCurrentRow(6);
        QCOMPARE(help.Text1()->toPlainText(), QString());
        help.Text1()->setPlainText(QStringLiteral("my own notes"));
        help.List1()->setCurrentRow(2);
        QVERIFY(help.Text1()->toPlainText().startsWith(QStringLiteral("This is for those LARGE macros")));
        help.List1()->setCurrentRow(6);
        QCOMPARE(help.Text1()->toPlainText(), QString());
    }

    void aboutShowsTitleVersionAndDescription()
    {
        frmAbout about;
        QCOMPARE(about.windowTitle(), QStringLiteral("About Glyphsmith ²·º  by Tavrin"));
        QCOMPARE(about.lblTitle()->text(), QStringLiteral("Glyphsmith ²·º  by Tavrin"));
        QCOMPARE(about.lblVersion()->text(), QStringLiteral("Version 2.0.0"));
        QVERIFY(about.lblDescription()->text().startsWith(QStringLiteral("Sup! Alright here is Version 2 of my Glyphsmith =).")));
        QVERIFY(about.lblDescription()->text().endsWith(QStringLiteral("so here you are, a perfect glyphsmith to use =)")));
        QVERIFY(about.cmdOK()->isDefault());
        QVERIFY(about.isModal());
    }

    void aboutClosesOnEnterAndEscape_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("Esc") << int(Qt::Key_Escape);
    }
    void aboutClosesOnEnterAndEscape()
    {
        QFETCH(int, key);
        QWidget owner;
        owner.resize(600, 400);
        owner.show();
        frmAbout about(&owner);
        bool pressed = false;
        QTimer::singleShot(0, &about, [&] {
            QTest::keyClick(&about, Qt::Key(key));
            pressed = true;
        });
        // If the key did not close it, the guard closes it so the test fails instead of hanging.
        QTimer::singleShot(5000, &about, [&] { about.done(42); });
        const int result = about.exec();
        QVERIFY(pressed);
        QVERIFY(result != 42);
        QVERIFY(!about.isVisible());
    }
};

GLYPHSMITH_TEST(TestHelpWindows)
#include "tst_help.moc"
