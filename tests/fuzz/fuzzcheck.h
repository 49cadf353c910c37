#pragma once

// Shared by the fuzz targets: a check that stops the run with the broken rule, so that
// libFuzzer (or the replay program) keeps the input that broke it.

#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#define FUZZ_CHECK(condition)                                                                                \
    do {                                                                                                     \
        if (!(condition)) {                                                                                  \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition);               \
            std::abort();                                                                                    \
        }                                                                                                    \
    } while (false)

/// The entry point of every fuzz target, called by libFuzzer or by the replay program.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

namespace glyphsmith::fuzzing {

inline QByteArrayView bytesOf(const uint8_t *data, size_t size)
{
    return QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size));
}

/// Reads an input as a series of small numbers and byte strings, so that one input can
/// describe several records. Past the end it gives zeros and empty strings.
class InputReader
{
public:
    explicit InputReader(QByteArrayView bytes) : m_bytes(bytes) {}

    bool atEnd() const { return m_at >= m_bytes.size(); }

    uint8_t byte() { return atEnd() ? 0 : uint8_t(m_bytes[m_at++]); }

    /// A string of up to `maxLength` bytes, its length taken from the input.
    QByteArray string(qsizetype maxLength)
    {
        qsizetype length = byte();
        if (maxLength > 255)
            length |= qsizetype(byte()) << 8;
        length %= maxLength + 1;
        length = qMin(length, m_bytes.size() - m_at);
        const QByteArray out = m_bytes.sliced(m_at, length).toByteArray();
        m_at += length;
        return out;
    }

private:
    QByteArrayView m_bytes;
    qsizetype m_at = 0;
};

} // namespace glyphsmith::fuzzing

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);
