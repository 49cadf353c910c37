#pragma once

#include <QtGlobal>

#include <cstdint>

#include <sys/mman.h>

namespace glyphsmith {

/// Asks the system to back the whole 2 MB pages inside a large buffer with huge pages, where
/// it offers them: a text of tens of megabytes is then written through a few dozen page
/// faults instead of one for every 4 KB. Call it before the buffer is first written; small
/// buffers, and systems that decline, are left as they are.
inline void adviseHugePages(char *data, qsizetype size)
{
#ifdef MADV_HUGEPAGE
    constexpr std::uintptr_t kHugePage = std::uintptr_t(2) << 20;
    if (size < qsizetype(4 * kHugePage))
        return;
    const std::uintptr_t begin = (reinterpret_cast<std::uintptr_t>(data) + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t end =
        (reinterpret_cast<std::uintptr_t>(data) + std::uintptr_t(size)) & ~(kHugePage - 1);
    if (end > begin)
        ::madvise(reinterpret_cast<void *>(begin), end - begin, MADV_HUGEPAGE);
#else
    Q_UNUSED(data);
    Q_UNUSED(size);
#endif
}

} // namespace glyphsmith
