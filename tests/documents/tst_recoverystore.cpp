#include "testmain.h"

#include "deadsession.h"

#include "documents/recoverystore.h"
#include "text/codec.h"
#include "text/fileio.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace glyphsmith;
using glyphsmith::testing::DeadDocument;
using glyphsmith::testing::makeDeadSession;
using glyphsmith::testing::readFile;
using glyphsmith::testing::writeFile;

namespace {

QByteArray everyByte()
{
    QByteArray bytes;
    for (int b = 0; b < 256; ++b)
        bytes.append(char(b));
    return bytes;
}

QStringList sessionFolders(const QString &root)
{
    return QDir(root).entryList({QStringLiteral("session-*")}, QDir::Dirs | QDir::Hidden);
}

QByteArray journalNaming(const QByteArrayList &copies, const QByteArray &caption = "x")
{
    QByteArray documents;
    for (const QByteArray &copy : copies)
        documents += QByteArray(documents.isEmpty() ? "" : ",") + "{\"caption\":\"" + caption +
                     "\",\"source\":null,\"copy\":\"" + copy + "\"}";
    return "{\"version\":1,\"documents\":[" + documents + "]}";
}

mode_t modeOf(const QString &path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

} // namespace

// The recovery folder: sessions, their locks, journals and copies.
class TestRecoveryStore : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_root;

    // Every test starts from an empty recovery folder.
    void clearRoot() { QDir(m_root).removeRecursively(); }

private Q_SLOTS:
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_root = m_dir.filePath(QStringLiteral("data/recovery"));
        clearRoot();
    }

    // Whatever a caption or a path holds, and every byte of the text, comes back.
    void roundTrip_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("source");
        QTest::newRow("plain") << "Macro 1"
                               << "";
        QTest::newRow("line breaks and tabs") << "a\nb\r\nc\td"
                                              << "/tmp/x\ny\tz.gly";
        QTest::newRow("quotes, braces, backslashes") << "say \"}],{\\\" \\u0000"
                                                     << "C:\\dir\\\"a\".gly";
        QTest::newRow("any character")
            << QString::fromUtf8("Ñandú ✓ 😀 \x7f") << QString::fromUtf8("/tmp/日本.gly");
        QTest::newRow("empty caption") << ""
                                       << "/a";
    }
    void roundTrip()
    {
        QFETCH(QString, caption);
        QFETCH(QString, source);
        const QByteArray text = everyByte() + "\r\n\n\r" + everyByte();
        const QString folder = makeDeadSession(
            m_root, {{caption, source, cp1252::toUtf8(text)}, {QStringLiteral("second"), {}, "two"}});
        QVERIFY(!folder.isEmpty());
        QStringList problems;
        std::vector<AbandonedSession> sessions = findAbandonedSessions(m_root, &problems);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
        QCOMPARE(int(sessions.size()), 1);
        QCOMPARE(sessions[0].folder(), folder);
        QCOMPARE(sessions[0].entries.size(), 2);
        QCOMPARE(sessions[0].entries[0].caption, caption);
        QCOMPARE(sessions[0].entries[0].sourcePath, source);
        QByteArray read;
        QString error;
        QVERIFY2(sessions[0].readCopy(sessions[0].entries[0], &read, &error), qPrintable(error));
        QCOMPARE(read, text);
        QVERIFY(sessions[0].readCopy(sessions[0].entries[1], &read, &error));
        QCOMPARE(read, QByteArray("two"));
        sessions[0].remove();
        QVERIFY(!QFileInfo::exists(folder));
        QVERIFY(!QFileInfo::exists(folder + ".lock"));
    }

    // A journal that cannot be read is reported by name and reason; the copies in its
    // folder are still offered, under their file names, and the look goes on.
    void damagedJournal_data()
    {
        QTest::addColumn<QByteArray>("journal");
        QTest::addColumn<QString>("reason");
        QTest::newRow("garbage") << QByteArray("\x00\xff garbage", 10) << "it is damaged";
        QTest::newRow("cut short") << QByteArray("{\"version\":1,\"documents\":[{\"caption\":\"M")
                                   << "it is damaged";
        QTest::newRow("another version") << QByteArray("{\"version\":7,\"documents\":[]}")
                                         << "it is not a recovery journal of this program";
        QTest::newRow("a copy outside the folder")
            << QByteArray("{\"version\":1,\"documents\":[{\"caption\":\"x\",\"source\":null,\"copy\":\"../"
                          "1.copy\"}]}")
            << "it is damaged (document 1 is not as written)";
    }
    void damagedJournal()
    {
        QFETCH(QByteArray, journal);
        QFETCH(QString, reason);
        const QString folder = makeDeadSession(m_root, {{QStringLiteral("Macro 1"), {}, "kept"}});
        QVERIFY(!folder.isEmpty());
        const QString journalPath = folder + QStringLiteral("/journal.json");
        QVERIFY(writeFile(journalPath, journal));
        QStringList problems;
        std::vector<AbandonedSession> sessions = findAbandonedSessions(m_root, &problems);
        QCOMPARE(problems.size(), 1);
        QVERIFY2(problems[0].startsWith(QStringLiteral("Cannot read \"%1\": %2").arg(journalPath, reason)),
                 qPrintable(problems[0]));
        QCOMPARE(int(sessions.size()), 1);
        QCOMPARE(sessions[0].entries.size(), 1);
        QCOMPARE(sessions[0].entries[0].caption, QStringLiteral("1.copy"));
        QByteArray read;
        QVERIFY(sessions[0].readCopy(sessions[0].entries[0], &read, nullptr));
        QCOMPARE(read, QByteArray("kept"));
    }

    // A journal or copy that is no regular file, or too large, is never read.
    void hostileFilesAreNotRead()
    {
        const QString folder =
            makeDeadSession(m_root, {{QStringLiteral("a"), {}, "a"}, {QStringLiteral("b"), {}, "b"}});
        QVERIFY(!folder.isEmpty());
        QFile::remove(folder + "/journal.json");
        QFile huge(folder + "/journal.json");
        QVERIFY(huge.open(QIODevice::WriteOnly) && huge.resize(kMaxJournalBytes + 1));
        huge.close();
        QStringList problems;
        std::vector<AbandonedSession> sessions = findAbandonedSessions(m_root, &problems);
        QCOMPARE(problems.size(), 1);
        QVERIFY2(problems[0].contains(QStringLiteral("it is larger than 8 MB")), qPrintable(problems[0]));
        QCOMPARE(int(sessions.size()), 1);
        QCOMPARE(sessions[0].entries.size(), 2);
        // One copy grew past the document limit, the other is now a link to another file.
        QFile big(folder + "/1.copy");
        QVERIFY(big.open(QIODevice::ReadWrite) && big.resize(kMaxFileBytes + 1));
        big.close();
        const QString secret = m_dir.filePath(QStringLiteral("secret"));
        QVERIFY(writeFile(secret, "secret"));
        QFile::remove(folder + "/2.copy");
        QVERIFY(QFile::link(secret, folder + "/2.copy"));
        QByteArray read = "untouched";
        QString error;
        QVERIFY(!sessions[0].readCopy(sessions[0].entries[0], &read, &error));
        QVERIFY2(error.contains(QStringLiteral("it is larger than 64 MB")), qPrintable(error));
        QVERIFY(!sessions[0].readCopy(sessions[0].entries[1], &read, &error));
        QVERIFY2(error.contains(QStringLiteral("it is a symbolic link")), qPrintable(error));
        QCOMPARE(read, QByteArray("untouched"));
        sessions[0].remove();
        QCOMPARE(readFile(secret), QByteArray("secret"));
    }

    // A journal is held to its limits: each copy named once, a bounded number of documents,
    // captions and paths of a bounded length. A journal past them is damaged, so its folder's
    // copies are offered once each under their file names, whatever the journal repeats.
    void journalLimits_data()
    {
        QTest::addColumn<QByteArray>("journal");
        QTest::addColumn<QString>("reason");
        QTest::newRow("one copy named again and again")
            << journalNaming(QByteArrayList(20000, "1.copy")) << "it is damaged (it lists 20000 documents";
        QTest::newRow("one copy named twice")
            << journalNaming({"1.copy", "1.copy"}) << "it is damaged (document 2 names a copy named before)";
        QTest::newRow("a caption of 1 MB") << journalNaming({"1.copy"}, QByteArray(1 << 20, 'c'))
                                           << "it is damaged (document 1 is not as written)";
    }
    void journalLimits()
    {
        QFETCH(QByteArray, journal);
        QFETCH(QString, reason);
        QList<RecoveryEntry> entries;
        QString error;
        QVERIFY(!parseJournal(journal, &entries, &error));
        QVERIFY2(error.startsWith(reason), qPrintable(error));
        const QString folder = makeDeadSession(m_root, {{QStringLiteral("Macro 1"), {}, "kept"}});
        QVERIFY(!folder.isEmpty());
        QVERIFY(writeFile(folder + "/journal.json", journal));
        QStringList problems;
        std::vector<AbandonedSession> sessions = findAbandonedSessions(m_root, &problems);
        QCOMPARE(problems.size(), 1);
        QCOMPARE(int(sessions.size()), 1);
        QCOMPARE(sessions[0].entries.size(), 1);
        QCOMPARE(sessions[0].entries[0].caption, QStringLiteral("1.copy"));
    }

    // What the journal would cut is cut when it is written, so it always reads back.
    void journalWritesWithinItsLimits()
    {
        const QString longCaption = QString(kMaxJournalTextChars + 10, QLatin1Char('c'));
        const QString longPath = QLatin1Char('/') + QString(kMaxJournalTextChars, QLatin1Char('p'));
        QList<RecoveryEntry> entries;
        QString error;
        QVERIFY2(
            parseJournal(journalText({{longCaption, longPath, QStringLiteral("1.copy")}}), &entries, &error),
            qPrintable(error));
        QCOMPARE(entries[0].caption, longCaption.left(kMaxJournalTextChars));
        QCOMPARE(entries[0].sourcePath, QString());
    }

    // A copy the journal does not name (its line failed on a full disk, or the program died
    // between the two) is offered under its file name, after those the journal names.
    void unnamedCopiesAreOffered()
    {
        const QString folder = makeDeadSession(m_root, {{QStringLiteral("Macro 1"), {}, "named"}});
        QVERIFY(!folder.isEmpty());
        QVERIFY(writeFile(folder + "/10.copy", "ten"));
        QVERIFY(writeFile(folder + "/2.copy", "two"));
        QStringList problems;
        std::vector<AbandonedSession> sessions = findAbandonedSessions(m_root, &problems);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
        QCOMPARE(int(sessions.size()), 1);
        QStringList captions;
        for (const RecoveryEntry &entry : sessions[0].entries)
            captions.append(entry.caption);
        QCOMPARE(captions, (QStringList{"Macro 1", "2.copy", "10.copy"}));
    }

    // A copy is made only within the limit of any document read, the limit it is read back
    // with; the copy written before stays.
    void copiesAreMadeWithinTheReadLimit()
    {
        QString error;
        std::unique_ptr<RecoverySession> session = RecoverySession::start(m_root, &error);
        QVERIFY2(session, qPrintable(error));
        QVERIFY(session->writeCopy(1, {QStringLiteral("M"), {}, {}}, "small", nullptr, &error));
        bool tooLarge = false;
        QVERIFY(!session->writeCopy(1, {QStringLiteral("M"), {}, {}}, QByteArray(kMaxFileBytes + 1, 'x'),
                                    nullptr, &error, &tooLarge));
        QVERIFY(tooLarge);
        QCOMPARE(error, QStringLiteral("Cannot write \"%1/1.copy\": the document is larger than 64 MB.")
                            .arg(session->folder()));
        QCOMPARE(readFile(session->folder() + "/1.copy"), QByteArray("small"));
        tooLarge = false;
        QVERIFY(session->writeCopy(2, {QStringLiteral("N"), {}, {}}, QByteArray(kMaxFileBytes, 'x'), nullptr,
                                   &error, &tooLarge));
        QVERIFY(!tooLarge);
        session->remove();
    }

    // What is not restored stays: a copy that cannot be read (here grown past the limit)
    // is kept with its line in the journal, while the copies restored go.
    void whatIsNotRestoredStays()
    {
        const QString folder =
            makeDeadSession(m_root, {{QStringLiteral("big"), QStringLiteral("/a/big.gly"), "1"},
                                     {QStringLiteral("small"), {}, "2"}});
        QVERIFY(!folder.isEmpty());
        QFile big(folder + "/1.copy");
        QVERIFY(big.open(QIODevice::ReadWrite) && big.resize(kMaxFileBytes + 1));
        big.close();
        for (int round = 0; round < 2; ++round) {
            QStringList problems;
            std::vector<AbandonedSession> sessions = findAbandonedSessions(m_root, &problems);
            QCOMPARE(problems,
                     QStringList{
                         QStringLiteral("Cannot read \"%1/1.copy\": it is larger than 64 MB.").arg(folder)});
            QCOMPARE(int(sessions.size()), round == 0 ? 1 : 0);
            if (round == 0) {
                QCOMPARE(sessions[0].entries.size(), 1);
                sessions[0].remove(); // discarded, or restored
            }
            QVERIFY(QFileInfo::exists(folder + "/1.copy"));
            QVERIFY(!QFileInfo::exists(folder + "/2.copy"));
            QList<RecoveryEntry> entries;
            QString error;
            QVERIFY(parseJournal(readFile(folder + "/journal.json"), &entries, &error));
            QCOMPARE(entries.size(), 1);
            QCOMPARE(entries[0].sourcePath, QStringLiteral("/a/big.gly"));
        }
    }

    // Locks: one that cannot be a lock (a pipe that would block its reader, a link to a device
    // that never ends) leaves its session alone and says so; one whose file is free counts as
    // free whatever it holds (empty after a power cut, garbage, this very process's id); a
    // session of another user is left alone and said.
    void unusualLocks_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("offered");
        QTest::addColumn<QString>("problem");
        QTest::newRow("pipe") << "pipe" << false
                              << "its lock \"%1.lock\" cannot be used: it is damaged (not a regular file)";
        QTest::newRow("link to /dev/zero")
            << "link" << false << "its lock \"%1.lock\" cannot be used: it is damaged (a symbolic link)";
        QTest::newRow("empty") << "empty" << true << "";
        QTest::newRow("garbage") << "garbage" << true << "";
        QTest::newRow("this process's id") << "own" << true << "";
        QTest::newRow("missing") << "missing" << true << "";
        QTest::newRow("another user's") << "foreign" << false << "it belongs to another user";
    }
    void unusualLocks()
    {
        QFETCH(QString, kind);
        QFETCH(bool, offered);
        QFETCH(QString, problem);
        if (kind == "foreign" && ::geteuid() != 0)
            QSKIP("making a session of another user needs root");
        const QString folder = makeDeadSession(m_root, {{QStringLiteral("Macro 1"), {}, "kept"}});
        QVERIFY(!folder.isEmpty());
        const QString lock = folder + ".lock";
        const QByteArray lockName = QFile::encodeName(lock);
        if (kind != "foreign")
            QVERIFY(QFile::remove(lock));
        if (kind == "pipe")
            QVERIFY(::mkfifo(lockName.constData(), 0600) == 0);
        else if (kind == "link")
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), lock));
        else if (kind == "empty")
            QVERIFY(writeFile(lock, {}));
        else if (kind == "garbage")
            QVERIFY(writeFile(lock, QByteArray("\xff\x00garbage\n\n\n", 12)));
        else if (kind == "own")
            QVERIFY(writeFile(lock, QByteArray::number(qint64(::getpid())) + "\nglyphsmith\n" +
                                        QSysInfo::machineHostName().toUtf8() + "\n"));
        else if (kind == "foreign")
            QVERIFY(::chown(QFile::encodeName(folder).constData(), 65534, 65534) == 0 &&
                    ::chown(lockName.constData(), 65534, 65534) == 0);
        QStringList problems;
        std::vector<AbandonedSession> sessions = findAbandonedSessions(m_root, &problems);
        QCOMPARE(int(sessions.size()), offered ? 1 : 0);
        if (problem.isEmpty()) {
            QVERIFY2(problems.isEmpty(), qPrintable(problems.join('\n')));
        } else {
            QCOMPARE(problems,
                     QStringList{QStringLiteral("The recovery session \"%1\" is left as it is: %2.")
                                     .arg(folder, problem.contains("%1") ? problem.arg(folder) : problem)});
        }
        for (AbandonedSession &session : sessions)
            session.remove();
        // Nothing is removed that was not offered.
        QCOMPARE(QFileInfo::exists(folder + "/1.copy"), !offered);
    }

    // Many sessions left behind: each looked at holds an open lock, so one start takes at
    // most kMaxSessionsAtOnce and leaves the others for the next; when the descriptors run
    // out, the sessions not looked at, and those whose copies cannot be read, all stay.
    void manySessionsStay()
    {
        for (int i = 0; i <= kMaxSessionsAtOnce; ++i)
            QVERIFY(!makeDeadSession(m_root, {{QStringLiteral("M%1").arg(i), {}, "text"}}).isEmpty());
        struct rlimit limit;
        QVERIFY(::getrlimit(RLIMIT_NOFILE, &limit) == 0);
        const rlim_t open = rlim_t(QDir(QStringLiteral("/proc/self/fd")).count());
        struct rlimit low = limit;
        low.rlim_cur = open + 20;
        QVERIFY(::setrlimit(RLIMIT_NOFILE, &low) == 0);
        int restored = 0;
        QStringList problems;
        {
            std::vector<AbandonedSession> sessions = findAbandonedSessions(m_root, &problems);
            for (AbandonedSession &session : sessions) {
                QByteArray text;
                if (session.readCopy(session.entries[0], &text, nullptr)) {
                    ++restored;
                    session.remove();
                } else {
                    session.finish({});
                }
            }
        }
        QVERIFY(::setrlimit(RLIMIT_NOFILE, &limit) == 0);
        QVERIFY2(problems.join('\n').contains(QStringLiteral("Too many open files")),
                 qPrintable(problems.join('\n')));
        QCOMPARE(sessionFolders(m_root).size(), kMaxSessionsAtOnce + 1 - restored);

        problems.clear();
        std::vector<AbandonedSession> sessions = findAbandonedSessions(m_root, &problems);
        QCOMPARE(int(sessions.size()), std::min(kMaxSessionsAtOnce, kMaxSessionsAtOnce + 1 - restored));
        if (restored == 0)
            QCOMPARE(
                problems,
                QStringList{QStringLiteral("1 more recovery sessions in \"%1\" are left for the next start.")
                                .arg(m_root)});
    }

    // A copy the journal names but that is gone is reported; the others are offered. A
    // lock whose program died before it made its folder is freed.
    void missingCopy()
    {
        const QString folderless = makeDeadSession(m_root, {});
        QVERIFY(!folderless.isEmpty());
        QVERIFY(QDir(folderless).removeRecursively());
        QVERIFY(QFileInfo::exists(folderless + ".lock"));
        const QString folder =
            makeDeadSession(m_root, {{QStringLiteral("gone"), {}, "1"}, {QStringLiteral("here"), {}, "2"}});
        QVERIFY(!folder.isEmpty());
        QVERIFY(QFile::remove(folder + "/1.copy"));
        QStringList problems;
        const std::vector<AbandonedSession> sessions = findAbandonedSessions(m_root, &problems);
        QCOMPARE(
            problems,
            QStringList{QStringLiteral("Cannot read \"%1/1.copy\": No such file or directory.").arg(folder)});
        QCOMPARE(int(sessions.size()), 1);
        QCOMPARE(sessions[0].entries.size(), 1);
        QCOMPARE(sessions[0].entries[0].caption, QStringLiteral("here"));
        QVERIFY(!QFileInfo::exists(folderless + ".lock"));
    }

    // A running program's session is never taken, not even by another part of the same process.
    void liveSessionIsLeftAlone()
    {
        QString error;
        std::unique_ptr<RecoverySession> live = RecoverySession::start(m_root, &error);
        QVERIFY2(live, qPrintable(error));
        QVERIFY(live->writeCopy(1, {QStringLiteral("Macro 1"), {}, {}}, "typing", nullptr, &error));
        const QString dead = makeDeadSession(m_root, {{QStringLiteral("Macro 9"), {}, "dead"}});
        QVERIFY(!dead.isEmpty());
        QStringList problems;
        std::vector<AbandonedSession> sessions = findAbandonedSessions(m_root, &problems);
        QVERIFY(problems.isEmpty());
        QCOMPARE(int(sessions.size()), 1);
        QCOMPARE(sessions[0].folder(), dead);
        sessions.clear();
        QVERIFY(QFileInfo::exists(live->folder() + "/1.copy"));
        // Removing a copy takes it out of the journal; the end of the session removes everything.
        QVERIFY(live->writeCopy(2, {QStringLiteral("Macro 2"), {}, {}}, "more", nullptr, &error));
        QVERIFY(live->removeCopy(1, &error));
        QVERIFY(!QFileInfo::exists(live->folder() + "/1.copy"));
        QVERIFY(!readFile(live->folder() + "/journal.json").contains("Macro 1"));
        QVERIFY(readFile(live->folder() + "/journal.json").contains("Macro 2"));
        const QString folder = live->folder();
        live->remove();
        QVERIFY(!QFileInfo::exists(folder));
        QVERIFY(!QFileInfo::exists(folder + ".lock"));
    }

    // The folders are the user's alone, and so are the files, whatever the umask.
    void modes()
    {
        QVERIFY(QDir().mkpath(m_root));
        QVERIFY(QFile::setPermissions(m_root, QFileDevice::Permissions(0x7755)));
        const mode_t umask = ::umask(0);
        QString error;
        std::unique_ptr<RecoverySession> session = RecoverySession::start(m_root, &error);
        const bool written =
            session && session->writeCopy(1, {QStringLiteral("M"), {}, {}}, "x", nullptr, &error);
        ::umask(umask);
        QVERIFY2(written, qPrintable(error));
        QCOMPARE(modeOf(m_root), mode_t(0700));
        QCOMPARE(modeOf(session->folder()), mode_t(0700));
        QCOMPARE(modeOf(session->folder() + "/1.copy"), mode_t(0600));
        QCOMPARE(modeOf(session->folder() + "/journal.json"), mode_t(0600));
        session->remove();
    }

    // A link put in the recovery folder never makes the program write another file.
    void plantedLinksAreNotFollowed()
    {
        const QString secret = m_dir.filePath(QStringLiteral("secret"));
        QVERIFY(writeFile(secret, "secret"));
        QString error;
        std::unique_ptr<RecoverySession> session = RecoverySession::start(m_root, &error);
        QVERIFY2(session, qPrintable(error));
        QVERIFY(QFile::link(secret, session->folder() + "/1.copy"));
        QVERIFY(QFile::link(secret, session->folder() + "/journal.json"));
        QVERIFY2(session->writeCopy(1, {QStringLiteral("M"), {}, {}}, "copy", nullptr, &error),
                 qPrintable(error));
        QCOMPARE(readFile(secret), QByteArray("secret"));
        QVERIFY(!QFileInfo(session->folder() + "/1.copy").isSymLink());
        QCOMPARE(readFile(session->folder() + "/1.copy"), QByteArray("copy"));
        session->remove();
        QCOMPARE(readFile(secret), QByteArray("secret"));

        // A recovery folder that is a link is refused, and a linked session is not offered.
        clearRoot();
        const QString elsewhere = m_dir.filePath(QStringLiteral("elsewhere"));
        QVERIFY(QDir().mkpath(elsewhere + "/session-0"));
        QVERIFY(QDir().mkpath(QFileInfo(m_root).path()));
        QVERIFY(QFile::link(elsewhere, m_root));
        QVERIFY(!RecoverySession::start(m_root, &error));
        QCOMPARE(error,
                 QStringLiteral("Cannot write \"%1\": it is not a folder of this user (a link, a file, or "
                                "another user's).")
                     .arg(m_root));
        QStringList problems;
        QVERIFY(findAbandonedSessions(m_root, &problems).empty());
        QCOMPARE(problems.size(), 1);
        QFile::remove(m_root);
        QVERIFY(QDir().mkpath(m_root));
        QVERIFY(QFile::link(elsewhere + "/session-0", m_root + "/session-1"));
        problems.clear();
        QVERIFY(findAbandonedSessions(m_root, &problems).empty());
        QVERIFY(QFileInfo::exists(elsewhere + "/session-0"));
    }
};

GLYPHSMITH_TEST(TestRecoveryStore)
#include "tst_recoverystore.moc"
