// Which terminal is the sysop's. The caller may own the door's standard
// input and output (the FOSSIL driver), so the console is chosen only once
// the control file says how the caller is connected.
#pragma once

namespace door {

// Opens the console for this run: standard input and output, unless the
// caller is on them (FOSSIL with a BBS type other than LOCAL).
void OpenConsoleForRun();

// After the drop file: a FOSSIL run that turned out local gets the console
// on standard input and output after all.
void ReopenConsoleIfLocal();

// Opens the console from what is known so far when nothing opened it yet
// (a configuration error before the run's console was chosen).
void EnsureConsole();

// The end-of-program step of the console: last drawing, terminal put back.
void CloseConsole();

}  // namespace door
