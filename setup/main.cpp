// doorcfg: the sysop's full-screen editor of the door's control file.
//
//   doorcfg PARLOUR.CTL
#include "setup/setup_flow.h"

int main(int argc, char** argv) { return setup::RunSetup(argc, argv); }
