#include "testmain.h"

#include "startmain.h"

#include "app/mainwindow.h"
#include "documents/documenteditor.h"
#include "documents/documentwindow.h"
#include "documents/recoverystore.h"
#include "widgets/prompter.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace glyphsmith;
using glyphsmith::testing::readFile;
using glyphsmith::testing::startMain;
using glyphsmith::testing::writeFile;

namespace {

// Generous for a loaded machine, where the program under the sanitizers took more than 10 s
// to show its window beside the other tests; every wait polls and ends as soon as it can.
constexpr int kWaitMs = 30000;

// The copies a running program's session holds: caption and text, from its journal.
QMap<QString, QByteArray> liveCopies(const QString &root)
{
    QMap<QString, QByteArray> out;
    const QStringList sessions = QDir(root).entryList({QStringLiteral("session-*")}, QDir::Dirs);
    for (const QString &session : sessions) {
        const QString folder = QDir(root).filePath(session);
        QList<RecoveryEntry> entries;
        QString error;
        if (!parseJournal(readFile(folder + QStringLiteral("/journal.json")), &entries, &error))
            continue;
        for (const RecoveryEntry &entry : entries)
            out.insert(entry.caption, readFile(folder + QLatin1Char('/') + entry.copyName));
    }
    return out;
}

// How many copy files the sessions hold, named in a journal or not.
int copyFiles(const QString &root)
{
    int count = 0;
    const QStringList sessions = QDir(root).entryList({QStringLiteral("session-*")}, QDir::Dirs);
    for (const QString &session : sessions)
        count +=
            int(QDir(QDir(root).filePath(session)).entryList({QStringLiteral("*.copy")}, QDir::Files).size());
    return count;
}

QString describe(const QMap<QString, QByteArray> &copies)
{
    QStringList parts;
    for (auto it = copies.begin(); it != copies.end(); ++it)
        parts.append(it.key() + QStringLiteral(": ") + QString::fromLatin1(it.value().toHex(' ')));
    return parts.join(QStringLiteral("; "));
}

} // namespace

// The real program under a virtual X display, typed into with xdotool and killed with
// SIGKILL; the next start brings its documents back.
class TestRecoveryProgram : public QObject
{
    Q_OBJECT

    QProcess m_xvfb;
    QString m_display;
    QString m_xdotool;

    QProcessEnvironment displayEnvironment() const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), m_display);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        return environment;
    }

    // Runs xdotool; its output, or a failure that says which step it was.
    bool xdotool(const QStringList &arguments, QString *output = nullptr)
    {
        QProcess tool;
        tool.setProcessEnvironment(displayEnvironment());
        tool.start(m_xdotool, arguments);
        if (!tool.waitForFinished(kWaitMs)) {
            tool.kill();
            tool.waitForFinished();
            qWarning("xdotool %s did not finish", qPrintable(arguments.join(' ')));
            return false;
        }
        if (output)
            *output = QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
        if (tool.exitStatus() != QProcess::NormalExit || tool.exitCode() != 0) {
            qWarning("xdotool %s failed: %s", qPrintable(arguments.join(' ')),
                     tool.readAllStandardError().constData());
            return false;
        }
        return true;
    }

    // The id of the visible window whose name matches, once there is one.
    QString waitForWindow(const QString &name)
    {
        const QDeadlineTimer deadline(kWaitMs);
        while (!deadline.hasExpired()) {
            QProcess tool;
            tool.setProcessEnvironment(displayEnvironment());
            tool.start(m_xdotool, {"search", "--onlyvisible", "--name", name});
            if (tool.waitForFinished(kWaitMs) && tool.exitCode() == 0) {
                const QString ids = QString::fromUtf8(tool.readAllStandardOutput()).trimmed();
                if (!ids.isEmpty())
                    return ids.split('\n').last();
            }
            QTest::qWait(100);
        }
        return {};
    }

private Q_SLOTS:
    void initTestCase()
    {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        m_xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
        if (xvfb.isEmpty() || m_xdotool.isEmpty())
            QSKIP("Xvfb and xdotool are needed (scripts/setup-debian.sh installs them)");
        // The server picks a free display and writes its number on standard output.
        m_xvfb.start(xvfb, {"-displayfd", "1", "-nolisten", "tcp", "-screen", "0", "1024x768x24"});
        QVERIFY2(m_xvfb.waitForStarted(kWaitMs), "Xvfb did not start");
        const QDeadlineTimer deadline(kWaitMs);
        while (!m_xvfb.canReadLine() && !deadline.hasExpired() && m_xvfb.state() == QProcess::Running)
            m_xvfb.waitForReadyRead(100);
        const QByteArray number = m_xvfb.readLine().trimmed();
        QVERIFY2(!number.isEmpty(), "Xvfb gave no display number");
        m_display = QStringLiteral(":") + QString::fromLatin1(number);
    }

    void cleanupTestCase()
    {
        if (m_xvfb.state() != QProcess::NotRunning) {
            m_xvfb.terminate();
            if (!m_xvfb.waitForFinished(kWaitMs)) {
                m_xvfb.kill();
                m_xvfb.waitForFinished();
            }
        }
    }

    // Three documents typed into; the third saved, which removes its copy; SIGKILL. The
    // copies read back with the core reader, and the next start restores the two unsaved
    // ones byte for byte with their captions. A copy of the session with a damaged journal
    // is reported, and its copies are still offered under their file names.
    void killedProgramsDocumentsComeBack()
    {
        const QString root = recoveryFolder();
        QDir(root).removeRecursively();
        QTemporaryDir dir;
        const QString savedPath = dir.filePath(QStringLiteral("saved.gly"));
        // Typed through the keyboard, so ASCII: xdotool types other characters by remapping
        // a key for a moment, and a loaded program may read the key after the mapping went
        // back and lose it. The restore of every byte 00-FF is tested in process.
        const QByteArray first = "Hello world!\r\nx";
        const QByteArray second = "Second";

        QProcess program;
        program.setProcessEnvironment(displayEnvironment());
        program.start(QStringLiteral(GLYPHSMITH_PROGRAM), {QStringLiteral("--no-splash")});
        QVERIFY2(program.waitForStarted(kWaitMs), "the program did not start");
        auto killProgram = qScopeGuard([&program] {
            program.kill();
            program.waitForFinished();
        });
        const QString window = waitForWindow(QStringLiteral("^Glyphsmith"));
        QVERIFY2(!window.isEmpty(), "the main window did not show");
        QVERIFY(xdotool({"windowfocus", window}));
        QVERIFY(xdotool({"type", "--delay", "20", QStringLiteral("Hello world!")}));
        QVERIFY(xdotool({"key", "Return"}));
        QVERIFY(xdotool({"type", "--delay", "20", "x"}));
        QVERIFY(xdotool({"key", "ctrl+n"}));
        QVERIFY(xdotool({"type", "--delay", "20", "Second"}));
        QVERIFY(xdotool({"key", "ctrl+n"}));
        QVERIFY(xdotool({"type", "--delay", "20", "Saved"}));

        // Within the interval, all three are on disk.
        const QMap<QString, QByteArray> typed{{"Macro 1", first}, {"Macro 2", second}, {"Macro 3", "Saved"}};
        QTRY_VERIFY2_WITH_TIMEOUT(liveCopies(root) == typed, qPrintable(describe(liveCopies(root))), kWaitMs);

        // File > Save on the third: its copy goes.
        QVERIFY(xdotool({"key", "alt+f"}));
        QVERIFY(xdotool({"key", "s"}));
        const QString dialog = waitForWindow(QStringLiteral("^Save As$"));
        QVERIFY2(!dialog.isEmpty(), "the Save dialog did not show");
        QVERIFY(xdotool({"windowfocus", dialog}));
        QVERIFY(xdotool({"type", "--delay", "10", savedPath}));
        QVERIFY(xdotool({"key", "Return"}));
        QTRY_COMPARE_WITH_TIMEOUT(readFile(savedPath), QByteArray("Saved\r\n"), kWaitMs);
        const QMap<QString, QByteArray> unsaved{{"Macro 1", first}, {"Macro 2", second}};
        QTRY_VERIFY2_WITH_TIMEOUT(liveCopies(root) == unsaved, qPrintable(describe(liveCopies(root))),
                                  kWaitMs);
        // The journal lets go of a copy before the file goes.
        QTRY_COMPARE_WITH_TIMEOUT(copyFiles(root), 2, kWaitMs);

        program.kill();
        QVERIFY(program.waitForFinished(kWaitMs));
        killProgram.dismiss();

        // What the core reads back after the crash.
        QString folder;
        {
            QStringList problems;
            std::vector<AbandonedSession> sessions = findAbandonedSessions(root, &problems);
            QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
            QCOMPARE(int(sessions.size()), 1);
            QCOMPARE(sessions[0].entries.size(), 2);
            QMap<QString, QByteArray> read;
            for (const RecoveryEntry &entry : sessions[0].entries) {
                QByteArray text;
                QString error;
                QVERIFY2(sessions[0].readCopy(entry, &text, &error), qPrintable(error));
                read.insert(entry.caption, text);
            }
            QCOMPARE(read, unsaved);
            folder = sessions[0].folder();
        } // let go of it, as a program that only looked would

        // A second session like it, whose journal is damaged.
        const QString damaged = root + QStringLiteral("/session-damaged");
        QVERIFY(QDir().mkpath(damaged));
        for (const QString &name : QDir(folder).entryList(QDir::Files))
            QVERIFY(QFile::copy(folder + '/' + name, damaged + '/' + name));
        QVERIFY(writeFile(damaged + QStringLiteral("/journal.json"), "{\"documents\":[{\"cap"));

        ScriptedPrompter prompter;
        prompter.chooseAnswers = {ScriptedPrompter::kEnter};
        auto main = startMain(prompter);
        QCOMPARE(prompter.messages.size(), 1);
        QVERIFY2(prompter.messages[0].text.contains(
                     QStringLiteral("Cannot read \"%1/journal.json\": it is damaged").arg(damaged)),
                 qPrintable(prompter.messages[0].text));
        QCOMPARE(prompter.questions.size(), 1);
        QVERIFY2(prompter.questions[0].contains(QStringLiteral("4 documents")),
                 qPrintable(prompter.questions[0]));
        QMap<QString, QByteArray> restored;
        for (frmDocument *document : main->documents().mid(1)) {
            QVERIFY(document->rtfText()->isChanged());
            restored.insert(document->windowTitle(), document->rtfText()->Text());
        }
        QCOMPARE(restored,
                 (QMap<QString, QByteArray>{
                     {"Macro 1", first}, {"Macro 2", second}, {"1.copy", first}, {"2.copy", second}}));
        QVERIFY(!QFileInfo::exists(folder));
        QVERIFY(!QFileInfo::exists(damaged));
    }
};

GLYPHSMITH_TEST(TestRecoveryProgram)
#include "tst_recovery_program.moc"
