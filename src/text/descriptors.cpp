/*
 * Small POSIX helpers that the file code shares: error codes become readable text, and writeAllTo
 * calls write or pwrite until every byte is out.
 */
#include "descriptors.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace glyphsmith {

QString systemReason(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

int writeAllTo(int fd, QByteArrayView data, off_t offset)
{
    const char *p = data.data();
    qsizetype left = data.size();
    while (left > 0) {
        // Each call asks for at most 2^30 bytes; a short write only moves p on.
        const size_t piece = size_t(std::min<qsizetype>(left, qsizetype(1) << 30));
        const ssize_t n = offset >= 0 ? ::pwrite(fd, p, piece, offset) : ::write(fd, p, piece);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        p += n;
        left -= n;
        if (offset >= 0)
            offset += n;
    }
    return 0;
}

} // namespace glyphsmith
