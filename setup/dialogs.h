// The setup utility's dialogs. Each opens over the saved title screen and
// leaves it restored; Esc sets the abort flag, F3 asks to save and exit.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace setup {

// The yes/no dialog: 'Y', 'N', Esc (27), or 0 when F3 ended it. Esc sets
// the abort flag, F3 the save flag. F1 shows the help window, F2 the
// current setup.
char AskYesNo(const std::array<std::string, 3>& prompt, int help);

// The framed one-line editor (no frame for a width of 2 or less, at the
// given place then). Returns the typed text, padded with blanks to one more
// than the width when it is not empty; Enter, Esc and F3 end it, Ctrl-C
// asks whether to leave doorcfg. With `number`, typing replaces the value
// it starts with.
std::string EditLine(int col, int row, int fore, int back, std::string_view title, std::string_view initial,
                     int width, int help, bool number = false);

// The abort question of Ctrl-C: Yes ends doorcfg at once with nothing
// written; No or Esc goes back to where it was asked (redrawn by the caller).
void AskAbort();

// The grid of drop-file types; stores the chosen name in the type field.
void ChooseBbsType();

// The menu's view of every value until a key or click; the row-21 note
// starts at textCol (1 in the yes/no dialog, 2 in the line editor).
void ShowCurrentSetup(int textCol);

// The help window of a help number, if it has one: a "waits" window is
// closed by the next key or click, a "stays" window stays until the dialog
// beside it closes.
void ShowHelp(int help);

}  // namespace setup
