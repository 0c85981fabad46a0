// The crunched screen-image decoder, and the fixed screens it draws: each
// generated image against its art source, and the texts of the screens and
// help windows at their places.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "setup/art_source.h"
#include "setup/crunch.h"
#include "setup/crunch_encode.h"
#include "setup/help_windows.h"
#include "setup/screen_images.h"

namespace setup {
namespace {

using Mem = std::array<uint8_t, platform::kScreenBytes>;

Mem Blank() {
    Mem m;
    for (size_t i = 0; i < m.size(); i += 2) {
        m[i] = '.';
        m[i + 1] = 0x00;
    }
    return m;
}

Mem Expand(const std::vector<uint8_t>& codes, int col = 1, int row = 1) {
    Mem m = Blank();
    ExpandCrunched(codes, col, row, m);
    return m;
}

// The cells from (col, row) on as text and attributes.
std::string Chars(const Mem& m, int col, int row, size_t count) {
    std::string out;
    for (size_t i = 0; i < count; ++i) out += static_cast<char>(m[((row - 1) * 80 + col - 1 + i) * 2]);
    return out;
}
uint8_t AttrAt(const Mem& m, int col, int row) { return m[((row - 1) * 80 + col - 1) * 2 + 1]; }

struct DecodeCase {
    const char* name;
    std::vector<uint8_t> codes;
    int col, row;
    std::string chars;  // from (col, row)
    std::vector<uint8_t> attrs;
};

TEST(Crunched, EveryCode) {
    const DecodeCase cases[] = {
        {"characters in light grey on black to start", {'A', 'B'}, 1, 1, "AB.", {0x07, 0x07, 0x00}},
        {"foreground keeps background and blink", {20, 27, 14, 'x', 3, 'y'}, 1, 1, "xy", {0xCE, 0xC3}},
        {"background keeps foreground", {12, 17, 'a', 23, 'b'}, 1, 1, "ab", {0x1C, 0x7C}},
        {"blink toggles", {27, 'a', 27, 'b'}, 1, 1, "ab", {0x87, 0x07}},
        {"blanks: n + 1 of them", {'[', 25, 2, ']'}, 1, 1, "[   ].", {}},
        {"a run of one character, any byte", {26, 3, 16, 'z'}, 1, 1, "\x10\x10\x10\x10z.", {}},
        {"a run of 256", {26, 255, '#'}, 1, 1, std::string(256, '#') + ".", {}},
        {"codes 28 to 31 do nothing", {28, 29, 30, 31, 'q'}, 1, 1, "q.", {}},
        {"at a place", {'h', 'i'}, 40, 7, "hi.", {}},
        {"a run at the end of the image without its count", {'a', 25}, 1, 1, "a.", {}},
        {"a character run without its character", {'a', 26, 5}, 1, 1, "a.", {}},
    };
    for (const DecodeCase& c : cases) {
        SCOPED_TRACE(c.name);
        Mem m = Expand(c.codes, c.col, c.row);
        EXPECT_EQ(Chars(m, c.col, c.row, c.chars.size()), c.chars);
        for (size_t i = 0; i < c.attrs.size(); ++i)
            EXPECT_EQ(AttrAt(m, c.col + static_cast<int>(i), c.row), c.attrs[i]);
    }
}

TEST(Crunched, NextRowGoesBackToTheStartColumn) {
    Mem m = Expand({'a', 'b', 24, 'c', 24, 24, 'd'}, 10, 3);
    EXPECT_EQ(Chars(m, 10, 3, 3), "ab.");
    EXPECT_EQ(Chars(m, 9, 4, 3), ".c.");
    EXPECT_EQ(Chars(m, 10, 5, 1), ".");
    EXPECT_EQ(Chars(m, 10, 6, 1), "d");
}

// Nothing is ever written outside the screen; a row running past column 80
// goes on in the next row, as in PC screen memory.
TEST(Crunched, StopsAtTheEndOfTheScreen) {
    Mem m = Expand({26, 255, 'x', 24, 26, 255, 'y'}, 79, 25);
    EXPECT_EQ(Chars(m, 79, 25, 2), "xx");
    EXPECT_EQ(Chars(m, 78, 25, 1), ".");
    m = Expand({'a', 'b', 'c'}, 80, 1);
    EXPECT_EQ(Chars(m, 80, 1, 3), "abc");
    for (auto [col, row] : {std::pair{0, 1}, {81, 1}, {1, 0}, {1, 26}}) {
        m = Expand({'z'}, col, row);
        EXPECT_EQ(m, Blank()) << col << "," << row;
    }
}

std::vector<uint8_t> ImageCodes(const ScreenImage& image) { return {image.data, image.data + image.size}; }

// Every art source in setup/art, parsed here, gives the cells of the image
// the build made from it: the art, the tool and the decoder agree.
TEST(ScreenImages, EachImageShowsItsArt) {
    const std::map<std::string, const ScreenImage*> images = {{"TitleScreen", &kTitleScreen},
                                                              {"MenuScreen", &kMenuScreen},
                                                              {"UsageScreen", &kUsageScreen},
                                                              {"ClosingScreen", &kClosingScreen},
                                                              {"Help01", &kHelp01},
                                                              {"Help02", &kHelp02},
                                                              {"Help03", &kHelp03},
                                                              {"Help06", &kHelp06},
                                                              {"Help09", &kHelp09},
                                                              {"Help10", &kHelp10},
                                                              {"Help11", &kHelp11},
                                                              {"Help12", &kHelp12},
                                                              {"Help13", &kHelp13},
                                                              {"Help14", &kHelp14},
                                                              {"Help15", &kHelp15},
                                                              {"Help18", &kHelp18},
                                                              {"Help20", &kHelp20},
                                                              {"Help21", &kHelp21},
                                                              {"Help22", &kHelp22},
                                                              {"Help23", &kHelp23},
                                                              {"Help25", &kHelp25}};
    size_t seen = 0;
    for (const auto& entry : std::filesystem::directory_iterator(PARLOUR_SOURCE_DIR "/setup/art")) {
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        std::optional<ArtImage> art = ParseArt(text.str(), error);
        ASSERT_TRUE(art) << entry.path() << ": " << error;
        ASSERT_TRUE(images.count(art->name)) << art->name;
        ++seen;
        const ScreenImage& image = *images.at(art->name);
        EXPECT_EQ(image.width, art->width);
        EXPECT_EQ(image.height, art->height);
        EXPECT_EQ(ImageCodes(image), Crunch(*art)) << art->name;
        const int col = 81 - art->width;  // drawn at the right edge, to see the rows restart there
        Mem m = Expand(ImageCodes(image), col, 1);
        for (int r = 0; r < art->height; ++r)
            for (int c = 0; c < art->width; ++c) {
                const size_t at = static_cast<size_t>(r * art->width + c);
                ASSERT_EQ(Chars(m, col + c, r + 1, 1)[0], static_cast<char>(art->chars[at]))
                    << art->name << c << "," << r;
                ASSERT_EQ(AttrAt(m, col + c, r + 1), art->attrs[at]) << art->name << c << "," << r;
            }
    }
    EXPECT_EQ(seen, images.size());
}

struct ArtErrorCase {
    const char* name;
    std::string text;
    const char* error;  // a part of the message
};

TEST(ArtSource, MistakesAreReportedWithTheirLine) {
    const std::string head = "name X\nsize 3 2\ncolour a 7 0\n";
    const ArtErrorCase cases[] = {
        {"too wide", head + "chars\nabcd\n\ncolours\na\n", "line 5: wider"},
        {"missing rows", head + "chars\nab\n", "ends inside"},
        {"no colours", head + "chars\nab\ncd\n", "colours must follow"},
        {"unknown letter", head + "chars\nab\ncd\ncolours\nab\n", "letter b"},
        {"not in code page 437", head + "chars\n\u20ac\n\ncolours\na\n", "code page 437"},
        {"bad colour", "name X\nsize 3 2\ncolour a 7 9\n", "background 0-7"},
    };
    for (const ArtErrorCase& c : cases) {
        std::string error;
        EXPECT_FALSE(ParseArt(c.text, error)) << c.name;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
    }
    std::string error;
    std::optional<ArtImage> art = ParseArt(head + "chars\n\u2554\u2550\n\ncolours\na\n", error);
    ASSERT_TRUE(art) << error;
    EXPECT_EQ(art->chars, (std::vector<uint8_t>{0xC9, 0xCD, ' ', ' ', ' ', ' '}));
}

// Texts are code page 437: « and » are 174 and 175, the arrow of help 6 is 16.
std::string Cp437(std::string text) {
    for (auto [utf8, byte] :
         {std::pair<std::string, char>{"\u00ab", '\xae'}, {"\u00bb", '\xaf'}, {"\u25ba", '\x10'}})
        for (size_t at = text.find(utf8); at != std::string::npos; at = text.find(utf8))
            text.replace(at, utf8.size(), 1, byte);
    return text;
}

struct PlacedText {
    int col, row;
    const char* text;
};

void ExpectTexts(const ScreenImage& image, const std::vector<PlacedText>& texts) {
    Mem m = Expand(ImageCodes(image));
    for (const PlacedText& t : texts) {
        const std::string want = Cp437(t.text);
        EXPECT_EQ(Chars(m, t.col, t.row, want.size()), want) << "(" << t.col << "," << t.row << ")";
    }
}

TEST(ScreenImages, FixedTextsAtTheirPlaces) {
    ExpectTexts(kTitleScreen,
                {{7, 16, "DOORCFG SETUP UNTILITY FOR ZENKOR CLASS DOOR PROGRAM"},
                 {6, 20, "[F1] HELP    [F2] SEE CURRENT SETUP!  [F3] SAVE & EXIT  [ESC] EXIT"}});
    ExpectTexts(kMenuScreen, {{24, 1, "DISPLAY SELECTIONS AND EDIT MENU!"},
                              {2, 5, "[1] SYSOP FIRST:"},
                              {38, 5, "[2] SYSOP LAST   :"},
                              {2, 6, "[3] BBSNAME    :"},
                              {38, 6, "[4] PAUSE CODE   :"},
                              {2, 7, "[5] MONO       :"},
                              {38, 7, "[6] BBSTYPE      :"},
                              {2, 8, "[7] COMPORT    :"},
                              {38, 8, "[8] FOSSIL       :"},
                              {62, 8, "[9] SYS SEC:"},
                              {1, 9, "[10] LOCKBAUD   :"},
                              {37, 9, "[11] XFOSSIL      :"},
                              {1, 10, "[12] PORT1      :"},
                              {37, 10, "[13] PORT2        :"},
                              {1, 11, "[14] PORT3      :"},
                              {37, 11, "[15] PORT4        :"},
                              {1, 12, "[16] MAXTIME    :"},
                              {37, 12, "[17] STATUS       :"},
                              {1, 13, "[18] STATFORE   :"},
                              {37, 13, "[19] STATBACK     :"},
                              {1, 14, "[20] COLOR1     :"},
                              {1, 15, "[22] RAM DRIVE:"},
                              {4, 16, "* A RAM drive should be used for the speed of this program."},
                              {6, 17, "look up ramdrive in your dos manual or help for proper use!"}});
    Mem usage = Expand(ImageCodes(kUsageScreen));
    std::string all;
    for (int row = 1; row <= 25; ++row) all += Chars(usage, 1, row, 80) + "\n";
    for (const char* line :
         {"Zenkor Class Software Setup Prorgram", "Purpose of DOORCFG.EXE is to correctly configure the .CTL",
          "file that runs this program.", "USE:  DOORCFG <filename.CTL> <-NAME OF DOOR EXE with CTL ext. ",
          "It will ask you questions needed for this program to run", "properly for your BBS."})
        EXPECT_NE(all.find(line), std::string::npos) << line;
    EXPECT_NE(Chars(usage, 1, 3, 80).find("Zenkor Class Software Setup Prorgram"), std::string::npos);
    Mem closing = Expand(ImageCodes(kClosingScreen));
    all.clear();
    for (int row = 1; row <= 23; ++row) all += Chars(closing, 1, row, 80) + "\n";
    for (const char* line : {"To use parlour in your bbs use the parameters /N<n> for",
                             "node number and /P<drop  file path> or to run local type /L.",
                             "EXAMPLE NODE ONE BBS DIRECTORY ->  parlour /N1 /P/var/bbs/node1",
                             "EXAMPLE FOR TESTING at LOCAL", "->  parlour /L"})
        EXPECT_NE(all.find(line), std::string::npos) << line;
    EXPECT_EQ(kClosingScreen.height, 23);
}

struct HelpCase {
    int number, col;
    HelpKind kind;
    std::vector<std::string> lines;
};

// Each window on rows 5-13 at its column, framed, its lines inside the frame
// after one blank, as wide as its longest line plus frame and blanks.
TEST(HelpWindows, LinesAtTheirPlaces) {
    const std::vector<std::string> help10 = {
        "IF YOU ARE USING A", "LOCKED PORT, VERY",    "USEFULL AT SPEEDS", "GREATER THAN 9600.",
        "ENTER HERE!  THIS",  "CAN BE 19200, 57600,", "OR MORE!"};
    const HelpCase cases[] = {
        {1,
         47,
         HelpKind::Waits,
         {"[HELP FOR SYSOP FIRST NAME ]", "", "ENTER THE FIRST NAME OF THE", "SYSOP!  SOME SYSTEMS ARE",
          "CASE SENSITIVE, SO PLEASE", "ENTER CAPS IF APPLICABLE!"}},
        {2,
         46,
         HelpKind::Waits,
         {"[HELP ON SYSOP LAST NAME ]", "", "ENTER THE SYSOP'S LAST NAME", "AS FOUND IN THE DROP FILE.",
          "SOME SYSTEMS ARE CASE", "SENSITIVE.  ENTER WHERE THEY", "ARE APPLICABLE!"}},
        {3,
         43,
         HelpKind::Waits,
         {"Enter your BBS name here:", "", "Type only the Name without the", "BBS at the end.  The door will",
          "append BBS to the name for the", "list.  I.E. Zenkor Class not", "Zenkor Class BBS."}},
        {6,
         51,
         HelpKind::Waits,
         {"Place the pause code you", "will need to pause multi", "page rip screens, if",
          "available on your system.", "Space for none.", "", "SF uses \u25ba :"}},
        {9,
         47,
         HelpKind::Waits,
         {"If you must use a non-standard", "interrupt, this door can be", "configured for IRQs 0-15.  The",
          "port# indicates the chosen", "comport.  The port address in", "hex and IRQ in Decimal.",
          "Example: PORT 1 = 02E8 4"}},
        {10, 47, HelpKind::Waits, help10},
        {11,
         47,
         HelpKind::Waits,
         {"Maxtime allowed in the", "door is the amount of time", "available to the user to",
          "stay in the door.  If you", "want the user to use only", "time they have on the BBS",
          "then place a 0 in this box."}},
        {12, 47, HelpKind::Waits, {"Colors Available are:", "", "", "", "", "", " 8  9 10 11 12 13 14 15"}},
        {13,
         47,
         HelpKind::Waits,
         {"Colors Available are:", "", "", "", "", "Choose one of these", "background colors."}},
        {14,
         47,
         HelpKind::Waits,
         {"Type the level number for", "your system's sysop security", "level.  People at this level",
          "may edit any BBS in the", "listing.  Numbers only, no", "alpha characters."}},
        {15,
         47,
         HelpKind::Waits,
         {"Type the full path of the", "RAM drive you will use", "to increase the speed of", "this chat.  .",
          "", "EXAMPLE:", "/dev/shm/parlour/"}},
        {18,
         40,
         HelpKind::Waits,
         {"The comport only needs to be set for", "some systems whos drop files do not",
          "contain that info.  If your drop", "file contains this info just enter",
          "a 0 here.  Otherwise a port number", "must be stored here."}},
        {20,
         47,
         HelpKind::Stays,
         {"Tells door to select ANSI", "graphics when a \"1\" is passed", "in the graphics parameter of",
          "the DORINFOx.DEF. From what I", "understand, FORCE and QUICKBBS", "require this option set",
          "although RBBS should not."}},
        {21,
         47,
         HelpKind::Stays,
         {"\u00ab\u00ab\u00ab\u00ab\u00ab   Fossil Drivers   \u00bb\u00bb\u00bb\u00bb\u00bb", "",
          "Although this door does not", "require the use of a fossil,", "like BNU and X00.SYS, it is",
          "capable of using one.  To", "select this option press yes."}},
        {22,
         47,
         HelpKind::Stays,
         {"\u00ab\u00ab\u00ab\u00ab\u00ab  XFossil Drivers   \u00bb\u00bb\u00bb\u00bb\u00bb", "",
          "Xfossils are used for modems", "that support 57600 or more.", "Most only require this set on",
          "if your modem is a 28.8 or", "higher."}},
        {23,
         37,
         HelpKind::Stays,
         {"If you are using com ports set at", "different IRQ settings or different",
          "memory locations other than default,", "this will allow you to enter the ports!", "",
          "COM1/ 03F8/ IRQ 4    COM2/ 02F8/ IRQ 3", "COM3/ 03E8/ IRQ 4    COM4/ 02E8/ IRQ 3"}},
        {24, 47, HelpKind::Stays, help10},
        {25,
         37,
         HelpKind::Stays,
         {"Would you like a status bar", "showing user name, door name,", "and time left shown at the",
          "bottom of the door screen?", "", "Answering yes will give you", "color options next."}},
    };
    EXPECT_EQ(HelpWindows().size(), std::size(cases));
    for (const HelpCase& c : cases) {
        SCOPED_TRACE("help " + std::to_string(c.number));
        const HelpWindow* w = FindHelpWindow(c.number);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->col, c.col);
        EXPECT_EQ(w->kind, c.kind);
        EXPECT_EQ(w->image->height, 9);
        Mem m = Expand(ImageCodes(*w->image), w->col, kHelpRow);
        size_t longest = 0;
        for (size_t i = 0; i < c.lines.size(); ++i) {
            const std::string line = Cp437(c.lines[i]);
            longest = std::max(longest, line.size());
            if (!line.empty()) {
                EXPECT_EQ(Chars(m, w->col + 2, 6 + static_cast<int>(i), line.size()), line);
            }
        }
        if (c.number != 12 && c.number != 13) {
            EXPECT_EQ(static_cast<size_t>(w->image->width), longest + 4);
        }
        EXPECT_LE(w->col + w->image->width - 1, 80);
        EXPECT_EQ(Chars(m, w->col, 5, 1), "\xDA");
        EXPECT_EQ(Chars(m, w->col + w->image->width - 1, 13, 1), "\xD9");
    }
    for (int none : {0, 4, 5, 7, 8, 16, 17, 19, 26}) EXPECT_EQ(FindHelpWindow(none), nullptr) << none;
}

// Help 12 shows each colour's block, help 13 each background, and every
// one of them stands out from the cells beside it (black and blue too).
TEST(HelpWindows, ColourWindowsShowTheirColours) {
    Mem fore = Expand(ImageCodes(kHelp12), 47, kHelpRow);
    Mem back = Expand(ImageCodes(kHelp13), 47, kHelpRow);
    auto backOf = [](const Mem& m, int col, int row) { return (AttrAt(m, col, row) >> 4) & 7; };
    for (int colour = 0; colour < 16; ++colour) {
        SCOPED_TRACE(colour);
        const int col = 47 + 2 + (colour % 8) * 3, row = colour < 8 ? 8 : 11;
        EXPECT_EQ(Chars(fore, col, row, 1), "\xDB");
        EXPECT_EQ(AttrAt(fore, col, row) & 0x0F, colour);
        if (colour < 8) {
            for (int beside : {col - 1, col + 2}) EXPECT_NE(backOf(fore, beside, row), colour) << beside;
            EXPECT_EQ(backOf(back, col + 1, 8), colour);
            for (int beside : {col - 1, col + 2}) EXPECT_NE(backOf(back, beside, 8), colour) << beside;
        }
    }
}

}  // namespace
}  // namespace setup
