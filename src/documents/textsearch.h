#pragma once

#include <QString>
#include <QtGlobal>

namespace glyphsmith {

class DocumentEditor;

/// How a search matches. The text searched for is always plain text, never a pattern.
struct SearchOptions
{
    bool matchCase = false;
    bool wholeWord = false;
    bool wrapAround = true;
};

enum class SearchDirection { Forward, Backward };

/// Selects the first match of `text` after the selection (Forward) or the last one
/// before it (Backward), going on from the other end of the text when `wrapAround` is
/// set. False, with the selection unchanged, when there is none.
bool findText(DocumentEditor *editor, const QString &text, const SearchOptions &options,
              SearchDirection direction);

/// True when the selection is exactly one match of `text`.
bool selectionMatches(DocumentEditor *editor, const QString &text, const SearchOptions &options);

/// Replaces every match of `text` in the whole document with `replacement`, as one step
/// that Undo takes back, and answers how many. The replacement goes in as typed text
/// does: characters the code page lacks become "?". When the result would be larger than
/// a document may be (kMaxDocumentText), nothing is replaced: 0, and `refusal` says why.
qsizetype replaceAllMatches(DocumentEditor *editor, const QString &text, const QString &replacement,
                            const SearchOptions &options, QString *refusal = nullptr);

} // namespace glyphsmith
