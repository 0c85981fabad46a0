// The setup utility's reading of a control file: every rule of its table,
// the rules that act together on one line, and files that are not what
// they should be.
#include "setup/read_setup.h"

#include <gtest/gtest.h>

#include <map>

#include "setup/control_lines.h"
#include "tests/support/door_dir.h"

namespace setup {
namespace {

using Expected = std::map<Field, std::string>;

struct ReadCase {
    const char* name;
    std::vector<std::string> lines;
    Expected fields;  // the fields that must hold these texts; all others stay empty (mono "N", status "Y")
};

SetupFields Read(const std::vector<std::string>& lines) {
    SetupFields f;
    ReadSetupText(support::DosLines(lines), f);
    return f;
}

void ExpectFields(const SetupFields& got, Expected want) {
    want.emplace(Field::Mono, "N");
    want.emplace(Field::Status, "Y");  // the door's default without a STATUS line
    for (size_t i = 0; i < kFieldCount; ++i) {
        const Field field = static_cast<Field>(i);
        auto found = want.find(field);
        EXPECT_EQ(got[field], found == want.end() ? "" : found->second) << "field " << i;
    }
}

TEST(ReadSetup, EachRuleTakesItsColumns) {
    const ReadCase cases[] = {
        {"names keep their case and inner blanks",
         {"Sysopfirst Norvel", "sysoplast  van der Quill ", "BBSNAME The Zenkor Class"},
         {{Field::SysopFirst, "Norvel"},
          {Field::SysopLast, " van der Quill "},
          {Field::BbsName, "The Zenkor Class"}}},
        {"a trailing BBS goes, the blank before it stays",
         {"BBSName Zenkor Class BBS"},
         {{Field::BbsName, "Zenkor Class "}}},
        // The writer adds " BBS" only to a name without "BBS": these names stay whole.
        {"a second BBS keeps the name whole",
         {"BBSName Zenkor Class BBS BBS"},
         {{Field::BbsName, "Zenkor Class BBS BBS"}}},
        {"BBS inside a word stays", {"BBSName MyBBSland"}, {{Field::BbsName, "MyBBSland"}}},
        {"BBS at the start stays", {"BBSName BBS of Zed"}, {{Field::BbsName, "BBS of Zed"}}},
        {"a name that is only BBS stays", {"BBSName BBS"}, {{Field::BbsName, "BBS"}}},
        {"two blanks before BBS keep the name whole",
         {"BBSName Zenkor  BBS"},
         {{Field::BbsName, "Zenkor  BBS"}}},
        {"values from their column",
         {"Pausecode @PAUSE@", "BBSTYPE SPITFIRE", "LOCKBAUD 38400", "Comport 2", "Statfore 14", "Statback 1",
          "SYSSEC 100", "Maxtime 120", "EXTRA /dev/shm/parlour/", "PORT1 02E8 4", "port2 2F8", "PORT3 ",
          "PORT4 03E8 4", "BULLETIN C:\\BBS\\BULL.TXT", "BullAnsi C:\\BULL.ANS", "BULLERIP C:\\BULL.RIP"},
         {{Field::PauseCode, "@PAUSE@"},
          {Field::BbsType, "SPITFIRE"},
          {Field::LockBaud, "38400"},
          {Field::ComPort, "2"},
          {Field::StatFore, "14"},
          {Field::StatBack, "1"},
          {Field::SysSec, "100"},
          {Field::MaxTime, "120"},
          {Field::RamDrive, "/dev/shm/parlour/"},
          {Field::Port1, "02E8 4"},
          {Field::Port2, "2F8"},
          {Field::Port4, "03E8 4"},
          {Field::Bulletin, "C:\\BBS\\BULL.TXT"},
          {Field::BullAnsi, "C:\\BULL.ANS"},
          {Field::BullErip, "C:\\BULL.RIP"}}},
        {"a line ending at the keyword gives an empty value", {"SYSSEC", "EXTRA"}, {}},
        {"flags",
         {"Fossil", "XFOSSIL", "MONO", "Color1"},
         {{Field::Fossil, "Y"}, {Field::XFossil, "Y"}, {Field::Mono, "Y"}, {Field::Color1, "Y"}}},
        {"comment forms set nothing",
         {";MONO", ";Color1", ";port1", ";MAXTIME", ";Statfore", "; SYSOPFIRST x"},
         {}},
        {"status on, in any case and with a trailing blank", {"Status on "}, {{Field::Status, "Y"}}},
        {"status off stays OFF", {"Status ON", "STATUS OFF"}, {{Field::Status, "OFF"}}},
        {"a STATUS line without a word is no status", {"Status"}, {{Field::Status, ""}}},
        {"the last line of a keyword wins", {"SYSSEC 10", "SYSSEC 20"}, {{Field::SysSec, "20"}}},
        {"name rules look anywhere in the line",
         {"BBSNAME The SYSOPLAST Lounge"},
         {{Field::BbsName, "The SYSOPLAST Lounge"}, {Field::SysopLast, "e SYSOPLAST Lounge"}}},
        {"only the first word is upper-cased",
         {"BBSName the sysoplast lounge"},
         {{Field::BbsName, "the sysoplast lounge"}}},
        {"a word that merely starts with the keyword counts", {"EXTRAS D:\\"}, {{Field::RamDrive, " D:\\"}}},
        {"MONO with a comment mark later is not mono", {"MONO ; not yet"}, {}},
        {"STATFORE is no STATUS line", {"STATFORE 3"}, {{Field::StatFore, "3"}}},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectFields(Read(c.lines), c.fields);
    }
}

// Lines without a setting are kept, each after the setting line it followed;
// the comment forms the writer writes itself are that setting's line.
TEST(ReadSetup, OtherLinesAreKeptWhereTheyStood) {
    const SetupFields f = Read({"; top", "", "SYSSEC 5", "UTF8", "  ; indented", ";MONO", "USEALIAS", "COLOR",
                                ";port2", "; after port2", "Status OFF", "WC30 x"});
    std::vector<std::pair<std::string, std::string>> kept;
    for (const KeptLine& k : f.kept)
        kept.emplace_back(k.text,
                          k.after < 0 ? "start" : ControlLines()[static_cast<size_t>(k.after)].keyword);
    const std::vector<std::pair<std::string, std::string>> want = {
        {"; top", "start"},   {"", "start"},     {"UTF8", "SYSSEC"},         {"  ; indented", "SYSSEC"},
        {"USEALIAS", "MONO"}, {"COLOR", "MONO"}, {"; after port2", "PORT2"}, {"WC30 x", "STATUS"}};
    EXPECT_EQ(kept, want);
}

TEST(ReadSetup, LinesAreCutAt255AndTheFileEndsAtCtrlZ) {
    SetupFields f;
    const std::string long_name(100000, 'x');
    ReadSetupText("Sysopfirst " + long_name + "\r\nSYSSEC 5\nSysopLast Vance\rMaxtime 9\x1aSYSSEC 7\r\n", f);
    EXPECT_EQ(f[Field::SysopFirst], std::string(255 - 11, 'x'));
    EXPECT_EQ(f[Field::SysSec], "5");
    EXPECT_EQ(f[Field::SysopLast], "Vance");
    EXPECT_EQ(f[Field::MaxTime], "9");
}

TEST(ReadSetup, BinaryBytesStayInTheirFieldsAndNothingLonger) {
    std::string bytes;
    for (int i = 0; i < 4096; ++i) bytes += static_cast<char>((i * 7919) & 0xFF);
    bytes.replace(100, 20, "\nSYSOPFIRST \x01\xFF\x80 ");
    SetupFields f;
    ReadSetupText(bytes, f);
    for (const std::string& text : f.text) EXPECT_LE(text.size(), kMaxFieldText);
}

TEST(ReadSetup, FilesThatCannotBeReadAreNew) {
    support::TempDir dir("/tmp/doorcfg-read-XXXXXX");
    SetupFields f;
    f[Field::SysSec] = "leftover";
    EXPECT_FALSE(ReadSetupFile(dir.PathOf("NONE.CTL"), f));
    EXPECT_EQ(f[Field::SysSec], "");
    EXPECT_EQ(f[Field::Mono], "N");
    dir.WriteFile("A.CTL/inside", "");  // a directory by the file's name
    EXPECT_FALSE(ReadSetupFile(dir.PathOf("A.CTL"), f));
    dir.WriteFile("parlour.ctl", "SYSSEC 9\r\n");
    EXPECT_TRUE(ReadSetupFile(dir.PathOf("PARLOUR.CTL"), f));  // found without regard to case
    EXPECT_EQ(f[Field::SysSec], "9");
}

}  // namespace
}  // namespace setup
