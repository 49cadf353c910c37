/*
 * Writes and reads the recovery journal, a compact JSON object holding version 1 and a documents
 * array with caption, source and copy for each entry. journalText shortens what it writes so that
 * parseJournal reads it back. parseJournal checks size, shape, each entry's fields and copy names
 * before accepting anything. It refuses the whole journal at the first bad entry and then leaves
 * entries untouched.
 */
#include "recoveryjournal.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QSet>

#include <utility>

namespace glyphsmith {

bool isCopyName(const QString &name)
{
    // Example: "a.copy" passes; ".copy" alone, ".a.copy" and "x/a.copy" fail, the second as a
    // hidden name.
    const QLatin1StringView suffix(kCopySuffix);
    return name.endsWith(suffix) && name.size() > suffix.size() && name.size() <= 255 &&
           !name.startsWith(QLatin1Char('.')) && !name.contains(QLatin1Char('/')) && !name.contains(QChar(0));
}

QByteArray journalText(const QList<RecoveryEntry> &entries)
{
    QJsonArray documents;
    for (const RecoveryEntry &entry : entries) {
        QJsonObject document;
        QString caption = entry.caption.left(kMaxJournalTextChars);
        // Cutting at kMaxJournalTextChars can split a surrogate pair; dropping the lone high half
        // keeps the caption valid text.
        if (caption.size() < entry.caption.size() && caption.back().isHighSurrogate())
            caption.chop(1);
        document.insert(QStringLiteral("caption"), caption);
        // A path that is too long is written as null rather than cut, since a cut path would name
        // another file.
        const bool keepSource =
            !entry.sourcePath.isEmpty() && entry.sourcePath.size() <= kMaxJournalTextChars;
        document.insert(QStringLiteral("source"), keepSource ? QJsonValue(entry.sourcePath) : QJsonValue());
        document.insert(QStringLiteral("copy"), entry.copyName);
        documents.append(document);
    }
    QJsonObject root;
    root.insert(QStringLiteral("version"), 1);
    root.insert(QStringLiteral("documents"), documents);
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

bool parseJournal(QByteArrayView text, QList<RecoveryEntry> *entries, QString *error)
{
    if (text.size() > kMaxJournalBytes) {
        *error = QStringLiteral("it is larger than %1 MB").arg(kMaxJournalBytes >> 20);
        return false;
    }
    QJsonParseError parsed;
    const QJsonDocument json = QJsonDocument::fromJson(text.toByteArray(), &parsed);
    if (parsed.error != QJsonParseError::NoError) {
        *error = QStringLiteral("it is damaged (%1 at byte %2)").arg(parsed.errorString()).arg(parsed.offset);
        return false;
    }
    const QJsonObject root = json.object();
    if (!json.isObject() || root.value(QStringLiteral("version")).toInt() != 1 ||
        !root.value(QStringLiteral("documents")).isArray()) {
        *error = QStringLiteral("it is not a recovery journal of this program");
        return false;
    }
    const QJsonArray documents = root.value(QStringLiteral("documents")).toArray();
    if (documents.size() > kMaxJournalEntries) {
        *error = QStringLiteral("it is damaged (it lists %1 documents, more than %2)")
                     .arg(documents.size())
                     .arg(kMaxJournalEntries);
        return false;
    }
    QList<RecoveryEntry> out;
    QSet<QString> copies;
    for (const QJsonValue &value : documents) {
        // A non-object entry turns into an empty object here; the isObject test below still
        // rejects it.
        const QJsonObject document = value.toObject();
        const QJsonValue caption = document.value(QStringLiteral("caption"));
        const QJsonValue source = document.value(QStringLiteral("source"));
        const QString copy = document.value(QStringLiteral("copy")).toString();
        const bool fits = caption.toString().size() <= kMaxJournalTextChars &&
                          source.toString().size() <= kMaxJournalTextChars;
        if (!value.isObject() || !caption.isString() || !(source.isString() || source.isNull()) ||
            !isCopyName(copy) || !fits) {
            *error = QStringLiteral("it is damaged (document %1 is not as written)").arg(out.size() + 1);
            return false;
        }
        // Copy names must be unique across entries; document numbers in messages count from 1.
        if (copies.contains(copy)) {
            *error =
                QStringLiteral("it is damaged (document %1 names a copy named before)").arg(out.size() + 1);
            return false;
        }
        copies.insert(copy);
        // A null source becomes an empty sourcePath, meaning none.
        out.append({caption.toString(), source.toString(), copy});
    }
    *entries = std::move(out);
    return true;
}

} // namespace glyphsmith
