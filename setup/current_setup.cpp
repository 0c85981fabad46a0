#include "setup/dialogs.h"
#include "setup/input.h"
#include "setup/menu.h"
#include "setup/screen_draw.h"

namespace setup {

void ShowCurrentSetup(int textCol) {
    const ScreenCopy underneath = SaveScreen();
    ClearScreen(kBlue, kBlack);
    DrawMenuScreen();
    PutText(textCol, 21, " Press a mouse button or hit enter to resume entering data!", kWhite, kBlack);
    ShowSettings();
    SetCursor(Cursor::Hidden);
    WaitEvent(false);
    RestoreScreen(underneath);
}

}  // namespace setup
