/*
 * Holds the tool's command table and answers two questions about it. Each entry of kCommands gives
 * a command its name, its help texts, its positional arguments and two function pointers: one that
 * adds the command's options to a QCommandLineParser, and one that runs the command with the
 * parsed options and the remaining arguments. commands() hands the whole table out as a span, in
 * the order the help lists the commands. kTextCommands names the commands that take --encoding by
 * the same names; takesTextEncoding checks one command against that list, and textEncodingCommands
 * joins the list into a message. The two lists are kept in step only by their spelling.
 */
#include "cli/commands.h"

namespace glyphsmith::cli {

namespace {

// Adds nothing: the option hook for the commands that have no options of their own (encode,
// decode, list, project and palette), so that every entry holds a callable addOptions and the code
// that walks the table needs no null check.
void noOptions(QCommandLineParser &) {}

// The table behind commands(): one aggregate-initialised Command per entry, its fields in the
// order name, synopsis, summary, details, arguments, addOptions, run. The array's order is the
// help's order, so moving an entry moves it in the help. The longer details texts carry their own
// \n line breaks. The arguments list pairs each positional syntax with its help and is empty for
// generate and palette. A new command needs an entry here and, when it reads or prints text, its
// name in kTextCommands as well.
const Command kCommands[] = {
    {"effect",
     "flip|compress|flame|mirror [FILE] [--font-size PT]",
     "Apply an effect to a text",
     "Applies an effect to the whole text and prints the result.",
     {{"EFFECT",
       "flip (reverse the characters of every line), compress (fill the spaces beside strokes "
       "with punctuation), flame (put the flame picture above the text) or mirror (turn the "
       "picture into its mirror image: lines padded with spaces to the widest, measured in "
       "pixels of the document font at --font-size, then reversed with ( ) [ ] { } < > / \\ "
       "\u00ab \u00bb \u2039 \u203a ` \u00b4 swapped for their partners; blanks at line ends dropped)."},
      {"[FILE]", "The text (default: standard input)."}},
     effectOptions,
     runEffect},
    {"generate",
     "[--count N] [--seed S]",
     "Print decorated lines",
     "Prints decorated lines, each followed by CR LF.",
     {},
     generateOptions,
     runGenerate},
    {"convert",
     "--to utf-8|windows-1252 [--best-fit] [FILE]",
     "Convert a text between Windows-1252 and UTF-8",
     "Converts a text between Windows-1252, the bytes documents hold, and UTF-8. To utf-8\n"
     "every byte becomes its character, exactly. To windows-1252 the text is read as UTF-8\n"
     "(a UTF-8 or UTF-16 byte-order mark is recognised and dropped); a character that\n"
     "Windows-1252 cannot hold becomes \"?\", or with --best-fit its nearest Windows-1252\n"
     "form, and a line on standard error says how many characters were replaced. The text\n"
     "is read as documents are: at most 64 MB. Invalid UTF-8 is an error.",
     {{"[FILE]", "The text (default: standard input)."}},
     convertOptions,
     runConvert},
    {"encode",
     "[FILE]",
     "Code a text as compressed macro files do",
     "Codes the bytes of a text with the coding table of compressed macro files.",
     {{"[FILE]", "The text (default: standard input)."}},
     noOptions,
     runEncode},
    {"decode",
     "[FILE]",
     "Undo the coding of compressed macro files",
     "Decodes the bytes of a text with the coding table of compressed macro files.",
     {{"[FILE]", "The coded text (default: standard input)."}},
     noOptions,
     runDecode},
    {"pack",
     "[--force] ARCHIVE FILE...",
     "Pack macro files into a compressed macro file",
     "Writes a compressed macro file holding one record per macro file, in order,\n"
     "each named by the file's bare name. Nothing is written when a file cannot be\n"
     "packed. An existing ARCHIVE is replaced only when it is a compressed macro file\n"
     "and not one of the files to pack, unless --force is given.",
     {{"ARCHIVE", "The compressed macro file to write."}, {"FILE...", "The macro files to pack."}},
     packOptions,
     runPack},
    {"unpack",
     "ARCHIVE [-C DIR] [--force] [-v]",
     "Unpack a compressed macro file",
     "Writes every record of a compressed macro file as its own file, its text followed\n"
     "by CR LF. All or nothing: the whole archive is checked first, every file is written\n"
     "under a temporary name, and only then do they take their names, so that a failure\n"
     "leaves the folder as it was. Files that already exist are not replaced without\n"
     "--force; a record named like a folder, like the archive, or starting with \".\" is\n"
     "refused, and links are replaced, never written through. There is no question\n"
     "however many records an archive holds: check with \"list\" first.",
     {{"ARCHIVE", "The compressed macro file to unpack (\"-\": standard input, unpacked into\n"
                  "the working folder unless -C is given)."}},
     unpackOptions,
     runUnpack},
    {"list",
     "ARCHIVE",
     "List the records of a compressed macro file",
     "Prints one line per record of a compressed macro file: its number, a tab, its name,\n"
     "a tab and the length of its text in bytes. Names are printed in UTF-8, with control\n"
     "characters as \\xHH (the byte's value) and a backslash as \\\\.",
     {{"ARCHIVE", "The compressed macro file to list (\"-\": standard input)."}},
     noOptions,
     runList},
    {"project",
     "make PROJECT FILE... | list PROJECT",
     "Make or list a macro project",
     "make writes a macro project listing the full paths of the macro files, in order;\n"
     "a path that a project cannot hold (a comma, a space at either end, a line break, a\n"
     "character outside Windows-1252) is refused. list prints the entries of a macro\n"
     "project (\"-\": standard input), one per line, in UTF-8, with control characters\n"
     "as \\xHH and a backslash as \\\\.",
     {{"ACTION", "make or list."},
      {"PROJECT", "The macro project file."},
      {"[FILE...]", "For make: the macro files to list."}},
     noOptions,
     runProject},
    {"palette",
     "",
     "Print the glyph palette",
     "Prints the items of the glyph palette, one per line.",
     {},
     noOptions,
     runPalette},
    {"width",
     "[--max] [--font-size PT] [FILE]",
     "Print the width of each line in pixels",
     "Prints the width of each line in pixels, as a document window lays the text out in its\n"
     "font (kerning, tabs and control characters included), rounded to whole pixels, one\n"
     "line each. A line end at the very end of the text adds no empty line.",
     {{"[FILE]", "The text (default: standard input)."}},
     widthOptions,
     runWidth},
    {"align",
     "--left|--center|--right [--width PX] [--filler space|nbsp] [--font-size PT] [FILE]",
     "Line up the lines of a text by their widths in pixels",
     "Lines up the left edges, centres or right edges of the lines against the widest line or\n"
     "--width, adding or removing blanks (spaces, no-break spaces, tabs) at the starts of the\n"
     "lines, and for --left at their ends; no other character changes. Blanks go in whole, so\n"
     "each line comes within half a blank's width of its place: the best that blanks can do.\n"
     "A line wider than the width, or with a tab inside, may stay farther. Lines of blanks\n"
     "only stay as they are.",
     {{"[FILE]", "The text (default: standard input)."}},
     alignOptions,
     runAlign},
    {"frame",
     "[--style NAME|--corners ABCD --edges HV] [--padding PX] [--align left|center|right] [FILE]",
     "Put a frame of glyphs around the lines of a text",
     "Puts a frame around the lines of a text: a top line, the left border, the lines and\n"
     "the right border on every line, and a bottom line. Blanks are placed by the widths of\n"
     "the lines in pixels in the document font at --font-size, kerning included, so that\n"
     "every right border starts within half a space of the same place: the best that blanks\n"
     "can do. The top and bottom lines hold as many edge glyphs as bring them closest to the\n"
     "frame's width. A text that is already a frame of a built-in style, or of the custom\n"
     "style given, gets its frame replaced rather than a second one. --list-styles prints\n"
     "the built-in styles.",
     {{"[FILE]", "The text (default: standard input)."}},
     frameOptions,
     runFrame},
    {"banner",
     "[-f FONT] [--monospace] [--font-size PT] TEXT... | --list-fonts",
     "Print a text in big letters of a FIGlet font",
     "Prints TEXT in big letters of a FIGlet font (.flf, or .tlf, zipped or not): those of\n"
     "/usr/share/figlet, where Debian's figlet and toilet-fonts packages put them, and those\n"
     "in ~/.local/share/glyphsmith/fonts, named by file name without the extension. The\n"
     "letters are put together by the font's own layout (full width, kerning or smushing)\n"
     "exactly as \"figlet -w 32767\" does, every line followed by CR LF; with --monospace\n"
     "that is what is printed, and without it the banner is first fitted to the document\n"
     "font at --font-size. The words of TEXT are joined by spaces and go in by best fit; so\n"
     "do the glyphs of a .tlf font outside Windows-1252. A text may have 4096 characters.",
     {{"TEXT...", "The text of the banner."}},
     bannerOptions,
     runBanner},
    {"fit",
     "[--cell PX] [--font-size PT] [FILE]",
     "Fit art drawn for a fixed-width font to the document font",
     "Lays out again text art drawn for a fixed-width font (figlet banners, cows, boxes), so\n"
     "that it keeps its shape in the document font: each character that is not a blank\n"
     "starts as near as blanks allow to its column times the cell, within half a space\n"
     "where the characters before it leave room. Only blanks change: spaces are put in,\n"
     "even between characters that touched, and the text's own spaces, no-break spaces\n"
     "and tabs (at every 8th column) and the blanks at the ends of lines go. A line on\n"
     "standard error says which cell was used.",
     {{"[FILE]", "The art (default: standard input)."}},
     fitOptions,
     runFit},
    {"render",
     "[FILE] -o OUT.png [options]",
     "Draw a text as a PNG picture",
     "Draws a text as a document window shows it (Arial, the same line ends, each byte\n"
     "as its Windows-1252 glyph) and writes the picture as PNG. A line end at the very\n"
     "end of the text adds no empty line. The text is read as documents are: a regular\n"
     "file or standard input of at most 64 MB. A picture of more than 50 million pixels,\n"
     "or of more than 32767 pixels on a side, is refused before it is drawn.",
     {{"[FILE]", "The text (default: standard input)."}},
     renderOptions,
     runRender},
    {"picture",
     "IMAGE [--width PX] [--glyphs ascii|cp1252|STRING] [--invert] [--edges] [--font-size PT]",
     "Turn a picture into glyph art in the document font",
     "Turns a picture (PNG, JPEG, GIF, BMP, and WebP where Qt's image-formats plugins are\n"
     "installed) into lines of glyphs laid out in the proportional document font: along\n"
     "each line the glyphs and their places are chosen together, each glyph with its own\n"
     "width and the font's kerning, so that the text as drawn looks most like the picture\n"
     "blurred a little; even areas lighter than mid-grey are left blank. No line is wider\n"
     "than --width, and the number of lines follows from the picture's proportions and the\n"
     "font's line height; every line is followed by CR LF, without blanks at its end. A\n"
     "picture of more than 50 million pixels or 20000 pixels on a side is refused before\n"
     "it is decoded, and so is a text of more than 1000 lines or 8 million pixels.",
     {{"IMAGE", "The picture's file."}},
     pictureOptions,
     runPicture},
};

// The commands that read or print text and so take --encoding. A new command that reads
// or prints text goes here too; the byte codings, the archives and the projects do not.
const char *const kTextCommands[] = {"effect", "generate", "palette", "render", "width",
                                     "align",  "frame",    "banner",  "fit",    "picture"};

} // namespace

// Every command, as a span over kCommands; the array has static storage, so the span stays valid
// for the whole run and callers may keep it.
std::span<const Command> commands()
{
    // The array converts implicitly, the span's size being the array's length, so adding an entry
    // to the table needs no change here.
    return kCommands;
}

// True when the command's name appears in kTextCommands. Names are matched by content, so a
// command's name in kCommands and in kTextCommands must be spelled exactly alike, case included: a
// misspelt name would leave that command without --encoding, and nothing at build time would
// report it.
bool takesTextEncoding(const Command &command)
{
    // A linear scan over the ten names, returning at the first match.
    for (const char *name : kTextCommands) {
        // qstrcmp compares the characters, not the pointers: two equal string literals need not
        // share an address, so a pointer comparison could miss a match.
        if (qstrcmp(name, command.name) == 0)
            return true;
    }
    // No name matched: convert, encode, decode, pack, unpack, list and project end here.
    return false;
}

// The names in kTextCommands in that array's own order, which differs from the help's: render
// comes before width here, while the help lists it after fit. Example: the result starts "effect,
// generate, palette, render, width" and ends "fit, picture".
QString textEncodingCommands()
{
    QStringList names;
    // QLatin1String is a view over the literal; append turns it into the list's QString.
    for (const char *name : kTextCommands)
        names.append(QLatin1String(name));
    // Joined with a comma and a space, with no separator after the last name.
    return names.join(QLatin1String(", "));
}

} // namespace glyphsmith::cli
