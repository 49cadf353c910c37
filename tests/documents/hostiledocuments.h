#pragma once

// Cases shared by the tests of the document files and of the document windows.

#include <QtTest>

namespace glyphsmith::testing {

/// Files that Open refuses, each with the reason the message gives. Relative names are
/// made in the test's folder: a sparse "huge.gly" of 200 MB and a "pipe" without a writer.
inline void documentsNotReadRows()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("reason");
    QTest::newRow("200 MB") << "huge.gly"
                            << "the file is 200.0 MB, and files of more than 64 MB are not opened";
    QTest::newRow("pipe without a writer") << "pipe"
                                           << "it is a device or a pipe, not a file";
    QTest::newRow("device without an end") << "/dev/zero"
                                           << "it is a device or a pipe, not a file";
    QTest::newRow("device without data") << "/dev/null"
                                         << "it is a device or a pipe, not a file";
}

} // namespace glyphsmith::testing
