#include "helpwindow.h"

#include "widgets/listbox.h"
#include "widgets/toolwindow.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPlainTextEdit>

#include <array>

namespace glyphsmith {
namespace {

struct Topic
{
    const char16_t *entry;
    const char16_t *text;
};

// The topics in list order; none of the texts holds a line break.
const std::array<Topic, 7> kTopics = {{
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
}};

} // namespace

frmHelp::frmHelp(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      m_list(new ListBox(this)), m_text(new QPlainTextEdit(this))
{
    setObjectName(QStringLiteral("frmHelp"));
    setWindowTitle(QStringLiteral("Glyphsmith   by Tavrin - Help File"));
    // The design's size to begin with; larger, the list keeps its width and the text box
    // takes the rest, its text wrapped again at the new width.
    resize(twipsToPixels(4590), twipsToPixels(1845));
    setMinimumSize(size());
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(twipsToPixels(1800 - 1695));

    m_list->setObjectName(QStringLiteral("List1"));
    m_list->setFixedWidth(twipsToPixels(1695));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(m_list);

    m_text->setObjectName(QStringLiteral("Text1"));
    layout->addWidget(m_text, 1);
    m_text->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_text->setPlainText(QStringLiteral("Select an Item to learn about. - Tavrin\r\n"));
    setTabOrder(m_list, m_text);

    connect(m_list, &QListWidget::currentRowChanged, this, &frmHelp::List1_Click);
    Form_Load();
}

QString frmHelp::topicText(int index)
{
    if (index < 0 || index >= int(kTopics.size()))
        return {};
    return QString::fromUtf16(kTopics[size_t(index)].text);
}

void frmHelp::Form_Load()
{
    keepOnTop(this);
    for (const Topic &t : kTopics)
        m_list->addItem(QString::fromUtf16(t.entry));
}

void frmHelp::List1_Click()
{
    const int row = m_list->currentRow();
    if (row >= 0)
        m_text->setPlainText(topicText(row));
}

} // namespace glyphsmith
