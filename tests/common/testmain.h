#pragma once

// Every test executable runs all the QtTest classes linked into it. A test file
// registers its class with GLYPHSMITH_TEST(ClassName) at the end.

#include <QDir>
#include <QObject>
#include <QtTest>

#include <functional>
#include <memory>
#include <vector>

namespace glyphsmith::testing {

using Factory = std::function<std::unique_ptr<QObject>()>;

std::vector<Factory> &registry();

struct Registrar
{
    explicit Registrar(Factory f) { registry().push_back(std::move(f)); }
};

#ifdef GLYPHSMITH_TEST_DATA
/// The path of a fixture file in this test folder's data/ folder (GLYPHSMITH_TEST_DATA, set
/// for each test executable; the shared main() has none).
inline QString fixturePath(const QString &name)
{
    return QDir(QStringLiteral(GLYPHSMITH_TEST_DATA)).filePath(name);
}
#endif

/// The whole content of a file, or "<cannot read>" when it cannot be read.
QByteArray readFile(const QString &path);

/// Writes `bytes` to a file, replacing it; false when that fails.
[[nodiscard]] bool writeFile(const QString &path, const QByteArray &bytes);

/// Makes in `folder` two things that are not read whole: "pipe", a pipe without a
/// writer, and "huge.gly", a sparse file of 200 MB. False when that fails.
[[nodiscard]] bool makeThingsNotRead(const QString &folder);

} // namespace glyphsmith::testing

#define GLYPHSMITH_TEST(Class)                                                                               \
    static const glyphsmith::testing::Registrar glyphsmith_registrar_##Class{                                \
        [] { return std::unique_ptr<QObject>(new Class); }};
