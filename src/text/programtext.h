#pragma once

// Texts the whole program shares: the title, the file filters and the messages that
// more than one window shows. Kept in UTF-8; the windows turn them into QString.

namespace glyphsmith {

/// The program's title: the main window's caption and every message box's caption.
inline constexpr char kProgramTitle[] = "Glyphsmith ²·º  by Tavrin";

/// File dialog filter of documents (pairs of description and pattern, "|"-separated).
inline constexpr char kDocumentFilter[] = "All Files (*.*)|*.*|Glyphsmith (*.gly)|*.gly|";

/// File dialog filter of macro projects.
inline constexpr char kProjectFilter[] = "Glyphsmith ²·º Macro Project (*.mrp)|*.mrp|All Files (*.*)|*.*|";

/// Shown when a project file holds no comma.
inline constexpr char kInvalidProjectMessage[] = "Sorry... This is not a valid Macro Project.";

} // namespace glyphsmith
