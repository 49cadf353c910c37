/*
 * Shared support for every test executable: a registry of test factories, small file helpers, and
 * one main() that runs every registered class. Each GLYPHSMITH_TEST line adds a factory to the
 * registry through a static Registrar, so registration is finished before main() starts. main()
 * first points the XDG folders at a temporary folder and picks the display platform, then builds
 * the application type chosen at compile time. It then creates each test object in turn, hands it
 * to QTest::qExec and sums the failures.
 */
#include "testmain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

#ifdef GLYPHSMITH_TEST_GUI
#include "widgets/appstyle.h"

#include <QApplication>
using TestApp = QApplication;
#elif defined(GLYPHSMITH_TEST_PICTURES)
#include <QGuiApplication>
using TestApp = QGuiApplication;
#else
#include <QCoreApplication>
using TestApp = QCoreApplication;
#endif

namespace glyphsmith::testing {

std::vector<Factory> &registry()
{
    // A function-local static, so Registrar objects in other files find it constructed whatever
    // order their static initialization runs in.
    static std::vector<Factory> factories;
    return factories;
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<cannot read>";
    return file.readAll();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // True only when the file opens, every byte is written and the flush succeeds; a short write
    // gives false.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.flush();
}

bool makeThingsNotRead(const QString &folder)
{
    const QDir dir(folder);
    QFile huge(dir.filePath(QStringLiteral("huge.gly")));
    // mkfifo runs first, so if it fails huge.gly is never opened or made; resize grows the file to
    // 200 << 20 bytes without writing them.
    return ::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("pipe"))).constData(), 0600) == 0 &&
           huge.open(QIODevice::WriteOnly) && huge.resize(qint64(200) << 20);
}

} // namespace glyphsmith::testing

int main(int argc, char *argv[])
{
    // The tests drive real windows without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Settings, recovery copies and caches go to a folder of this run, never the user's.
    QTemporaryDir home;
    if (!home.isValid())
        return 1;
    // Each variable gets its own subfolder named after it, made before the application reads the
    // environment.
    for (const char *name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"}) {
        const QString folder = home.filePath(QString::fromLatin1(name));
        QDir().mkpath(folder);
        qputenv(name, QFile::encodeName(folder));
    }
    // Built only after the environment is set, so Qt sees the platform and folder variables when
    // it starts.
    TestApp app(argc, argv);
#ifdef GLYPHSMITH_TEST_GUI
    glyphsmith::setUpApplication(); // as the program starts
#endif
    int failures = 0;
    for (const auto &make : glyphsmith::testing::registry()) {
        std::unique_ptr<QObject> test = make();
        // Every class gets the same arguments; qExec returns its failure count, and any non-zero
        // sum makes the exit status 1.
        failures += QTest::qExec(test.get(), argc, argv);
    }
    return failures == 0 ? 0 : 1;
}
