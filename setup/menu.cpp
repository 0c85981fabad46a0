#include "setup/menu.h"

#include "setup/type_grid.h"
#include "setup/field_editors.h"
#include "setup/dialogs.h"
#include "setup/input.h"
#include "setup/line_edit.h"
#include "format/number_rule.h"
#include "setup/screen_draw.h"
#include "setup/setup_flow.h"
#include "setup/setup_state.h"

namespace setup {

namespace {

constexpr const char* kMenuLine =
    " Select one to Edit. Enter number or select with mouse.        [ESC] to End! ";
constexpr int kMenuRow = 21;
constexpr int kEchoCol = 58;
constexpr Region kEscRegion{64, 76, kMenuRow};

void DrawMenu() {
    ClearScreen(kWhite, kBlack);
    SetCursor(Cursor::Hidden);
    DrawMenuScreen();
    PutText(1, kMenuRow, kMenuLine, kWhite, kBlue);
    ShowSettings();
    PlaceCursor(kEchoCol, kMenuRow);
    SetCursor(Cursor::Block);
}

}  // namespace

void DrawMenuScreen() {
    DrawImage(kMenuScreen, 1, 1);
    PutText(16, 15, Value(Setup().fields, Field::RamDrive), kWhite, kBlack);
}

ShownValue ShowValue(const MenuItem& item, const SetupFields& fields) {
    const std::string v = Value(fields, item.field);
    const bool yes = v == "Y";
    const bool emptyOrZero = v.empty() || v == "0";
    switch (item.shown) {
    case Shown::Text: return {v, kWhite, kBlack};
    case Shown::Mono: return {yes ? "YES [COLOR OFF]" : "NO [COLOR On]", kWhite, kBlack};
    case Shown::TypeName: return {ShownTypeName(v), kWhite, kBlack};
    case Shown::ComPort: return {v <= "0" ? "FROM DROP FILE" : v, kWhite, kBlack};
    case Shown::YesNo: return {yes ? "YES" : "NO", kWhite, kBlack};
    case Shown::OnOff: return {yes ? "ON" : "OFF", kWhite, kBlack};
    case Shown::Port: return {emptyOrZero ? "DEFAULT" : v, kWhite, kBlack};
    case Shown::MaxTime: return {emptyOrZero ? "FROM DROP FILE" : v, kWhite, kBlack};
    case Shown::StatusFore: {
        if (v.empty()) return {"NOT SET!", kWhite, kBlack};
        const format::NumberValue n = format::ReadNumber(v);
        if (!n.ok) return {v, kWhite, kBlack};
        // The door keeps the low 8 bits; black on black would not be seen.
        const int colour = n.value & 0xFF;
        if ((colour & 0x0F) == kBlack) return {"BLACK", kWhite, kBlack};
        const bool blink = (colour & 0x80) != 0 || (colour >= 16 && colour < 32);
        return {v, (colour & 0x0F) | (blink ? 16 : 0), kBlack};
    }
    case Shown::StatusBack: {
        if (v.empty()) return {"NOT SET!", kWhite, kBlack};
        const format::NumberValue n = format::ReadNumber(v);
        return {v, kWhite, n.ok ? n.value & 7 : kBlack};
    }
    }
    return {v, kWhite, kBlack};
}

void ShowSettings() {
    for (const MenuItem& item : MenuItems()) {
        ShownValue shown = ShowValue(item, Setup().fields);
        PutText(item.valueCol, item.valueRow, shown.text, shown.fore, shown.back, item.valueLast);
    }
}

std::string MenuSelect() {
    SetupState& st = Setup();
    std::string typed;
    for (;;) {
        PlaceCursor(kEchoCol + static_cast<int>(typed.size()), kMenuRow);
        Event e = WaitEvent(false);
        if (e.click) {
            if (const MenuItem* item = MenuItemAt(e.col, e.row)) return std::to_string(item->number);
            if (kEscRegion.Holds(e.col, e.row)) e.key = kEsc;
        }
        if (e.key == kCtrlC && e.ext == 0) {
            AskAbort();
            return "";
        }
        if (e.key == kEsc) {
            st.abort = true;
            return "";
        }
        if (e.ext == kF3) {
            st.saveNow = true;
            return "";
        }
        if (e.key == kEnter) return typed;
        if (IsBackspace(e.key)) {
            if (!typed.empty()) {
                typed.pop_back();
                PutBlanks(kEchoCol + static_cast<int>(typed.size()), kMenuRow, 1, kWhite, kBlue);
            }
        } else if (IsTypable(e.key) && typed.size() < 3) {
            const char ch = static_cast<char>(typed.empty() ? UpperKey(e.key) : e.key);
            // In the colours of the line it is typed into.
            PutText(kEchoCol + static_cast<int>(typed.size()), kMenuRow, std::string(1, ch), kWhite, kBlue);
            typed += ch;
        }
    }
}

void MenuLoop() {
    while (!Stopping()) {
        DrawMenu();
        std::string typed = MenuSelect();
        if (Stopping()) break;
        const format::NumberValue number = format::ReadNumber(TrimRight(typed));
        if (const MenuItem* item = number.ok ? FindMenuItem(number.value) : nullptr) RunEditor(*item);
    }
}

}  // namespace setup
