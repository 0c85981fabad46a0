#include "setup/menu_items.h"

#include "setup/screen_draw.h"

namespace setup {

namespace {

// Left-hand values end before the right-hand labels (column 37), right-hand
// values at the end of the row, or before item 9's label on row 8.
constexpr int kLeftLast = 36;
constexpr int kRightLast = 80;

// One item to a row: where its value goes and where it is clicked, how the
// value is shown, then the editor's line and question where it has them.
// clang-format off
constexpr MenuItem kItems[] = {
    {.number = 1,  .field = Field::SysopFirst, .valueCol = 18, .valueRow = 5,  .valueLast = kLeftLast,  .click = {2, 17, 5},   .shown = Shown::Text,       .editor = Editor::Line,
     .line = {.title = "Enter the sysop's first name!", .fore = kWhite, .back = kBlue, .width = 15, .help = 1, .check = Check::NotEmpty}},
    {.number = 2,  .field = Field::SysopLast,  .valueCol = 56, .valueRow = 5,  .valueLast = kRightLast, .click = {37, 55, 5},  .shown = Shown::Text,       .editor = Editor::Line,
     .line = {.title = "Enter the sysop's Last name !", .fore = kWhite, .back = kBlue, .width = 15, .help = 2, .check = Check::NotEmpty}},
    {.number = 3,  .field = Field::BbsName,    .valueCol = 18, .valueRow = 6,  .valueLast = kLeftLast,  .click = {2, 17, 6},   .shown = Shown::Text,       .editor = Editor::Line,
     .line = {.title = "Type the BBS Name! ", .fore = kYellow, .back = kRed, .width = 25, .help = 3, .check = Check::NotEmpty}},
    {.number = 4,  .field = Field::PauseCode,  .valueCol = 56, .valueRow = 6,  .valueLast = kRightLast, .click = {37, 55, 6},  .shown = Shown::Text,       .editor = Editor::Line,
     .line = {.title = "Bulletin pause code here! SPACE=NONE", .fore = kYellow, .back = kMagenta, .width = 25, .help = 6, .check = Check::NotEmpty}},
    {.number = 5,  .field = Field::Mono,       .valueCol = 18, .valueRow = 7,  .valueLast = kLeftLast,  .click = {2, 17, 7},   .shown = Shown::Mono,       .editor = Editor::YesNo,
     .ask = {.prompt = {"Is this system running ", "with Color ANSI?", "Yes for color, no for mono"}, .help = 0, .rule = YesNoRule::Inverse}},
    {.number = 6,  .field = Field::BbsType,    .valueCol = 56, .valueRow = 7,  .valueLast = kRightLast, .click = {37, 55, 7},  .shown = Shown::TypeName,   .editor = Editor::BbsGrid},
    {.number = 7,  .field = Field::ComPort,    .valueCol = 18, .valueRow = 8,  .valueLast = kLeftLast,  .click = {2, 17, 8},   .shown = Shown::ComPort,    .editor = Editor::Line,
     .line = {.title = "COMPORT 0 for DROP File", .fore = kYellow, .back = kBrown, .width = 3, .help = 18, .check = Check::ComPort, .trim = true}},
    {.number = 8,  .field = Field::Fossil,     .valueCol = 56, .valueRow = 8,  .valueLast = 61,         .click = {37, 55, 8},  .shown = Shown::YesNo,      .editor = Editor::YesNo,
     .ask = {.prompt = {"Do you use a FOSSIL", "Driver on your system?", "i.e. BNU or 00X"}, .help = 21, .rule = YesNoRule::Fossil}},
    {.number = 9,  .field = Field::SysSec,     .valueCol = 74, .valueRow = 8,  .valueLast = kRightLast, .click = {62, 73, 8},  .shown = Shown::Text,       .editor = Editor::Line,
     .line = {.title = "Sysop Security Level?", .fore = kWhite, .back = kRed, .width = 3, .help = 14, .check = Check::Level}},
    {.number = 10, .field = Field::LockBaud,   .valueCol = 18, .valueRow = 9,  .valueLast = kLeftLast,  .click = {2, 17, 9},   .shown = Shown::Text,       .editor = Editor::LockedBaud,
     .line = {.title = "Type your locked baud (no commas)", .fore = kYellow, .back = kBrown, .width = 7, .help = 10, .check = Check::Rate},
     .ask = {.prompt = {"Are you using a locked port?", "Locked port work better at", "high speeds."}, .help = 24, .rule = YesNoRule::Answer}},
    {.number = 11, .field = Field::XFossil,    .valueCol = 56, .valueRow = 9,  .valueLast = kRightLast, .click = {37, 55, 9},  .shown = Shown::YesNo,      .editor = Editor::YesNo,
     .ask = {.prompt = {"Do you use an extended", "XFOSSIL at 57600 or", "higher?"}, .help = 22, .rule = YesNoRule::XFossil}},
    {.number = 12, .field = Field::Port1,      .valueCol = 18, .valueRow = 10, .valueLast = kLeftLast,  .click = {2, 17, 10},  .shown = Shown::Port,       .editor = Editor::Line,
     .line = {.title = "(PORT#1) HEX and IRQ (0 Default)", .fore = kYellow, .back = kMagenta, .width = 7, .help = 9, .check = Check::NotEmpty, .trim = true}},
    {.number = 13, .field = Field::Port2,      .valueCol = 56, .valueRow = 10, .valueLast = kRightLast, .click = {37, 55, 10}, .shown = Shown::Port,       .editor = Editor::Line,
     .line = {.title = "(PORT#2) HEX and IRQ (0 Default)", .fore = kYellow, .back = kMagenta, .width = 7, .help = 9, .check = Check::NotEmpty, .trim = true}},
    {.number = 14, .field = Field::Port3,      .valueCol = 18, .valueRow = 11, .valueLast = kLeftLast,  .click = {2, 17, 11},  .shown = Shown::Port,       .editor = Editor::Line,
     .line = {.title = "(PORT#3) HEX and IRQ (0 Default)", .fore = kYellow, .back = kMagenta, .width = 7, .help = 9, .check = Check::NotEmpty, .trim = true}},
    {.number = 15, .field = Field::Port4,      .valueCol = 56, .valueRow = 11, .valueLast = kRightLast, .click = {37, 55, 11}, .shown = Shown::Port,       .editor = Editor::Line,
     .line = {.title = "(PORT#4) HEX and IRQ (0 Default)", .fore = kYellow, .back = kMagenta, .width = 7, .help = 9, .check = Check::NotEmpty, .trim = true}},
    {.number = 16, .field = Field::MaxTime,    .valueCol = 18, .valueRow = 12, .valueLast = kLeftLast,  .click = {2, 17, 12},  .shown = Shown::MaxTime,    .editor = Editor::Line,
     .line = {.title = "Max time in door, \"0\" if in drop file.", .fore = kYellow, .back = kMagenta, .width = 3, .help = 11, .check = Check::MaxTime, .trim = true}},
    {.number = 17, .field = Field::Status,     .valueCol = 56, .valueRow = 12, .valueLast = kRightLast, .click = {37, 55, 12}, .shown = Shown::OnOff,      .editor = Editor::YesNo,
     .ask = {.prompt = {"Would you like the status bar", "on the bottom of your ", "local screen?"}, .help = 25, .rule = YesNoRule::Answer}},
    {.number = 18, .field = Field::StatFore,   .valueCol = 18, .valueRow = 13, .valueLast = kLeftLast,  .click = {2, 17, 13},  .shown = Shown::StatusFore, .editor = Editor::Line,
     .line = {.title = "Status Forground Color?", .fore = kYellow, .back = kBrown, .width = 3, .help = 12, .check = Check::Foreground}},
    {.number = 19, .field = Field::StatBack,   .valueCol = 56, .valueRow = 13, .valueLast = kRightLast, .click = {37, 55, 13}, .shown = Shown::StatusBack, .editor = Editor::Line,
     .line = {.title = "Status BackGround Color?", .fore = kYellow, .back = kBrown, .width = 3, .help = 13, .check = Check::Background}},
    {.number = 20, .field = Field::Color1,     .valueCol = 18, .valueRow = 14, .valueLast = kLeftLast,  .click = {2, 17, 14},  .shown = Shown::OnOff,      .editor = Editor::YesNo,
     .ask = {.prompt = {"Set color detect for 1. Tells", "the door to look for a 1", "in the drop file for ANSI on."}, .help = 20, .rule = YesNoRule::Answer}},
    {.number = 22, .field = Field::RamDrive,   .valueCol = 16, .valueRow = 15, .valueLast = kRightLast, .click = {1, 20, 15},  .shown = Shown::Text,       .editor = Editor::Line,
     .line = {.title = "RAM DRIVE REQUIRED FOR CHAT TO WORK!", .fore = kWhite, .back = kCyan, .width = 30, .help = 15, .check = Check::ChatDir}},
};
// clang-format on

}  // namespace

const AskStep kDefaultPortsQuestion = {
    .prompt = {"Do you use the default", "com ports on your system?", "i.e. COM1 on IRQ4 "},
    .help = 23,
    .rule = YesNoRule::Answer};

std::span<const MenuItem> MenuItems() { return kItems; }

const MenuItem* FindMenuItem(int number) {
    for (const MenuItem& item : kItems)
        if (item.number == number) return &item;
    return nullptr;
}

const MenuItem* MenuItemAt(int col, int row) {
    for (const MenuItem& item : kItems)
        if (item.click.Holds(col, row)) return &item;
    return nullptr;
}

}  // namespace setup
