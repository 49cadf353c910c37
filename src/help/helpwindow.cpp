/*
 * Builds the help window: a fixed-width list of topic entries beside a wrapping text box. The
 * constructor lays out both widgets, connects the list's current-row signal to List1_Click, and
 * then calls Form_Load, which fills the list from kTopics in table order. Because of that order,
 * row i of the list is kTopics[i]. List1_Click uses this to pass the row to topicText, which reads
 * the text from the same table. The table is the only state the help texts come from, and it is
 * shared by every frmHelp.
 */
#include "helpwindow.h"

#include "widgets/listbox.h"
#include "widgets/toolwindow.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QStyle>

#include <array>

namespace glyphsmith {
namespace {

struct Topic
{
    // The row label shown in the list; a null-terminated UTF-16 string.
    const char16_t *entry;
    // The body put in the text box when the row is chosen; null-terminated UTF-16.
    const char16_t *text;
};

// The topics in list order; none of the texts holds a line break.
const std::array<Topic, 19> kTopics = {{
    {u"Glyphsmith ²·º",
     u"Sup! I made this program because, i was tired of using Windows' Character Map to make Ascii. "
     u"So, I made this so that it would be easy to make Ascii for progs, etc. I hope you like this "
     u"program! L8ter,   Tavrin"},
    {u"Whats New!",
     u"Ok, As you can see Glyphsmith 2 is MUCH BETTER than the original. Instead of the crummy design "
     u"of the original, i went for the 'Professional Approach' hehe. I added more Ascii & Fixed the lil "
     u"bug that put ascii at end of line (now where ever the cursor is, is where it will put ascii). "
     u"I also added Ascii Effects (kinda like them fancy filters that the big picture-editing companies "
     u"sell for big bucks, only for text lol), Macro Compression, Macro Projects, etc. "
     u"Read rest of Help to learn about everyting else! =)"},
    {u"Macro Compression",
     u"This is for those LARGE macros, it compress' the file to a smaller size, BUT u can only view it "
     u"again be decompressing it. Its useful for 'encrypting secret macro projects' i guess"},
    {u"Macro Projects",
     u"This is for those Projects, like if u need to make a bunch Macros for a Prog, & want to keep em "
     u"together. Set em up as a Project, for quick access! YaY! Trust me, this is VERY useful, & it "
     u"helps you out. Also, i can open the entire Project in the 'Macro Editing Area' =) Like i said, "
     u"VERY useful."},
    {u"Effects", u"Welcome to my Ascii-Shop Filters, like the big boys got but FREE hehe. "
                 u"There just a few useful things to use with your Macros."},
    {u"Ascii Generator",
     u"Generates some Ascii for you. For quick access just press F3! I have improved this from the "
     u"original design, You will now get better generated Ascii! YaY!"},
    {u"", u""},
    // The topics of what came after the texts above, which stay as they were written.
    {u"Line Widths",
     u"View > Line Widths shows, left of each line, its width in pixels as a chat draws it in "
     u"the document font (Arial 9.75 pt). The widest line is marked in yellow, and a line that "
     u"reaches past the rightmost guide in red. The width comes from the font's own glyph "
     u"widths and kerning, so two lines that show the same number end at the same pixel."},
    {u"Align Lines",
     u"Tools > Align Lines puts the selected lines (or the whole text) flush left, centred or "
     u"flush right, to the widest line or to a width you give, by adding spaces or no-break "
     u"spaces in front of them. Blanks can only move a line by whole blanks, about 3 pixels, so "
     u"the lines land within half a blank of the edge. One Undo takes it back."},
    {u"Mirror", u"Tools > Effects > Mirror turns the text into its mirror image: each line is padded to "
                u"the width of the widest line, then its glyphs run in the opposite order, each swapped "
                u"for its mirror twin where it has one (( and ), [ and ], < and >, / and \\, \u00ab and "
                u"\u00bb). Letters keep their shapes, so words stay readable. One Undo takes it back."},
    {u"Frame Lines",
     u"Tools > Frame Lines puts a frame around the selected lines (or the whole text) as one step of "
     u"Undo: a built-in style (ascii, rounded, line, overline, broken) or your own four corners and "
     u"two edges, the lines left, centred or right inside, and a padding in pixels. Blanks are "
     u"placed by measuring whole lines, so every right border starts within half a space of the "
     u"same place; framing lines that already have a frame of a known style replaces it."},
    {u"Fitting Art",
     u"Tools > Fit Monospace Art lays out again art drawn for a fixed-width font (figlet banners, "
     u"cows, boxes) so that it keeps its shape: each character starts as near as blanks allow to "
     u"its column times a cell of about 7.8 pixels. Only blanks change, and one Undo takes it "
     u"back. When opened or pasted text looks like such art, the status bar offers 'Fit to the "
     u"font'; nothing changes until it is clicked."},
    {u"Banner",
     u"Tools > Banner writes a text in big letters of a FIGlet font: type the text, pick a font "
     u"(those of /usr/share/figlet and of ~/.local/share/glyphsmith/fonts), watch the preview, and "
     u"Insert puts it at the caret as one step of Undo. 'Fit to the font' (on at first) fits the "
     u"letters to the document font so that they keep their shape."},
    {u"Guides",
     u"View > Guides sets vertical lines at pixel positions (for example 123, 340) that every "
     u"document draws over its text, to aim borders and columns at. Guide at Caret (Ctrl+Shift+D), "
     u"or a click in the width gutter, sets a guide where the caret stands, or takes that one "
     u"away. The status bar shows the caret's line, column and distance in pixels from the "
     u"line's start (View > Caret in Pixels), and with a selection its characters and width."},
    {u"Chat Targets",
     u"View > Chat Target chooses the chat you make a text for: Twitch (500 characters), "
     u"Discord (2000), YouTube Live Chat (200), IRC (400, what a 512-byte line leaves for the "
     u"text) or your own, with its budget and its column width. The status bar then counts "
     u"the text (or the selection) as Copy for Chat puts it on the clipboard against the "
     u"budget, in red past it, and a target with a width draws it as a guide."},
    {u"Glyph Map",
     u"View > Glyph Map (F8) shows every glyph of the code page by group, with its name and "
     u"code. Click a glyph to insert it at the caret. Search by words of a name ('box', "
     u"'arrow'), by code ('0xAB' or 'U+00AB') or by the glyph itself; for shapes that the "
     u"code page lacks, such as box-drawing lines, it offers the glyphs that stand in for them."},
    {u"UTF-8", u"Documents are Windows-1252, as chats and the original macros expect. A UTF-8 or UTF-16 "
               u"file asks before it opens: Convert turns each character into its glyph or the closest "
               u"one (the question names those that change), Open as Is shows the bytes, Cancel opens "
               u"nothing. Typed and pasted characters are fitted the same way. File > Export as UTF-8 "
               u"writes a copy for other programs, and Edit > Copy for Chat copies with no-break spaces "
               u"so that chats keep the shape."},
    {u"Recovery", u"While you work, every changed document is copied aside a moment after each change. "
                  u"If the program ends without closing them, the next start offers to restore them: "
                  u"Restore opens them again, Later keeps the copies for next time, and Discard deletes "
                  u"them after asking once more. Saved documents leave no copy behind."},
    {u"Picture to Glyphs",
     u"Tools > Picture to Glyphs turns a photograph or a logo into glyph art drawn in the document "
     u"font. Pick a picture (PNG, JPEG, GIF or BMP, and WebP where it can be read), its width in "
     u"pixels (340, a chat column, at first; the number of lines follows from the picture), the "
     u"glyphs to draw with (ASCII, every Windows-1252 glyph, or your own), brightness, contrast and "
     u"gamma, Invert for light text on a dark chat, and whether tones or edges count most. The "
     u"preview follows every change; Insert puts the art at the caret as one step of Undo, New "
     u"Document into a new document."},
}};

} // namespace

// Qt::CustomizeWindowHint turns off the default title-bar buttons, so the tool window gets only
// the hints listed here: a title and a close button, with no minimize or maximize.
frmHelp::frmHelp(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      m_list(new ListBox(this)), m_text(new QPlainTextEdit(this))
{
    setObjectName(QStringLiteral("frmHelp"));
    setWindowTitle(QStringLiteral("Glyphsmith   by Tavrin - Help File"));
    // The design's size to begin with; larger, the list keeps its width and the text box
    // takes the rest, its text wrapped again at the new width.
    resize(twipsToPixels(4590), twipsToPixels(1845));
    // The design's size is also the smallest the window can be made, so the list and the text box
    // are never squeezed below it.
    setMinimumSize(size());
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The gap between the list and the text box is the 105-twip difference between where the text
    // box starts (1800) and the list's width (1695).
    layout->setSpacing(twipsToPixels(1800 - 1695));

    m_list->setObjectName(QStringLiteral("List1"));
    // The design's width, and room for the scroll bar that the topics added since need.
    m_list->setFixedWidth(twipsToPixels(1695) +
                          m_list->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_list));
    // Only one topic can be chosen at a time, so currentRow names the one topic whose text is
    // shown.
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(m_list);

    m_text->setObjectName(QStringLiteral("Text1"));
    // Stretch factor 1 gives every extra pixel of width to the text box, since the list's width is
    // fixed.
    layout->addWidget(m_text, 1);
    m_text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // With the scroll bar always shown, the width available for wrapping stays the same whether or
    // not a topic's text is taller than the box. Long texts therefore do not wrap again when they
    // start to overflow.
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_text->setPlainText(QStringLiteral("Select an Item to learn about. - Tavrin\r\n"));
    setTabOrder(m_list, m_text);

    // currentRowChanged fires for mouse clicks and for arrow keys alike, so keyboard browsing also
    // updates the text.
    connect(m_list, &QListWidget::currentRowChanged, this, &frmHelp::List1_Click);
    // Runs after the connection above, so any change of current row while the list is filled
    // already reaches List1_Click.
    Form_Load();
}

// Returns an empty QString for any index outside 0 to kTopics.size() - 1. For example, -1, which
// is currentRow with no current item, or 19, gives an empty string instead of reading past the
// table.
QString frmHelp::topicText(int index)
{
    if (index < 0 || index >= int(kTopics.size()))
        return {};
    // fromUtf16 without a length reads up to the terminating zero of the stored literal.
    return QString::fromUtf16(kTopics[size_t(index)].text);
}

// After calling keepOnTop on the window, adds one row per table entry in table order. Row numbers
// therefore match the indexes that topicText takes.
void frmHelp::Form_Load()
{
    keepOnTop(this);
    for (const Topic &t : kTopics)
        m_list->addItem(QString::fromUtf16(t.entry));
}

// Shows the current row's text. When no row is current, currentRow is -1 and the text box keeps
// whatever it holds, including anything the user typed.
void frmHelp::List1_Click()
{
    const int row = m_list->currentRow();
    if (row >= 0)
        m_text->setPlainText(topicText(row));
}

} // namespace glyphsmith
