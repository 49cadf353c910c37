#pragma once

// A file system of 64 KB mounted on a fresh temporary folder, for writes that fail
// because the disk is full: permissions do not stop the root user, a full disk does.
// Mounting needs the right to mount (root outside a restricted container); a test
// skips when it is missing.

#include <QString>
#include <QTemporaryDir>

#ifdef Q_OS_LINUX
#include <sys/mount.h>
#endif

namespace glyphsmith::testing {

class SmallFileSystem
{
public:
    static constexpr qsizetype kCapacity = 64 * 1024;

    SmallFileSystem()
    {
#ifdef Q_OS_LINUX
        if (m_dir.isValid())
            m_mounted = ::mount("tmpfs", m_dir.path().toLocal8Bit().constData(), "tmpfs", 0,
                                "size=64k,mode=0755") == 0;
#endif
    }
    ~SmallFileSystem()
    {
#ifdef Q_OS_LINUX
        if (m_mounted)
            ::umount2(m_dir.path().toLocal8Bit().constData(), MNT_DETACH);
#endif
    }
    SmallFileSystem(const SmallFileSystem &) = delete;
    SmallFileSystem &operator=(const SmallFileSystem &) = delete;

    bool isMounted() const
    {
        return m_mounted;
    }
    QString path() const
    {
        return m_dir.path();
    }
    QString filePath(const QString &name) const
    {
        return m_dir.filePath(name);
    }

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
};

} // namespace glyphsmith::testing

/// Skips the test unless a small file system could be mounted.
#define GLYPHSMITH_REQUIRE_SMALL_FILE_SYSTEM(fs)                                                             \
    if (!(fs).isMounted())                                                                                   \
    QSKIP("cannot mount a small file system here (needs the right to mount)")
