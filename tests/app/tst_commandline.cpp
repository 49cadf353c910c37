/*
 * Tests start-up arguments in two ways. First, parseStartArguments gets argument lists with a
 * program path in front, as argv[0] would be, and its action, files and splash flag are compared.
 * Second, the built program runs as a child process with no display variables, and its exit code
 * and both output streams are checked for help, the version and an unknown option.
 */
#include "testmain.h"

#include "app/commandline.h"
#include "glyphsmith/version.h"

#include <QProcess>
#include <QProcessEnvironment>

using namespace glyphsmith;
using Action = StartArguments::Action;

class CommandLineTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void arguments_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("action");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<bool>("splash");
        // Each row gives the arguments after the program name, the expected action, the files kept
        // and whether the splash shows.
        QTest::newRow("nothing") << QStringList{} << int(Action::Run) << QStringList{} << true;
        QTest::newRow("files") << QStringList{"a.gly", "set.mrp"} << int(Action::Run)
                               << QStringList{"a.gly", "set.mrp"} << true;
        QTest::newRow("--help") << QStringList{"--help"} << int(Action::Help) << QStringList{} << true;
        QTest::newRow("-h among files")
            << QStringList{"a.gly", "-h"} << int(Action::Help) << QStringList{"a.gly"} << true;
        QTest::newRow("--version") << QStringList{"--version"} << int(Action::Version) << QStringList{}
                                   << true;
        QTest::newRow("unknown option")
            << QStringList{"--bogus", "a.gly"} << int(Action::UsageError) << QStringList{} << true;
        // The toolkit's own options and their values, such as -style fusion and --platform xcb,
        // are passed over rather than taken as files or errors, so only a.gly remains.
        QTest::newRow("the toolkit's options")
            << QStringList{"-style", "fusion", "a.gly", "-reverse", "--platform", "xcb"} << int(Action::Run)
            << QStringList{"a.gly"} << true;
        // -- ends option parsing, so --help and -x after it are file names; the last row shows the
        // same for --no-splash, with the splash left on.
        QTest::newRow("after -- everything is a file")
            << QStringList{"--", "--help", "-x"} << int(Action::Run) << QStringList{"--help", "-x"} << true;
        QTest::newRow("--no-splash") << QStringList{"a.gly", "--no-splash"} << int(Action::Run)
                                     << QStringList{"a.gly"} << false;
        QTest::newRow("--no-splash as a file after --")
            << QStringList{"--", "--no-splash"} << int(Action::Run) << QStringList{"--no-splash"} << true;
    }
    void arguments()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, action);
        QFETCH(QStringList, files);
        QFETCH(bool, splash);
        const StartArguments parsed =
            parseStartArguments(QStringList{QStringLiteral("/usr/bin/glyphsmith")} + arguments);
        QCOMPARE(int(parsed.action), action);
        // Files are not compared for a usage error, so the parser may leave any list there.
        if (parsed.action != Action::UsageError)
            QCOMPARE(parsed.files, files);
        QCOMPARE(parsed.showSplash, splash);
    }

    // The program itself, without a display: help and the version print and end; an
    // unknown option is a usage error that opens no window.
    void theProgramAnswersOptions_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        QTest::newRow("--help") << QStringList{"--help"} << 0 << "Usage: glyphsmith [options] [FILE...]"
                                << "";
        QTest::newRow("--version") << QStringList{"--version"} << 0 << "glyphsmith " GLYPHSMITH_VERSION "\n"
                                   << "";
        QTest::newRow("unknown option") << QStringList{"--bogus"} << 2 << ""
                                        << "glyphsmith: Unknown option 'bogus'.";
    }
    void theProgramAnswersOptions()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, out);
        QFETCH(QString, err);
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // With DISPLAY and WAYLAND_DISPLAY removed and xcb forced, the child would have nothing to
        // connect to, so these answers must come before any display is opened.
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(GLYPHSMITH_PROGRAM), arguments);
        // Waits up to 20 seconds, so a program stuck waiting fails here instead of stalling the
        // run.
        QVERIFY(program.waitForFinished(20000));
        const QString stdOut = QString::fromLocal8Bit(program.readAllStandardOutput());
        const QString stdErr = QString::fromLocal8Bit(program.readAllStandardError());
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        // On a wrong exit code the child's stderr is printed, where its own explanation would be.
        QVERIFY2(program.exitCode() == exitCode, qPrintable(stdErr));
        // An empty expectation means nothing was printed; one ending in a newline, the version
        // line, must match exactly; any other, the first line of the help, needs only to begin the
        // output.
        if (out.isEmpty())
            QVERIFY2(stdOut.isEmpty(), qPrintable(stdOut));
        else if (out.endsWith(QLatin1Char('\n')))
            QCOMPARE(stdOut, out);
        else
            QVERIFY2(stdOut.startsWith(out), qPrintable(stdOut));
        // Stderr must likewise be empty, or begin with the expected message for the unknown
        // option.
        QVERIFY2(err.isEmpty() ? stdErr.isEmpty() : stdErr.startsWith(err), qPrintable(stdErr));
    }
};

GLYPHSMITH_TEST(CommandLineTest)
#include "tst_commandline.moc"
