// The setup utility's reading of a control file: every rule of its table,
// the rules that act together on one line, and files that are not what
// they should be.
#include "setup/read_setup.h"

#include <gtest/gtest.h>

#include <map>

#include "tests/support/door_dir.h"

namespace setup {
namespace {

using Expected = std::map<Field, std::string>;

struct ReadCase {
    const char* name;
    std::vector<std::string> lines;
    Expected fields;  // the fields that must hold these texts; all others stay empty (mono "N")
};

SetupFields Read(const std::vector<std::string>& lines) {
    SetupFields f;
    ReadSetupText(support::DosLines(lines), f);
    return f;
}

void ExpectFields(const SetupFields& got, Expected want) {
    want.emplace(Field::Mono, "N");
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
        {"the first BBS of the name goes, once",
         {"BBSName Zenkor Class BBS BBS"},
         {{Field::BbsName, "Zenkor Class  BBS"}}},
        {"BBS inside a word goes too", {"BBSName MyBBSland"}, {{Field::BbsName, "Myland"}}},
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
