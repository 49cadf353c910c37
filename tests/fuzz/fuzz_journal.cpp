// The recovery journal reader on any bytes: what it accepts is within its limits (a bounded
// number of documents, each naming a copy of its own by a bare name, captions and paths of
// a bounded length), and writing the entries back reads back the same.

#include "fuzzcheck.h"

#include "documents/recoveryjournal.h"

#include <QSet>

using namespace glyphsmith;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes = fuzzing::bytesOf(data, size);
    QList<RecoveryEntry> entries;
    QString error;
    if (!parseJournal(bytes, &entries, &error)) {
        FUZZ_CHECK(!error.isEmpty());
        return 0;
    }
    FUZZ_CHECK(entries.size() <= kMaxJournalEntries);
    QSet<QString> copies;
    for (const RecoveryEntry &entry : std::as_const(entries)) {
        FUZZ_CHECK(isCopyName(entry.copyName));
        FUZZ_CHECK(!copies.contains(entry.copyName));
        copies.insert(entry.copyName);
        FUZZ_CHECK(entry.caption.size() <= kMaxJournalTextChars);
        FUZZ_CHECK(entry.sourcePath.size() <= kMaxJournalTextChars);
    }

    QList<RecoveryEntry> again;
    FUZZ_CHECK(parseJournal(journalText(entries), &again, &error));
    FUZZ_CHECK(again.size() == entries.size());
    for (qsizetype i = 0; i < entries.size(); ++i) {
        FUZZ_CHECK(again[i].caption == entries[i].caption);
        FUZZ_CHECK(again[i].sourcePath == entries[i].sourcePath);
        FUZZ_CHECK(again[i].copyName == entries[i].copyName);
    }
    return 0;
}
