// The run of the setup utility from start to end: start-up with the usage
// screen or the title, the questions for a new file or the menu for an
// existing one, the save question, saving, and the closing screen.
#pragma once

namespace setup {

// The whole program; returns only through EndSetup.
int RunSetup(int argc, char** argv);

// Asks every question of a new file in its order, until Esc or F3.
void GuidedSetup();

// The menu of an existing file, until Esc or F3.
void MenuLoop();

// Clears the screen in white on black, puts the terminal back as it was
// and ends the program with this exit code.
[[noreturn]] void EndSetup(int exitCode);

}  // namespace setup
