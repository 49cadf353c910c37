#pragma once

#include <QObject>

class QMainWindow;
class QMenuBar;
class QStatusBar;
class QWidget;

namespace glyphsmith {

class BannerCommands;
struct CommonDialog;
class ChatTargetCommands;
class EditCommands;
class FitCommands;
class GuideCommands;
class GlyphMapDock;
class LayoutCommands;
class PictureCommands;
class Prompter;
class UnicodeCommands;
class Workspace;

/// The commands around the main window's own menus, and their owners: the editor's Undo,
/// Redo, Select All, find, zoom and Line Numbers (`EditCommands`, with the find bar), Line
/// Widths, Align Lines and Mirror (`LayoutCommands`), Export as UTF-8 and Copy for Chat
/// (`UnicodeCommands`), Banner (`BannerCommands`), Picture to Glyphs (`PictureCommands`), Fit
/// Monospace Art and its offer in the status bar (`FitCommands`), the glyph map docked
/// beside the workspace (`GlyphMapDock`), the guides and the caret in pixels
/// (`GuideCommands`), and the chat target with its budget (`ChatTargetCommands`).
/// Each owner puts its items next to the window's own, by their names, so a new command
/// is added here and not in the main window.
class MenuCommands : public QObject
{
    Q_OBJECT
public:
    MenuCommands(Workspace &workspace, Prompter &prompter, CommonDialog &dialog, QMainWindow *window);

    /// The workspace with the find bar under it, for the middle of the window.
    QWidget *centre() const { return m_centre; }

    /// Adds every owner's items to the window's menus on `bar`, which hold the window's
    /// own items already; the View menu goes before Tools.
    void addToMenus(QMenuBar *bar);
    /// Adds the panels of the caret in pixels and of the chat budget after the window's
    /// own panels of `bar`.
    void addToStatusBar(QStatusBar *bar);

    EditCommands *edit() const { return m_edit; }
    LayoutCommands *layout() const { return m_layout; }
    UnicodeCommands *unicode() const { return m_unicode; }
    BannerCommands *banner() const { return m_banner; }
    PictureCommands *picture() const { return m_picture; }
    FitCommands *fit() const { return m_fit; }
    GlyphMapDock *glyphMap() const { return m_glyphMap; }
    GuideCommands *guides() const { return m_guides; }
    ChatTargetCommands *chatTargets() const { return m_chatTargets; }

    /// Stops following the workspace, for a window that is going away.
    void detach();

Q_SIGNALS:
    /// A command has `text` to tell the user in the status bar.
    void reported(const QString &text);

private:
    QMainWindow *m_window;
    Workspace &m_workspace;
    EditCommands *m_edit;
    LayoutCommands *m_layout;
    UnicodeCommands *m_unicode;
    BannerCommands *m_banner;
    PictureCommands *m_picture;
    FitCommands *m_fit;
    GlyphMapDock *m_glyphMap;
    GuideCommands *m_guides;
    ChatTargetCommands *m_chatTargets;
    QWidget *m_centre;
};

} // namespace glyphsmith
