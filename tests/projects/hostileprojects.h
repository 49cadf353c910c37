#pragma once

// Cases shared by the tests of the project files and of the project windows.

#include "testmain.h"

#include <QString>
#include <QStringList>

namespace glyphsmith::testing {

/// The path of a project file made by hand to break the reader.
inline QString hostile(const QString &name)
{
    return fixturePath(QStringLiteral("hostile/") + name + QStringLiteral(".mrp"));
}

/// The hand-made projects: whether each is valid, and the entries read from it.
inline void hostileProjectRows()
{
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QStringList>("entries");
    QTest::newRow("empty file") << "empty" << false << QStringList();
    QTest::newRow("one byte, not a comma") << "one-byte" << false << QStringList();
    QTest::newRow("only spaces") << "spaces-only" << false << QStringList();
    QTest::newRow("binary garbage without a comma") << "garbage-no-comma" << false << QStringList();
    QTest::newRow("one comma") << "one-comma" << true << QStringList();
    QTest::newRow("blank pieces") << "blank-pieces" << true << QStringList();
    QTest::newRow("NUL and control characters")
        << "nul-and-controls" << true << QStringList{QString::fromLatin1("a\0b.gly", 7), "\x1B[2J", "\x7F"};
    QTest::newRow("line breaks as entries") << "line-breaks" << true << QStringList{"\r\n", "\n", "\r"};
    QTest::newRow("a path of 70,000 characters")
        << "long-entry" << true << QStringList{"/" + QString(70000, QLatin1Char('a')) + ".gly"};
}

} // namespace glyphsmith::testing
