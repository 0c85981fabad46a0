// The grid of drop-file types on rows 5-13, with the number typed at
// column 72 of row 12 or an entry clicked.
#include "setup/type_grid.h"
#include "setup/dialogs.h"
#include "format/number_rule.h"
#include "setup/screen_draw.h"
#include "setup/setup_state.h"

namespace setup {

namespace {

constexpr const char* kHeading = "[ Choose what type of BBS drop file your system uses! ]";
constexpr int kHelpCol = 19;  // an entry's help line, beside the first column

void Frame(int left, int top, int right, int bottom, int fore, int back) {
    PutText(left, top, "\xC9" + std::string(static_cast<size_t>(right - left - 1), '\xCD') + "\xBB", fore,
            back);
    for (int row = top + 1; row < bottom; ++row) {
        PutText(left, row, "\xBA", fore, back);
        PutBlanks(left + 1, row, right - left - 1, kWhite, back);
        PutText(right, row, "\xBA", fore, back);
    }
    PutText(left, bottom, "\xC8" + std::string(static_cast<size_t>(right - left - 1), '\xCD') + "\xBC", fore,
            back);
}

void DrawGrid() {
    PutBlanks(1, 5, 80, kWhite, kBlack);
    PutText(6, 5, kHeading, kYellow, kBlack);
    Frame(2, 6, 67, 13, kLightCyan, kBlue);
    for (const GridType& t : GridTypes()) {
        std::string number = "[" + std::to_string(t.number) + "]";
        PutText(t.col, t.row, number, kYellow, kBlue);
        PutText(t.col + static_cast<int>(number.size()) + 1, t.row, t.name, kWhite, kBlue);
        if (t.help) PutText(kHelpCol, t.row, t.help, kLightCyan, kBlue);
    }
    Frame(69, 9, 76, 13, kLightCyan, kBlue);
    PutText(70, 10, "TYPE #", kYellow, kBlue);
    PutBlanks(72, 12, 2, kYellow, kBlack);
}

}  // namespace

void ChooseBbsType() {
    SetupState& st = Setup();
    const GridType* current = ListedType(st.fields[Field::BbsType]);
    const std::string initial = current ? std::to_string(current->number) : "";
    RestoreScreen(st.background);
    int chosen = 0;
    for (;;) {
        DrawGrid();
        st.gridShown = true;
        std::string typed = TrimRight(EditLine(72, 12, kYellow, kBlack, "", initial, 2, 7, true));
        const format::NumberValue number = format::ReadNumber(typed);
        const int last = static_cast<int>(GridTypes().size());
        if (number.ok && number.value >= 1 && number.value <= last) chosen = number.value;
        if (chosen != 0 || Stopping()) break;
        if (!number.ok) ErrorSweep();
    }
    RestoreScreen(st.background);
    st.gridShown = false;
    if (!st.abort && chosen != 0)
        st.fields[Field::BbsType] = GridTypes()[static_cast<size_t>(chosen - 1)].name;
}

}  // namespace setup
