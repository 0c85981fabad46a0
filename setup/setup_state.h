// The one record of a setup run: the settings being edited, the file they
// belong to, the flags every dialog reads and sets, and the saved title
// screen that dialogs open over and restore when they close.
#pragma once

#include <string>

#include "setup/fields.h"
#include "setup/screen_draw.h"

namespace setup {

struct SetupState {
    SetupFields fields;
    std::string fileName;     // as given, trailing blanks removed
    bool abort = false;       // Esc in a dialog: the questions or the menu end
    bool saveNow = false;     // F3: save and exit without the save question
    bool gridShown = false;   // the BBS-type grid's cells answer clicks
    bool mouse = false;       // a mouse can be reported
    ScreenCopy background{};  // the title screen, saved at start-up
    std::string note;         // why the last value was refused, shown above the next line editor
};

SetupState& Setup();

// True once Esc or F3 ended the questions or the menu.
inline bool Stopping() { return Setup().abort || Setup().saveNow; }

}  // namespace setup
