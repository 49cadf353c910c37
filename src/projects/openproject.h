#pragma once

class QString;

namespace glyphsmith {

class frmMain;

/// Open a Macro Project: asks for a project file through the main window's shared file
/// dialog and opens each of its macros in a new document window, captioned with the
/// macro's path. The last one is left active. Entries whose files cannot be read get
/// their (empty) windows all the same, and one message then names them.
void openMacroProject(frmMain &main);

/// Opens the macros of the project file at `path` as Open a Macro Project does once a
/// file is chosen; a dropped project comes this way.
void openMacroProjectFile(frmMain &main, const QString &path);

} // namespace glyphsmith
