// The checks that keep doorcfg to values the door runs with, and the look
// over a whole file before it is saved.
#include "setup/value_checks.h"

#include <gtest/gtest.h>

#include <map>

namespace setup {
namespace {

struct CheckCase {
    Check check;
    const char* typed;
    bool ok;
    const char* stored;  // when ok
    const char* why;     // when refused
};

TEST(ValueChecks, EachCheckAsTheDoorReadsIt) {
    const CheckCase cases[] = {
        {Check::MaxTime, "120 ", true, "120", ""},
        {Check::MaxTime, "00", true, "0", ""},  // the drop file's time, not "no time"
        {Check::MaxTime, "abc", false, "", "a number from 0 to 32767"},
        {Check::MaxTime, "-5", false, "", "a number from 0 to 32767"},
        {Check::MaxTime, "", false, "", "a number from 0 to 32767"},
        {Check::Rate, "38400", true, "38400", ""},
        {Check::Rate, "38400ab", false, "", "a number from 0 to 4000000"},
        {Check::Rate, "38,400", false, "", "a number from 0 to 4000000"},
        {Check::Level, "$64", true, "100", ""},
        {Check::Level, "40000", false, "", "a number from 0 to 32767"},
        {Check::ComPort, "4", true, "4", ""},
        {Check::ComPort, "5", false, "", "a number from 0 to 4"},
        {Check::Foreground, "15", true, "15", ""},
        {Check::Foreground, "16", false, "", "a number from 0 to 15"},
        {Check::Background, "7", true, "7", ""},
        {Check::Background, "9", false, "", "a number from 0 to 7"},
        {Check::ChatDir, "/dev/shm/parlour/", true, "/dev/shm/parlour/", ""},
        {Check::ChatDir, "/dev/shm/parlour  ", true, "/dev/shm/parlour/", ""},  // the slash added
        {Check::ChatDir, "/Dev/Shm/Chat", true, "/Dev/Shm/Chat/", ""},          // case kept
        {Check::ChatDir, "e:\\chat", true, "e:\\chat\\", ""},
        {Check::ChatDir, "E:", true, "E:\\", ""},
        {Check::ChatDir, "shm/parlour", false, "", "a full path, as /dev/shm/parlour/ or E:\\"},
        {Check::ChatDir, "", false, "", "a full path, as /dev/shm/parlour/ or E:\\"},
        {Check::NotEmpty, "", false, "", ""},  // asked again without a word, as before
        {Check::NotEmpty, "Bee ", true, "Bee ", ""},
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(std::string(c.typed));
        const Checked got = CheckValue(c.check, c.typed);
        EXPECT_EQ(got.ok, c.ok);
        EXPECT_EQ(got.ok ? got.value : "", c.ok ? c.stored : "");
        EXPECT_EQ(got.why, c.why);
    }
}

TEST(ValueChecks, TheLookBeforeSavingNamesWhatTheDoorWouldRefuse) {
    SetupFields good;
    good[Field::SysSec] = "100";
    good[Field::BbsType] = "DOOR32";
    good[Field::RamDrive] = "/dev/shm/parlour/";
    good[Field::MaxTime] = "0";
    good[Field::ComPort] = "0";
    EXPECT_EQ(DoorProblems(good), std::vector<std::string>{});

    SetupFields bad;
    bad[Field::BbsType] = "DOORWAY";
    bad[Field::LockBaud] = "38400ab";
    bad[Field::MaxTime] = "abc";
    bad[Field::StatFore] = "99 ";
    bad[Field::RamDrive] = "/dev/shm/parlour";
    EXPECT_EQ(
        DoorProblems(bad),
        (std::vector<std::string>{
            "SYSSEC: no sysop security level", "BBSTYPE DOORWAY: not a type the door knows",
            "LOCKBAUD 38400ab: not a number from 0 to 4000000", "MAXTIME abc: not a number from 0 to 32767",
            "STATFORE 99: not a number from 0 to 15", "EXTRA /dev/shm/parlour: no / at the end"}));
    SetupFields other;
    other[Field::SysSec] = "high";
    other[Field::RamDrive] = "chat/";
    EXPECT_EQ(DoorProblems(other),
              (std::vector<std::string>{"SYSSEC high: not a number from 0 to 32767",
                                        "BBSTYPE: no drop file type chosen",
                                        "EXTRA chat/: not a full path, as /dev/shm/parlour/ or E:\\"}));
}

}  // namespace
}  // namespace setup
