// doorcfg: the sysop's full-screen editor of the door's control file.
//
//   doorcfg PARLOUR.CTL
#include <cstdio>
#include <cstring>

#include "setup/setup_flow.h"

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("doorcfg %s\n", PARLOUR_VERSION);
        return 0;
    }
    return setup::RunSetup(argc, argv);
}
