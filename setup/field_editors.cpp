#include "setup/field_editors.h"

#include "setup/dialogs.h"
#include "setup/setup_state.h"

namespace setup {

namespace {

std::array<std::string, 3> Prompt(const AskStep& ask) {
    return {ask.prompt[0], ask.prompt[1], ask.prompt[2]};
}

// A line editor is asked again until its result passes the check, with
// why above it; Esc and F3 end it at once, and only a result that passes
// is stored (a number in plain decimal, a directory with its separator).
void EditField(Field field, const LineStep& step) {
    SetupState& st = Setup();
    Checked checked;
    std::string shown = st.fields[field];
    do {
        const std::string result = EditLine(8, 11, step.fore, step.back, step.title, shown, step.width,
                                            step.help, IsNumberCheck(step.check));
        checked = CheckValue(step.check, result);
        st.note = checked.ok || checked.why.empty() ? "" : "Please type " + checked.why;
        if (!checked.ok) shown = result;  // to be put right, not typed again
    } while (!checked.ok && !Stopping());
    st.note.clear();
    if (checked.ok && !st.abort) st.fields[field] = step.trim ? TrimRight(checked.value) : checked.value;
}

// Only a Yes or a No changes anything: Esc and F3 leave the settings alone.
void StoreAnswer(const MenuItem& item, char answer) {
    SetupFields& f = Setup().fields;
    if (answer != 'Y' && answer != 'N') return;
    const bool yes = answer == 'Y';
    switch (item.ask.rule) {
    case YesNoRule::Answer: f[item.field] = yes ? "Y" : "N"; break;
    case YesNoRule::Inverse: f[item.field] = yes ? "N" : "Y"; break;
    case YesNoRule::Fossil:
        f[Field::Fossil] = yes ? "Y" : "N";
        if (IsYes(f, Field::Fossil) && IsYes(f, Field::XFossil)) f[Field::XFossil] = "N";
        break;
    case YesNoRule::XFossil:
        f[Field::XFossil] = yes ? "Y" : "N";
        if (yes) f[Field::Fossil] = "N";
        break;
    }
}

}  // namespace

void RunEditor(const MenuItem& item) {
    switch (item.editor) {
    case Editor::Line: EditField(item.field, item.line); break;
    case Editor::YesNo: StoreAnswer(item, AskYesNo(Prompt(item.ask), item.ask.help)); break;
    case Editor::BbsGrid: ChooseBbsType(); break;
    case Editor::LockedBaud: {
        const char answer = AskYesNo(Prompt(item.ask), item.ask.help);
        if (answer == 'Y')
            EditField(item.field, item.line);
        else if (answer == 'N')
            Setup().fields[item.field] = "0";
        break;
    }
    }
}

}  // namespace setup
