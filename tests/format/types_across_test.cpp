// The door and doorcfg meet only through the control file: every type the
// door accepts goes through doorcfg's reader and writer and comes out as a
// file the door's own loader reads as that type.
#include <gtest/gtest.h>

#include "format/bbs_types.h"
#include "setup/read_setup.h"
#include "setup/write_setup.h"
#include "tests/config/config_fixture.h"
#include "tests/support/door_dir.h"

namespace format_test {
namespace {

class TypesAcross : public config_test::ConfigTest {};

TEST_F(TypesAcross, EveryTypeTheDoorReadsSurvivesDoorcfg) {
    for (const format::BbsType& type : format::BbsTypes()) {
        SCOPED_TRACE(type.name);
        WriteFile("PARLOUR.CTL", support::DosLines({"Sysopfirst Norvel", "BBSTYPE " + std::string(type.name),
                                                    "SYSSEC 100", "EXTRA /dev/shm/parlour/"}));
        setup::SetupFields fields;
        ASSERT_TRUE(setup::ReadSetupFile("PARLOUR.CTL", fields));
        ASSERT_TRUE(setup::WriteSetupFile("PARLOUR.CTL", fields));
        door::ResetDoorRun();
        ASSERT_EQ(LoadEndsWith("PARLOUR.CTL"), -1) << Row(1) << "\n" << Row(2);
        EXPECT_EQ(door::Door.BbsType, type.code);
    }
}

// Lower case in a hand-written file: doorcfg keeps the type, the door reads it.
TEST_F(TypesAcross, ATypeInLowerCaseIsKept) {
    WriteFile("PARLOUR.CTL", support::DosLines({"BBSTYPE door32", "SYSSEC 100"}));
    setup::SetupFields fields;
    ASSERT_TRUE(setup::ReadSetupFile("PARLOUR.CTL", fields));
    ASSERT_TRUE(setup::WriteSetupFile("PARLOUR.CTL", fields));
    ASSERT_EQ(LoadEndsWith("PARLOUR.CTL"), -1) << Row(1);
    EXPECT_EQ(door::Door.BbsType, format::BbsTypeCode("DOOR32"));
}

}  // namespace
}  // namespace format_test
