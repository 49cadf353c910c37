#pragma once

class QListWidget;
class QString;
class QWidget;

namespace glyphsmith {

struct CommonDialog;
class Prompter;
class Workspace;

/// What Open a Macro Project works with: the workspace it opens the windows in, the
/// prompter that asks and tells, the main window's shared file dialog, and the hidden
/// list `List2` that keeps the project's entries.
struct OpenProjectContext
{
    Workspace &workspace;
    Prompter &prompter;
    CommonDialog &dialog;
    QListWidget &List2;
    QWidget *parent; ///< the window its dialogs and messages belong to
};

/// Open a Macro Project: asks for a project file through the shared file dialog and
/// opens each of its macros in a new document window, captioned with the macro's path.
/// The last one is left active. Entries whose files cannot be read get their (empty)
/// windows all the same, and one message then names them. True when a project was
/// read and its macros opened.
bool openMacroProject(const OpenProjectContext &context);

/// Opens the macros of the project file at `path` as Open a Macro Project does once a
/// file is chosen; a dropped project comes this way. Its macros that are UTF-8 or UTF-16
/// files bring one question: Convert, Open as Is, or Cancel, which opens none of them.
/// True when the project was read and a window of it stays open; false when it could not
/// be read or the user said no.
bool openMacroProjectFile(const OpenProjectContext &context, const QString &path);

} // namespace glyphsmith
