// The questions for a new control file, in their order; each is asked only
// while neither Esc nor F3 has ended the questions.
#include "setup/dialogs.h"
#include "setup/field_editors.h"
#include "setup/menu_items.h"
#include "setup/setup_flow.h"
#include "setup/setup_state.h"

namespace setup {

namespace {

void Ask(int item) {
    if (!Stopping()) RunEditor(*FindMenuItem(item));
}

}  // namespace

void GuidedSetup() {
    const SetupFields& f = Setup().fields;
    for (int item : {1, 2, 9, 3, 5, 4, 6, 20, 7, 8}) Ask(item);
    if (IsYes(f, Field::Fossil)) Ask(11);
    Ask(10);
    if (!Stopping()) {
        const AskStep& q = kDefaultPortsQuestion;
        if (AskYesNo({q.prompt[0], q.prompt[1], q.prompt[2]}, q.help) == 'N')
            for (int item : {12, 13, 14, 15}) Ask(item);
    }
    Ask(16);
    Ask(17);
    if (IsYes(f, Field::Status)) {
        Ask(18);
        Ask(19);
    }
    Ask(22);
}

}  // namespace setup
