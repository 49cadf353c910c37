#pragma once

// The few steps on open file descriptors that the file reader and writer and the
// two-phase unpack share.

#include <QByteArrayView>
#include <QString>

#include <sys/types.h>

namespace glyphsmith {

/// The system's reason for an error code, as it reads in messages ("No space left on device").
QString systemReason(int code);

/// Writes all of `data` to `fd`, at `offset` when it is 0 or more, else where the file
/// stands; goes on after interrupted and partial writes. Returns 0, or the error code.
int writeAllTo(int fd, QByteArrayView data, off_t offset = -1);

} // namespace glyphsmith
