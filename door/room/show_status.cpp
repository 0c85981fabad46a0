#include "door/io/colour.h"
#include "door/io/output.h"
#include "door/room/room_main.h"

namespace door {

void ShowStatus(std::string_view text) {
    GotoXY(3, 24);
    SetColor(9, 0);
    SendText("[");
    SetColor(15, 0);
    SendText(text);
    ClearToEol();
    GotoXY(static_cast<int>(text.size()) + 4, 24);
    SetColor(9, 0);
    SendText("]");
}

}  // namespace door
